/*
 * Runs the worksheet command: reads its arguments, loads the template, and writes the template's
 * blank worksheet either as a PDF or as plain text. Usage mistakes return 2 with the usage line,
 * other failures return 1 with a message on err, and success returns 0.
 */
#include "cli/worksheet_command.h"

#include "cli/cli_document_host.h"
#include "cli/output_file.h"
#include "cli/terminal_notifier.h"
#include "document/worksheet_pages.h"
#include "document/worksheet_painting.h"
#include "document/worksheet_text.h"
#include "platform/encoding.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

constexpr const char* kUsage =
    "usage: lawcrate-cli worksheet TEMPLATE.CSI [--pdf OUT.pdf | --text [OUT.txt]]\n";

// Loads the template with notices sent to err; a TemplateLoadError is reported as the path, its
// stream and its message, and gives null.
std::unique_ptr<Template> loadTemplate(const std::string& path, std::ostream& err) {
    TerminalNotifier notifier(err);
    try {
        return LoadTemplate(path, notifier);
    } catch (const TemplateLoadError& e) {
        err << path << ": " << e.stream() << ": " << e.what() << "\n";
    }
    return nullptr;
}

} // namespace

int runWorksheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string path, pdfPath, textPath;
    bool asText = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        // Each of --pdf and --text is accepted once; --pdf needs a following argument, and a
        // second use of either falls through to the usage error.
        if (args[i] == "--pdf" && hasValue && pdfPath.empty()) {
            pdfPath = args[++i];
        } else if (args[i] == "--text" && !asText) {
            asText = true;
            // The file is optional: the next argument is it when it is not an
            // option and the template is named too.
            const bool nextIsPath = hasValue && !args[i + 1].empty() &&
                                    (args[i + 1] == kStandardOutput || args[i + 1][0] != '-');
            // The candidate is taken as the file only when the template is already named or
            // another argument follows it: "--text out.txt T.CSI" writes out.txt, while "--text
            // T.CSI" keeps T.CSI as the template and writes to standard output.
            if (nextIsPath && (!path.empty() || i + 2 < args.size())) textPath = args[++i];
        } else if (path.empty() && !args[i].empty() && args[i][0] != '-') {
            path = args[i];
        } else {
            err << kUsage;
            return 2;
        }
    }
    // A missing template is refused, and so are --text and --pdf together.
    if (path.empty() || (asText && !pdfPath.empty())) {
        err << kUsage;
        return 2;
    }
    if (textPath.empty()) textPath = kStandardOutput;
    // A non-empty refusal from OutputOverInputError stops the command before the template is
    // loaded or anything is written.
    if (const std::string refused = OutputOverInputError({pdfPath, textPath}, {path});
        !refused.empty()) {
        err << refused << "\n";
        return 1;
    }
    // The PDF is drawn in fonts, which need the GUI application.
    if (!pdfPath.empty()) EnsureGuiApplication();
    const std::unique_ptr<Template> t = loadTemplate(path, err);
    if (!t) return 1;
    try {
        if (!pdfPath.empty()) {
            const QByteArray pdf = WorksheetPdf(*t);
            if (pdf.isEmpty()) {
                err << pdfPath << ": the PDF could not be drawn\n";
                return 1;
            }
            WriteOutput(pdfPath, pdf.toStdString(), out);
        } else {
            const Worksheet worksheet = BuildWorksheet(*t, kPlainTextPage.lineWidth);
            WriteOutput(textPath, cp1252ToUtf8(WorksheetPlainText(worksheet, kPlainTextPage)), out);
        }
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace lawcrate
