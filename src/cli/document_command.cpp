/*
 * Implements the dump, export, print and password commands for saved documents. The dump command
 * reads the compound file directly: it lists the streams and prints the header and summary. It
 * asks for the password before showing the saved strings, answers and interview. It decodes the
 * answers and interview only when the template the document names is found unchanged. Export,
 * print and password go through OpenedDocument, which opens the file through a DocumentSession as
 * the application does; export and print first refuse outputs that would overwrite the input. Each
 * command returns 0 on success, 1 on failure and 2 for a wrong command line.
 */
#include "cli/document_command.h"

#include <algorithm>
#include <sstream>

#include "answers/answer_store.h"
#include "answers/document_answers.h"
#include "app/answers_file.h"
#include "app/document_export.h"
#include "app/document_session.h"
#include "app/office_conversion.h"
#include "app/print_settings.h"
#include "cli/cli_document_host.h"
#include "cli/output_file.h"
#include "cli/terminal_notifier.h"
#include "document/document.h"
#include "document/document_classification.h"
#include "document/document_password.h"
#include "document/document_printing.h"
#include "document/document_streams.h"
#include "document/document_text.h"
#include "document/summary_information.h"
#include "interview/interview_persistence.h"
#include "platform/compound_file.h"
#include "platform/encoding.h"
#include "richtext/rich_text_document.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

// A saved document opened as the program opens it: the template checked,
// the password asked on the terminal, messages to notices.
struct OpenedDocument {
    // The comma expression runs EnsureGuiApplication before notifier is built. The members are
    // built in declaration order (notifier, host, session), so session receives a notifier and
    // host that already exist. Moving session above them would hand it unbuilt objects.
    OpenedDocument(std::istream& in, std::ostream& out, std::ostream& notices,
                   const std::string& templatesFolder, const std::string& path)
        // The text is laid out as soon as the document opens: a GUI
        // application must exist before anything else here.
        : notifier((EnsureGuiApplication(), notices)), host(in, out),
          session(notifier, host, CliDocumentSettings(templatesFolder, path)) {
        // On failure the session has already reported why; callers must test opened before using
        // session.
        opened = session.openDocument(path);
    }
    TerminalNotifier notifier;
    CliDocumentHost host;
    DocumentSession session;
    bool opened = false;
};

// Makes the same test as IsDocumentFile, but says why on err, and returns nullptr both for a file
// that cannot be opened and for one with no header stream.
std::unique_ptr<CompoundFile> openDocument(const std::string& path, std::ostream& err) {
    try {
        auto file = CompoundFile::open(path, CompoundFile::Mode::ReadShared);
        if (!file->root().openStream(kHeaderStream)) {
            err << path << ": not a document (no \"" << kHeaderStream << "\")\n";
            return nullptr;
        }
        return file;
    } catch (const std::exception& e) {
        err << path << ": " << e.what() << "\n";
        return nullptr;
    }
}

std::string text(const std::string& cp1252) {
    return cp1252ToUtf8(cp1252);
}

// The template a document names, where the command-line tool looks for it,
// as classifying the file checks it; none, with the reason in why, when it is
// missing or has changed since.
std::unique_ptr<Template> templateOf(const std::string& path, std::string& why) {
    std::unique_ptr<Template> t;
    // ClassifyDocument is given no templates folder from the command line, only the folders
    // CliDocumentSettings derives from the document's path. It fills t only when the template is
    // usable.
    const DocumentClassification c =
        ClassifyDocument(path, "", CliDocumentSettings("", path).templateFolders, &t);
    if (c.flags & kClassTemplateMissing)
        why = "its template " + text(c.templateFileName) + " is not found";
    else if (!t)
        why = "its template " + c.templatePath + " has changed since it was saved";
    return t;
}

// The answers as the interview command prints them, indented under their heading.
void dumpAnswers(const Template& t, CompoundStorage& root, std::ostream& out) {
    AnswerStore store;
    // Any code other than kStoreOk stops here with the code printed; no partial answers are shown.
    if (const int code = store.OpenStore(root); code != kStoreOk) {
        out << "  unreadable (answer store code " << code << ")\n";
        return;
    }
    DocumentAnswers answers(store);
    // The JSON is dumped with a two-space indent, and each of its lines gets two more spaces so
    // the block sits under the "Answers" heading.
    std::istringstream lines(AnswersJson(t, answers).dump(2));
    for (std::string line; std::getline(lines, line);)
        out << "  " << line << "\n";
}

