/*
 * Runs the interview command in three ways. It resumes a saved document on the terminal, saving it
 * back to its own file. It starts a new interview from a template on the terminal, saved to -o
 * when given. Or it runs a template scripted from an answers file, printing the answers as JSON
 * and, with --trace, each page shown. The terminal loop reads one command per line and drives the
 * InterviewFlow and the view. It ends at the closing panel, or at a preview asked for at the
 * review prompt, by saving and printing the answers.
 */
#include "cli/interview_command.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "answers/answer_store.h"
#include "answers/field_defaults.h"
#include "app/answers_file.h"
#include "app/document_session.h"
#include "cli/cli_document_host.h"
#include "cli/document_command.h"
#include "cli/terminal_interview_view.h"
#include "cli/terminal_notifier.h"
#include "dictionary/legal_dictionary.h"
#include "document/document.h"
#include "document/document_streams.h"
#include "interview/interview_flow.h"
#include "platform/compound_file.h"
#include "platform/encoding.h"
#include "template/template_file.h"
#include "template/template_folders.h"
#include "values/date.h"

namespace lawcrate {

namespace {

constexpr const char* kUsage =
    "usage: lawcrate-cli interview TEMPLATE.CSI [-o DOC.lcr] [--dictionary AppData.dat]\n"
    "       lawcrate-cli interview DOC.lcr [--templates DIR] [--dictionary AppData.dat]\n"
    "       lawcrate-cli interview TEMPLATE.CSI --answers A.json [--strict] [--trace]\n";

constexpr const char* kCommands =
    "Commands:\n"
    "  N VALUE     answer field N of the page (a date, a number, text; yes/no for a check box;\n"
    "              the number or the start of a choice in a list)\n"
    "  N           choose option N, or tick/untick check box N\n"
    "  next (or an empty line), back\n"
    "  add         another instance of this repeated question\n"
    "  delete      delete this instance of a repeated question\n"
    "  pages       list the pages asked so far, marking incomplete ones (also: review);\n"
    "              jump K shows page K again\n"
    "  hint N      the hint for field N\n"
    "  define TERM what a legal term means\n"
    "  save        save the document (to the -o file, or the document resumed)\n"
    "  help, quit\n";

// Each trace line is the page code, the instance, the template name and the page's fields. The
// trace is printed before the failure test, so a failed run still shows the pages it reached.
int traceInterview(DocumentSession& session, const TypedAnswers& typed, bool trace,
                   Notifier& notifier, std::ostream& out) {
    ScriptedInterviewView view(session.tmpl(), session.answers(), notifier);
    view.setAnswers(typed);
    const ScriptedEnd end = RunScriptedInterview(session, view);
    if (trace)
        for (const ShownPage& p : view.shownPages()) {
            out << p.code << " " << p.instance << " " << cp1252ToUtf8(p.templateName) << ":";
            for (const std::string& f : p.fields)
                out << " " << cp1252ToUtf8(f);
            out << "\n";
        }
    if (end == ScriptedEnd::Failed) return 1;
    // Only a traced run says how the interview ended; the answers JSON is printed either way.
    if (trace) out << (end == ScriptedEnd::ClosingPanel ? "closing panel\n" : "review prompt\n");
    out << AnswersJson(session.tmpl(), session.answers()).dump(2) << "\n";
    return 0;
}

// Strips spaces, tabs and carriage returns, so input with CRLF line endings reads cleanly; an
// all-blank line gives "".
std::string trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A terminal interview of the document: a new one (saved to saveTo when that
// is given) or a saved one (resume), which goes on where it stopped and is
// saved to its own file.
int terminalInterview(DocumentSession& session, bool resume, const std::string& saveTo,
                      const std::string& dictionaryPath, std::istream& in, std::ostream& out) {
    Template& t = session.tmpl();
    TerminalNotifier notifier(out);
    TerminalInterviewView view(t, session.answers(), out, notifier);
    // Returns false with no message when there is no file to save to; the "save" command adds its
    // own message for that case.
    auto save = [&] {
        if (saveTo.empty()) return false;
        if (!session.save(saveTo)) {
            out << "The document could not be saved.\n";
            return false;
        }
        out << "Saved.\n";
        return true;
    };
    std::unique_ptr<CompoundFile> dictionaryFile;
    LegalDictionary dictionary;
    // A dictionary that cannot be opened does not stop the interview: the message is printed and
    // "define" later finds no dictionary open.
    if (!dictionaryPath.empty()) {
        try {
            dictionaryFile = CompoundFile::open(dictionaryPath, CompoundFile::Mode::ReadShared);
            dictionary.Open(dictionaryFile->root(), false);
        } catch (const std::exception&) {
            out << dictionaryPath << ": the legal dictionary cannot be opened\n";
        }
    }
    out << "Interview: " << cp1252ToUtf8(t.info().title) << " (type help for the commands)\n";
    InterviewFlow& flow = session.startInterview(view.model(), resume);
    std::string line;
    while (!flow.failed()) {
        // The closing panel is checked before each read, so the interview ends as soon as a
        // command reaches it, without waiting for another line.
        if (view.atClosingPanel()) {
            save();
            out << AnswersJson(t, session.answers()).dump(2) << "\n";
            return 0;
        }
        if (!std::getline(in, line)) {
            out << "\nThe interview was left unfinished.\n";
            return 1;
        }
        line = trim(line);
        // The first word selects the command and the trimmed rest is its argument. For example, "2
        // John Smith" gives word "2" and rest "John Smith".
        const std::size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : trim(line.substr(space + 1));
        // yes and no are taken only at the review prompt; anywhere else they fall through to
        // "Unknown command".
        if (view.atReviewPrompt() && (word == "yes" || word == "no")) {
            view.answerReviewPrompt(word == "yes");
            flow.NextPage();
            // A preview asked for at the review prompt ends the interview just as the closing
            // panel does.
            if (view.previewRequested()) {
                save();
                out << AnswersJson(t, session.answers()).dump(2) << "\n";
                return 0;
            }
        } else if (line.empty() || word == "next" || word == "n") {
            flow.NextPage();
        } else if (word == "back" || word == "b") {
            flow.BackPage();
        } else if (word == "add") {
            flow.AddInstance();
        } else if (word == "delete") {
            flow.PressDeleteInstance();
        } else if (word == "pages" || word == "review") {
            const std::vector<DocumentSession::ListedPage> pages = session.listedPages();
            for (std::size_t i = 0; i < pages.size(); ++i)
                out << "  " << i + 1 << ". " << cp1252ToUtf8(pages[i].templateName)
                    << (pages[i].instance ? " #" + std::to_string(pages[i].instance + 1) : "")
                    << (pages[i].complete ? "" : "  (incomplete)") << "\n";
            out << "> " << std::flush;
        } else if (word == "save") {
            if (!save()) out << "There is no document file to save to (give one with -o).\n";
            out << "> " << std::flush;
        } else if (word == "jump" && !rest.empty() &&
                   std::isdigit(static_cast<unsigned char>(rest[0]))) {
            // At most six characters are parsed, so std::stoul cannot overflow. For example, "jump
            // 1234567" asks for page 123456 and "jump 12x" for page 12.
            const std::size_t k = std::stoul(rest.substr(0, 6));
            if (!session.jumpToListedPage(k))
                out << "There is no page " << k << ".\n> " << std::flush;
        } else if (word == "hint" && !rest.empty() &&
                   std::isdigit(static_cast<unsigned char>(rest[0]))) {
            view.printHint(std::stoul(rest.substr(0, 6)));
            out << "> " << std::flush;
        } else if (word == "define") {
            if (!dictionary.IsOpen())
                out << "No legal dictionary (give it with --dictionary).\n";
            else
                ShowDictionaryTerm(dictionary, notifier, utf8ToCp1252(rest),
                                   [&](const std::string& title, const std::string& definition) {
                                       out << cp1252ToUtf8(title) << ": "
                                           << cp1252ToUtf8(definition) << "\n";
                                   });
            out << "> " << std::flush;
        } else if (word == "help" || word == "?") {
            out << kCommands << "> " << std::flush;
        } else if (word == "quit" || word == "q") {
            out << "The interview was left unfinished.\n";
            return 1;
        } else if (std::isdigit(static_cast<unsigned char>(word[0]))) {
            const std::size_t n = std::stoul(word.substr(0, 6));
            // Field numbers are typed one-based and printField takes them zero-based; the field is
            // printed back only when the entry is accepted.
            if (view.enter(n, rest)) view.printField(n - 1);
            out << "> " << std::flush;
        } else {
            out << "Unknown command; type help.\n> " << std::flush;
        }
    }
    // Reached only when the flow has failed.
    return 1;
}

} // namespace

int runInterview(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    std::string path, answersPath, dictionaryPath, documentPath, templatesFolder;
    bool trace = false;
    AnswersFileOptions answersOptions;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--answers" && i + 1 < args.size()) {
            answersPath = args[++i];
        } else if (args[i] == "--strict") {
            answersOptions.strict = true;
        } else if (args[i] == "--dictionary" && i + 1 < args.size()) {
            dictionaryPath = args[++i];
        } else if (args[i] == "-o" && i + 1 < args.size()) {
            documentPath = args[++i];
        } else if (args[i] == "--templates" && i + 1 < args.size()) {
            templatesFolder = args[++i];
        } else if (args[i] == "--trace") {
            trace = true;
        } else if (path.empty() && !args[i].empty() && args[i][0] != '-') {
            path = args[i];
        } else {
            err << kUsage;
            return 2;
        }
    }
    // --trace and --strict apply only to a scripted run, so they need --answers.
    if (path.empty() || ((trace || answersOptions.strict) && answersPath.empty())) {
        err << kUsage;
        return 2;
    }
    TerminalNotifier notifier(err);
    // Only a template with --answers runs scripted; a document given with --answers is still
    // resumed on the terminal.
    const bool scripted = !IsDocumentFile(path) && !answersPath.empty();
    // The GUI application must exist before a DocumentSession is made, as with OpenedDocument.
    EnsureGuiApplication();
    CliDocumentHost host(in, out);
    try {
        // A saved document goes on where it stopped, with its template found by name.
        if (IsDocumentFile(path)) {
            DocumentSession session(notifier, host, CliDocumentSettings(templatesFolder, path));
            if (!session.openDocument(path)) return 1;
            // A resumed document is saved back to its own path; -o is not used.
            return terminalInterview(session, true, path, dictionaryPath, in, out);
        }
        DocumentSession session(notifier, host, CliDocumentSettings(templatesFolder, ""));
        if (!session.newDocument(path)) return 1;
        if (scripted) {
            TypedAnswers typed;
            // Under --strict, the answers file is read with stricter checks through
            // answersOptions; any problem ends the command with 1 after the reader reports it.
            if (!ReadAnswersFile(answersPath, session.tmpl(), answersOptions, typed, err)) return 1;
            return traceInterview(session, typed, trace, notifier, out);
        }
        // A new terminal interview saves only when -o was given.
        return terminalInterview(session, false, documentPath, dictionaryPath, in, out);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace lawcrate
