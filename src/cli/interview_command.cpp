#include "cli/interview_command.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/document_command.h"
#include "cli/headless_document.h"
#include "cli/terminal_interview_view.h"
#include "cli/terminal_notifier.h"
#include "dictionary/legal_dictionary.h"
#include "document/document_file.h"
#include "document/document_streams.h"
#include "engine/answer_store.h"
#include "engine/cdate.h"
#include "engine/field_defaults.h"
#include "engine/interview_flow.h"
#include "engine/scripted_interview_view.h"
#include "platform/compound_file.h"
#include "platform/encoding.h"
#include "template/template_file.h"
#include "template/template_folders.h"

namespace lawcrate {

namespace {

constexpr const char* kUsage =
    "usage: lawcrate-cli interview TEMPLATE.CSI [-o DOC.lcr] [--dictionary AppData.dat]\n"
    "       lawcrate-cli interview DOC.lcr [--templates DIR] [--dictionary AppData.dat]\n"
    "       lawcrate-cli interview TEMPLATE.CSI --answers A.json [--trace]\n";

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

int traceInterview(Template& t, const TypedAnswers& typed, bool trace, std::ostream& out) {
    HeadlessDocument doc(t);
    TerminalNotifier notifier(out);
    ScriptedInterviewView view(t, doc.answers, notifier);
    view.setAnswers(typed);
    const ScriptedEnd end = RunScriptedInterview(doc, view);
    if (trace)
        for (const ShownPage& p : view.shownPages()) {
            out << p.code << " " << p.instance << " " << cp1252ToUtf8(p.templateName) << ":";
            for (const std::string& f : p.fields)
                out << " " << cp1252ToUtf8(f);
            out << "\n";
        }
    if (end == ScriptedEnd::Failed) return 1;
    if (trace) out << (end == ScriptedEnd::ClosingPanel ? "closing panel\n" : "review prompt\n");
    out << AnswersJson(t, doc.answers).dump(2) << "\n";
    return 0;
}

std::string trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A terminal interview of a new document (saved to documentPath when one is
// given), or of a saved one (resume) that continues where it stopped.
int terminalInterview(Template& t, const std::string& templatePath, HeadlessDocument& s,
                      bool resume, bool saveable, const std::string& dictionaryPath,
                      std::istream& in, std::ostream& out) {
    const std::uint64_t openedAt = FileTimeOf(std::chrono::system_clock::now());
    TerminalNotifier notifier(out);
    TerminalInterviewView view(t, s.answers, out, notifier);
    InterviewFlow flow(t, s.answers, *s.machine, view);
    auto save = [&] {
        if (!saveable) return false;
        try {
            flow.StoreShownPage();
            SaveHeadlessDocument(s, templatePath, flow.SaveState(), openedAt);
            out << "Saved.\n";
            return true;
        } catch (const std::exception& e) {
            out << "The document could not be saved: " << e.what() << "\n";
            return false;
        }
    };
    std::unique_ptr<CompoundFile> dictionaryFile;
    LegalDictionary dictionary;
    if (!dictionaryPath.empty()) {
        try {
            dictionaryFile = CompoundFile::open(dictionaryPath, CompoundFile::Mode::ReadShared);
            dictionary.Open(dictionaryFile->root(), false);
        } catch (const std::exception&) {
            out << dictionaryPath << ": the legal dictionary cannot be opened\n";
        }
    }
    out << "Interview: " << cp1252ToUtf8(t.info().title) << " (type help for the commands)\n";
    if (resume) {
        try {
            LoadInterviewState(t.info().ruleBase, s.storage->root());
            const PersistentInterview saved = LoadPersistentInterview(s.storage->root(), t);
            flow.StartInterview(InterviewFlow::ResumeVisible, &saved);
        } catch (const InterviewStateError& e) {
            out << e.what() << "; the interview starts from its beginning.\n";
            flow.StartInterview(InterviewFlow::NewInterview);
        }
    } else {
        flow.StartInterview(InterviewFlow::NewInterview);
    }
    std::string line;
    while (!flow.failed()) {
        if (view.atClosingPanel()) {
            save();
            out << AnswersJson(t, s.answers).dump(2) << "\n";
            return 0;
        }
        if (!std::getline(in, line)) {
            out << "\nThe interview was left unfinished.\n";
            return 1;
        }
        line = trim(line);
        const std::size_t space = line.find(' ');
        const std::string word = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : trim(line.substr(space + 1));
        if (view.atReviewPrompt() && (word == "yes" || word == "no")) {
            view.answerReviewPrompt(word == "yes");
            flow.NextPage();
            if (view.previewRequested()) {
                save();
                out << AnswersJson(t, s.answers).dump(2) << "\n";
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
            for (std::size_t i = 0; i < flow.pages().size(); ++i) {
                const CIVQData& p = *flow.pages()[i];
                out << "  " << i + 1 << ". " << cp1252ToUtf8(p.templateName)
                    << (p.instance ? " #" + std::to_string(p.instance + 1) : "")
                    << (p.complete ? "" : "  (incomplete)") << "\n";
            }
            out << "> " << std::flush;
        } else if (word == "save") {
            if (!save()) out << "There is no document file to save to (give one with -o).\n";
            out << "> " << std::flush;
        } else if (word == "jump" && !rest.empty() &&
                   std::isdigit(static_cast<unsigned char>(rest[0]))) {
            const std::size_t k = std::stoul(rest.substr(0, 6));
            if (k >= 1 && k <= flow.pages().size())
                flow.ShowPageAt(k - 1, flow.pages()[k - 1]->instance, nullptr);
            else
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
            if (view.enter(n, rest)) view.printField(n - 1);
            out << "> " << std::flush;
        } else {
            out << "Unknown command; type help.\n> " << std::flush;
        }
    }
    return 1;
}

} // namespace

// The template a document names: NAME.CSI, its case ignored, in the folders
// given, or beside the document, or in the templates folder of this build.
std::string findTemplate(const std::string& name, const std::string& documentPath,
                         const std::string& folder) {
    std::vector<std::string> folders;
    if (!folder.empty()) folders.push_back(folder);
    folders.push_back(std::filesystem::path(documentPath).parent_path().string());
    if (std::string bundled = BundledTemplatesFolder(); !bundled.empty())
        folders.push_back(bundled);
    return FindTemplateFile(name, folders);
}

int runInterview(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err) {
    std::string path, answersPath, dictionaryPath, documentPath, templatesFolder;
    bool trace = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--answers" && i + 1 < args.size()) {
            answersPath = args[++i];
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
    if (path.empty() || (trace && answersPath.empty())) {
        err << kUsage;
        return 2;
    }
    TerminalNotifier notifier(err);
    // A saved document: its template, then the interview where it stopped.
    if (IsDocumentFile(path)) {
        try {
            auto file = CompoundFile::open(path, CompoundFile::Mode::ReadWriteExclusive);
            const auto header = ReadHeader(file->root());
            const std::string templatePath =
                header ? findTemplate(header->templateName, path, templatesFolder) : "";
            if (templatePath.empty()) {
                err << path << ": its template "
                    << (header ? cp1252ToUtf8(header->templateName) : "")
                    << ".CSI cannot be found\n";
                return 1;
            }
            std::unique_ptr<Template> t = LoadTemplate(templatePath, notifier);
            if (!t) return 1;
            if (header->templateTime != t->info().templateDate) {
                err << path << ": its template has changed since the document was saved\n";
                return 1;
            }
            HeadlessDocument doc(*t, std::move(file));
            return terminalInterview(*t, templatePath, doc, true, true, dictionaryPath, in, out);
        } catch (const std::exception& e) {
            err << path << ": " << e.what() << "\n";
            return 1;
        }
    }
    std::unique_ptr<Template> t;
    try {
        t = LoadTemplate(path, notifier);
    } catch (const TemplateLoadError& e) {
        err << path << ": " << e.stream() << ": " << e.what() << "\n";
        return 1;
    }
    if (!t) return 1;
    if (!answersPath.empty()) {
        TypedAnswers typed;
        if (!ReadAnswersFile(answersPath, typed, err)) return 1;
        return traceInterview(*t, typed, trace, out);
    }
    try {
        HeadlessDocument doc(*t, documentPath);
        return terminalInterview(*t, path, doc, false, !documentPath.empty(), dictionaryPath, in,
                                 out);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}

} // namespace lawcrate