// Where the interview stopped.
void dumpInterview(const Template& t, const CompoundStorage& root, std::ostream& out) {
    PersistentInterview saved;
    try {
        // Only InterviewStateError is reported as damage here; any other exception reaches
        // runDumpDocument's handler and fails the whole dump.
        saved = LoadPersistentInterview(root, t);
    } catch (const InterviewStateError& e) {
        out << "  damaged: " << e.what() << "\n";
        return;
    }
    out << "  pages shown: " << saved.pages.size() << "\n";
    // pagePosition is 1-based, so 0 or a value past the page count means there is no current page.
    // For example, position 3 of 5 pages shows pages[2].
    if (saved.pagePosition > 0 && saved.pagePosition <= saved.pages.size()) {
        const CIVQData& page = saved.pages[saved.pagePosition - 1];
        out << "  stopped at: page " << saved.pagePosition << ", " << text(page.templateName);
        // Instances are zero-based and shown one-based: instance 1 prints "(instance 2)", and the
        // first instance prints nothing.
        if (page.instance > 0) out << " (instance " << page.instance + 1 << ")";
        out << "\n";
    }
    out << "  finished: " << (saved.interviewFinished ? "yes" : "no") << "\n";
}

// Asks for the document's password on in, as opening it does.
bool passwordGiven(const std::string& stored, std::istream& in, std::ostream& err) {
    CliDocumentHost host(in, err);
    // Allows at most kPasswordAttempts tries. No answer from the host ends at once with false, and
    // each wrong entry prints kIncorrectPassword.
    for (int attempt = 0; attempt < Document::kPasswordAttempts; ++attempt) {
        const std::optional<std::string> entered = host.AskOpenPassword();
        if (!entered) return false;
        if (DocumentPasswordMatches(stored, *entered)) return true;
        err << kIncorrectPassword << "\n";
    }
    return false;
}

} // namespace

