/*
 * Runs the assemble command. It reads the arguments, opens a new document session on the template
 * with a terminal host that has no input, and reads typed answers from a JSON answers file. It
 * then drives a scripted interview with those answers and can save the document and compose it
 * into RTF and plain text. The GUI application is set up before the session, because the text
 * control needs it for fonts. A usage mistake exits 2, any other failure exits 1, and each failure
 * is reported on err.
 */
#include "cli/assemble_command.h"

#include <sstream>

#include "app/answers_file.h"
#include "app/document_export.h"
#include "app/document_session.h"
#include "cli/cli_document_host.h"
#include "cli/output_file.h"
#include "cli/terminal_notifier.h"
#include "document/composition.h"
#include "document/document.h"
#include "document/document_text.h"
#include "platform/encoding.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

constexpr const char* kUsage = "usage: lawcrate-cli assemble TEMPLATE.CSI --answers A.json "
                               "[--strict] [-o DOC.lcr] [--rtf F.rtf] [--text F.txt]\n";

} // namespace

int runAssemble(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string path, answersPath, rtfPath, textPath, documentPath;
    AnswersFileOptions answersOptions;
    // An option that takes a value consumes the next argument; if its value is missing, it falls
    // through to the usage error. The first argument that does not start with '-' is the template,
    // and a second such argument is a usage error.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--answers" && hasValue) {
            answersPath = args[++i];
        } else if (args[i] == "--strict") {
            answersOptions.strict = true;
        } else if (args[i] == "--rtf" && hasValue) {
            rtfPath = args[++i];
        } else if (args[i] == "--text" && hasValue) {
            textPath = args[++i];
        } else if (args[i] == "-o" && hasValue) {
            documentPath = args[++i];
        } else if (path.empty() && !args[i].empty() && args[i][0] != '-') {
            path = args[i];
        } else {
            err << kUsage;
            return 2;
        }
    }
    if (path.empty() || answersPath.empty()) {
        err << kUsage;
        return 2;
    }
    // A document is only written to a named file; standard output takes only the text and RTF
    // exports.
    if (documentPath == kStandardOutput) {
        err << "a document needs a file; -o - is for text only (use --text - or --rtf -)\n";
        return 2;
    }
    // Checked before any work is done: if an output path coincides with the template or the
    // answers file, the command exits 1.
    if (const std::string refused =
            OutputOverInputError({documentPath, rtfPath, textPath}, {path, answersPath});
        !refused.empty()) {
        err << refused << "\n";
        return 1;
    }
    TerminalNotifier notifier(err);
    EnsureGuiApplication();
    // The host reads from an empty stream, so any password prompt meets end of input and gets no
    // answer; the prompt text still goes to err.
    std::istringstream noInput;
    CliDocumentHost host(noInput, err);
    const Document::Settings settings = CliDocumentSettings("", "");
    DocumentSession session(notifier, host, settings);
    if (!session.newDocument(path)) return 1;
    Template& t = session.tmpl();
    TypedAnswers typed;
    // Answers are read against the opened template, so the template must be loaded first; --strict
    // travels in answersOptions.
    if (!ReadAnswersFile(answersPath, t, answersOptions, typed, err)) return 1;
    try {
        ScriptedInterviewView view(t, session.answers(), notifier);
        view.setAnswers(typed);
        // A Failed end means the scripted answers could not carry the interview through; any other
        // end goes on to saving and composing.
        if (RunScriptedInterview(session, view) == ScriptedEnd::Failed) {
            err << "The interview stopped before its end.\n";
            return 1;
        }
        // The document is saved before composing, so a later exception still leaves the saved file
        // on disk.
        if (!documentPath.empty() && !session.save(documentPath)) return 1;
        SizeRepeatInstances(t, session.answers());
        const ComposedDocument composed =
            ComposeDocument(t, session.answers(), settings.composition);
        session.document().text()->PositionTablesReplaced();
        if (!rtfPath.empty()) WriteOutput(rtfPath, composed.rtf, out);
        if (!textPath.empty()) WriteOutput(textPath, PlainTextForExport(composed.text), out);
        // With no output option at all, the plain text goes to out, so a bare assemble prints the
        // document.
        if (rtfPath.empty() && textPath.empty() && documentPath.empty())
            out << PlainTextForExport(composed.text);
    } catch (const std::exception& e) {
        // An exception from the interview, the save, composing or writing becomes one message and
        // exit 1.
        err << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace lawcrate
