/*
 * Turns the program's arguments into a LaunchRequest in two passes. ParseStartupSwitches first
 * takes out the program's own switches. QCommandLineParser then reads what those leave, looking
 * for the listed options and document paths. The help text is built before parsing, so it is
 * filled even when parsing fails. On a parse error, only switches, helpText and error are set.
 */
#include "ui/command_line.h"

#include <QCommandLineParser>

namespace lawcrate {

LaunchRequest ParseLaunchRequest(const QStringList& arguments) {
    LaunchRequest request;
    std::vector<std::string> words;
    for (const QString& a : arguments)
        words.push_back(a.toStdString());
    // The switches are read from every argument, and only what they leave in rest reaches the
    // option parser below.
    request.switches = ParseStartupSwitches(words);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prepare your own legal documents."));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption print(QStringLiteral("print"),
                                   QStringLiteral("Print the document on the default printer."));
    const QCommandLineOption printTo(QStringLiteral("print-to"),
                                     QStringLiteral("Print the document on PRINTER."),
                                     QStringLiteral("PRINTER"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Diagnostics: save a picture of the window to FILE, then quit."),
        QStringLiteral("FILE"));
    const QCommandLineOption view(
        QStringLiteral("view"),
        QStringLiteral("Diagnostics: show the document in the preview or the editor, the "
                       "preferences or toolbars dialog, or in the interview the first date "
                       "box's calendar, the first number box's calculator or the question's "
                       "first definition, or the window a command opens: print, print preview, "
                       "summary information, the worksheet; or the Will Selector or the Business "
                       "Selector, where --next presses the wizard's Next."),
        QStringLiteral("preview|editor|preferences|toolbars|calendar|calculator|definition|print|"
                       "print-preview|summary|worksheet|will-selector|business-selector"));
    const QCommandLineOption next(QStringLiteral("next"),
                                  QStringLiteral("Diagnostics: press Next N times in the "
                                                 "interview or the wizard."),
                                  QStringLiteral("N"));
    const QCommandLineOption hover(
        QStringLiteral("hover"),
        QStringLiteral("Diagnostics: point at a main screen button (new, open, advisor, online)."),
        QStringLiteral("BUTTON"));
    const QCommandLineOption quitWhenShown(
        QStringLiteral("quit-when-shown"),
        QStringLiteral("Diagnostics: quit as soon as the main window is painted."));
    for (const auto* option :
         {&help, &print, &printTo, &screenshot, &view, &hover, &next, &quitWhenShown})
        parser.addOption(*option);
    parser.addPositionalArgument(QStringLiteral("document"),
                                 QStringLiteral("A saved document or a template to open."));
    // The parser's own help lists only the options added above, so the program's switches are
    // described in an appended block.
    request.helpText =
        parser.helpText() + QStringLiteral("\nThe program's switches, as -lc or /lc:\n"
                                           "  lc TEMPLATE  lv  start a new document from TEMPLATE\n"
                                           "  ln NAME          the personal profile to use\n"
                                           "  lp               start the Document Advisor\n");

    // parse() takes the first entry as the program's name, so the name goes first and the words
    // left by the switches follow it.
    QStringList forParser{QStringLiteral("lawcrate")};
    for (const std::string& w : request.switches.rest)
        forParser << QString::fromStdString(w);
    if (!parser.parse(forParser)) {
        request.error = parser.errorText();
        return request;
    }
    request.help = parser.isSet(help);
    // --print-to alone also requests printing. With plain --print, printer stays empty, which
    // marks the default printer.
    request.print = parser.isSet(print) || parser.isSet(printTo);
    request.printer = parser.value(printTo);
    // Every word that is not an option or an option's value is a document to open, in the order
    // given.
    request.documents = parser.positionalArguments();
    request.screenshot = parser.value(screenshot);
    request.view = parser.value(view);
    request.hover = parser.value(hover);
    // toInt gives 0 for a missing or non-numeric N, so no presses happen.
    request.nextPresses = parser.value(next).toInt();
    request.quitWhenShown = parser.isSet(quitWhenShown);
    return request;
}

} // namespace lawcrate