// Any exception from opening counts as "not a document", so the dump command goes on to load such
// a file as a template.
bool IsDocumentFile(const std::string& path) {
    try {
        auto file = CompoundFile::open(path, CompoundFile::Mode::ReadShared);
        return file->root().openStream(kHeaderStream) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

int runDumpDocument(const std::string& path, std::istream& in, std::ostream& out,
                    std::ostream& err) {
    auto file = openDocument(path, err);
    if (!file) return 1;
    try {
        out << "Streams\n";
        // A leading \005 byte in a stream name is written as the four characters \005 so that the
        // control byte never reaches the terminal.
        for (const CompoundStorage::Entry& e : file->root().children())
            out << "  "
                << (!e.name.empty() && e.name[0] == '\005' ? "\\005" + e.name.substr(1) : e.name)
                << "\n";
        // The header and summary are printed before any password check; of the password, only
        // whether one is set is shown.
        if (const auto h = ReadHeader(file->root())) {
            out << "\nHeader\n  template: " << text(h->templateName)
                << "\n  document type: " << text(h->documentType)
                << "\n  layout version: " << h->layoutVersion << "\n  mode: " << h->mode
                << "\n  password: " << (h->password.empty() ? "none" : "set")
                << "\n  profile: " << text(h->profileName) << "\n  refresh: " << h->refresh << "\n";
        }
        if (const auto s = ReadSummaryInformation(file->root())) {
            out << "\nSummary\n  title: " << text(s->title) << "\n  author: " << text(s->author)
                << "\n  template: " << text(s->templateName)
                << "\n  revision: " << text(s->revisionNumber)
                << "\n  application: " << text(s->applicationName) << "\n";
        }
        // The rest is the document's content: a protected one shows it only
        // to whoever knows the password.
        const auto header = ReadHeader(file->root());
        // A missing header or an empty password lets the content through. A refused password ends
        // with exit code 1 after the header and summary are already printed.
        if (header && !header->password.empty() && !passwordGiven(header->password, in, err)) {
            out << "\n(Protected by a password: the answers, the interview and the saved "
                   "strings are not shown.)\n";
            return 1;
        }
        // Only non-empty strings are listed, with their position in the whole list, so gaps in the
        // numbering show the empty ones.
        if (const auto keep = ReadSafeKeeping(file->root())) {
            out << "\nSafekeeping (" << keep->size() << " strings)\n";
            for (std::size_t i = 0; i < keep->size(); ++i)
                if (!(*keep)[i].empty()) out << "  " << i << ": " << text((*keep)[i]) << "\n";
        }
        // Answers and interview are read through the template the document
        // names; without it, only their size is known.
        std::string why;
        // why is filled only when t is null, and it is printed only then.
        const std::unique_ptr<Template> t = templateOf(path, why);
        // Without a template the answers cannot be decoded, so only the stream's byte count and
        // the reason are printed.
        if (const CompoundStream* s = file->root().openStream("DATAINDEX")) {
            out << "\nAnswers\n";
            if (t)
                dumpAnswers(*t, file->root(), out);
            else
                out << "  \"DATAINDEX\": " << s->data().size() << " bytes (" << why << ")\n";
        }
        if (const CompoundStream* s = file->root().openStream(kPersistentInterviewStream)) {
            out << "\nInterview\n";
            if (t)
                dumpInterview(*t, file->root(), out);
            else
                out << "  \"" << kPersistentInterviewStream << "\": " << s->data().size()
                    << " bytes (" << why << ")\n";
        }
        // The text is reported only by its size; it is not parsed.
        if (const CompoundStream* s = file->root().openStream(kContentsStream))
            out << "\nText\n  \"" << kContentsStream << "\": " << s->data().size()
                << " bytes of RTF\n";
    } catch (const std::exception& e) {
        err << path << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// Reads one document and writes it in each requested format. Outputs are written in the table's
// order (rtf, docx, doc, text, lines), whatever the order on the command line.
int runExport(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
              std::ostream& err) {
    constexpr const char* kUsage =
        "usage: lawcrate-cli export DOC.lcr [--rtf F.rtf] [--docx F.docx] [--doc F.doc] "
        "[--text F.txt] [--lines F.txt] [--templates DIR]\n";
    // office matters only for the Word format; the other rows carry Doc unused.
    struct Output {
        const char* option;
        ExportFormat format;
        OfficeFormat office;
        std::string path;
    };
    std::vector<Output> outputs = {
        {"--rtf", ExportFormat::Rtf, OfficeFormat::Doc, {}},
        {"--docx", ExportFormat::Word, OfficeFormat::Docx, {}},
        {"--doc", ExportFormat::Word, OfficeFormat::Doc, {}},
        {"--text", ExportFormat::Text, OfficeFormat::Doc, {}},
        {"--lines", ExportFormat::TextWithLineBreaks, OfficeFormat::Doc, {}}};
    std::string path, templatesFolder;
    std::vector<std::string> outputPaths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        auto o = std::find_if(outputs.begin(), outputs.end(),
                              [&](const Output& x) { return args[i] == x.option; });
        // An option with no value after it falls through to the later branches and, since it
        // starts with '-', ends in the usage message. A repeated option keeps only its last path
        // for writing, but every path given is checked against the input.
        if (o != outputs.end() && i + 1 < args.size()) {
            o->path = args[++i];
            outputPaths.push_back(o->path);
        } else if (args[i] == "--templates" && i + 1 < args.size()) {
            templatesFolder = args[++i];
        } else if (path.empty() && !args[i].empty() && args[i][0] != '-') {
            path = args[i];
        } else {
            err << kUsage;
            return 2;
        }
    }
    if (path.empty() || outputPaths.empty()) {
        err << kUsage;
        return 2;
    }
    // A non-empty result is the message refusing an output that would overwrite the input; this
    // check runs before anything is opened.
    if (const std::string refused = OutputOverInputError(outputPaths, {path}); !refused.empty()) {
        err << refused << "\n";
        return 1;
    }
    OpenedDocument opened(in, out, err, templatesFolder, path);
    if (!opened.opened) return 1;
    const Document& doc = opened.session.document();
    try {
        // The export copy is made once and reused for every output.
        const std::unique_ptr<RichTextDocument> copy =
            ExportCopy(*opened.session.document().text());
        for (const Output& o : outputs) {
            if (o.path.empty()) continue;
            std::string bytes = ExportedBytes(*copy, o.format, doc.contents().margins);
            // Word output is first made as RTF and then converted by an office program. When none
            // is found, a warning goes to err and the RTF bytes are written under the .docx or
            // .doc path.
            if (o.format == ExportFormat::Word) {
                OfficeConverter converter;
                converter.program = FindOfficeProgram();
                if (converter.program.empty()) {
                    err << kWordWrittenAsRtf << "\n";
                } else {
                    OfficeConversion converted = ConvertRtf(bytes, o.office, converter);
                    // A failed conversion stops the command, but outputs already written earlier
                    // in the loop stay on disk.
                    if (!converted.bytes) {
                        err << o.path << ": " << converted.error << "\n";
                        return 1;
                    }
                    bytes = std::move(*converted.bytes);
                }
            }
            WriteOutput(o.path, bytes, out);
        }
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    return 0;
}

// Prints the document to a PDF file, with the optional additions set by flags.
int runPrint(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
             std::ostream& err) {
    constexpr const char* kUsage =
        "usage: lawcrate-cli print DOC.lcr --pdf OUT.pdf [--draft] [--initials] [--signing] "
        "[--letterhead] [--templates DIR]\n";
    std::string path, pdfPath, templatesFolder;
    PrintAdditions preferences;
    // These two are cleared here so that only --initials and --signing turn them on.
    preferences.signingInstructions = preferences.initials = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--pdf" && i + 1 < args.size())
            pdfPath = args[++i];
        else if (args[i] == "--templates" && i + 1 < args.size())
            templatesFolder = args[++i];
        else if (args[i] == "--draft")
            preferences.draft = true;
        else if (args[i] == "--initials")
            preferences.initials = true;
        else if (args[i] == "--signing")
            preferences.signingInstructions = true;
        else if (args[i] == "--letterhead")
            preferences.letterheadSpace = true;
        else if (path.empty() && !args[i].empty() && args[i][0] != '-')
            path = args[i];
        else {
            err << kUsage;
            return 2;
        }
    }
    if (path.empty() || pdfPath.empty()) {
        err << kUsage;
        return 2;
    }
    if (const std::string refused = OutputOverInputError({pdfPath}, {path}); !refused.empty()) {
        err << refused << "\n";
        return 1;
    }
    OpenedDocument opened(in, out, err, templatesFolder, path);
    if (!opened.opened) return 1;
    Document& doc = opened.session.document();
    try {
        const PrintRequest request = PrintRequestFor(doc, preferences, false);
        // The PDF is made from an uncoloured copy of the text, with the title converted to UTF-8.
        const std::string pdf =
            PrintToPdf(*doc.text()->UncolouredCopy(), request, cp1252ToUtf8(doc.title()));
        // An empty result is the only sign that the PDF failed.
        if (pdf.empty()) {
            err << pdfPath << ": the PDF could not be made\n";
            return 1;
        }
        WriteOutput(pdfPath, pdf, out);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    return 0;
}

// Changes the password of a document opened as the application opens it, then saves it back to its
// own file.
int runPassword(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
    std::string path, templatesFolder;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--templates" && i + 1 < args.size()) {
            templatesFolder = args[++i];
        } else if (path.empty() && !args[i].empty() && args[i][0] != '-') {
            path = args[i];
        } else {
            err << "usage: lawcrate-cli password DOC.lcr [--templates DIR]\n";
            return 2;
        }
    }
    if (path.empty()) {
        err << "usage: lawcrate-cli password DOC.lcr [--templates DIR]\n";
        return 2;
    }
    // Notices go to out here, not err, so that they appear with the password prompts.
    OpenedDocument opened(in, out, out, templatesFolder, path);
    // If opening, changing the password or saving fails, the command exits with 1.
    if (!opened.opened || !opened.session.changePassword()) return 1;
    return opened.session.save() ? 0 : 1;
}

} // namespace lawcrate
