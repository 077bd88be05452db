// lawcrate-cli interview: a terminal interview driven through a pipe, and an
// interview answered from a JSON file with its page trace.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "answers/answer_store.h"
#include "answers/document_answers.h"
#include "cli/assemble_command.h"
#include "cli/document_command.h"
#include "cli/dump_command.h"
#include "cli/interview_command.h"
#include "document/composition.h"
#include "document/document_printing.h"
#include "document/document_streams.h"
#include "document/summary_information.h"
#include "interview/interview_persistence.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "support/olefile.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

using testing::readFile;

// The compiled template, written into the test's folder.
std::string templatePath(const std::string& name) {
    // Writes the bundled template's bytes into the temp folder; each call rewrites the same file
    // for that name.
    const fs::path out = fs::path(::testing::TempDir()) / (name + ".CSI");
    testing::writeFile(out, testing::bundledTemplateBytes(name));
    return out.string();
}

struct InterviewRun {
    int exitCode;
    std::string out, err;
};

// typed stands in for the terminal. It is empty by default, so any prompt meets end of input.
InterviewRun interview(const std::vector<std::string>& args, const std::string& typed = "") {
    std::istringstream in(typed);
    std::ostringstream out, err;
    const int code = runInterview(args, in, out, err);
    return {code, out.str(), err.str()};
}

// The JSON object at the end of the output.
nlohmann::json answersOf(const std::string& out) {
    // Takes the text after the last newline that is followed by a brace; if none is found, the
    // whole output is parsed. Parsing with exceptions off returns a discarded value on bad JSON,
    // so the is_object checks fail instead of throwing.
    const std::size_t brace = out.rfind("\n{");
    return nlohmann::json::parse(out.substr(brace == std::string::npos ? 0 : brace + 1), nullptr,
                                 false);
}

TEST(InterviewCommand, ATerminalInterviewOfTheWillReachesTheEnd) {
    const std::string typed =
        "1 Tess Testator\n2 Springfield\n3 Greene County\n4 oh\nnext\n"
        "1 Eve Executor\n2 Dayton\nnext\n"
        "next\n"                    // no alternate executor
        "1 yes\nnext\n"             // children
        "1 Amy\n2 1/2/2015\nnext\n" // a minor child
        "1 Ben\n2 March 4, 1990\nnext\n"
        "next\n"                             // the empty page ends the series
        "1 Gus Guardian\n2 Columbus\nnext\n" // a guardian, since Amy is a minor
        "next\nnext\nnext\nnext\nnext\nnext\nnext\nnext\nno\n";
    // Each typed line is a field number and value for the current page, "next" to move on, or a
    // reply to a prompt. "4 oh" picks the pick-list entry that starts with oh, and the two birth
    // dates are typed in different forms.
    const InterviewRun r = interview({templatePath("SINGEL")}, typed);
    // On failure, only the last 3000 characters of output are shown, which covers the final pages.
    ASSERT_EQ(r.exitCode, 0) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0)
                             << r.err;
    EXPECT_NE(r.out.find("== GRDN =="), std::string::npos);
    EXPECT_NE(r.out.find("Congratulations!"), std::string::npos);
    const nlohmann::json answers = answersOf(r.out);
    ASSERT_TRUE(answers.is_object());
    EXPECT_EQ(answers["TNAM"], "Tess Testator");
    EXPECT_EQ(answers["TSTA"], "Ohio") << "a pick list entry chosen by its start";
    EXPECT_EQ(answers["CNAM"], nlohmann::json::array({"Amy", "Ben"}));
    // Both typed forms come back as year-month-day: 1/2/2015 is read month first, giving
    // 2015-01-02.
    EXPECT_EQ(answers["CBRT"], nlohmann::json::array({"2015-01-02", "1990-03-04"}));
    EXPECT_EQ(answers["GNAM"], "Gus Guardian");
}

TEST(InterviewCommand, SavesTheDocumentAndResumesItWhereItStopped) {
    const fs::path dir = fs::path(::testing::TempDir()) / "resume";
    // Cleared, so a document saved by an earlier run cannot change where the interview resumes.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string tmpl = templatePath("SINGEL");
    // The template is copied beside the document, where the resumed interview looks for it.
    fs::copy_file(tmpl, dir / "SINGEL.CSI");
    const std::string doc = (dir / "will.lcr").string();
    const InterviewRun first =
        interview({(dir / "SINGEL.CSI").string(), "-o", doc},
                  "1 Tess Testator\n4 oh\nnext\n1 Eve Executor\nsave\nquit\n");
    // Quitting after save leaves the interview unfinished, which exits with 1 even though the
    // document was saved.
    EXPECT_EQ(first.exitCode, 1) << "left unfinished";
    EXPECT_NE(first.out.find("Saved."), std::string::npos) << first.out;

    // The document finds its template beside it and goes on at the executor's page.
    const InterviewRun second =
        interview({doc}, "next\nnext\nnext\nnext\nnext\nnext\nnext\nnext\nnext\nno\n");
    // Only the document is named here; nine presses of next and a final no finish the remaining
    // pages.
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    EXPECT_EQ(second.out.find("== TSTR =="), std::string::npos) << "not from the beginning";
    const std::size_t exec = second.out.find("== EXEC ==");
    ASSERT_NE(exec, std::string::npos);
    // The search starts at the executor's page, so the saved name must appear on that page, not
    // just somewhere earlier.
    EXPECT_NE(second.out.find("Executor's full name: Eve Executor", exec), std::string::npos);
    const nlohmann::json answers = answersOf(second.out);
    EXPECT_EQ(answers["TNAM"], "Tess Testator");
    EXPECT_EQ(answers["TSTA"], "Ohio");
    EXPECT_EQ(answers["ENAM"], "Eve Executor");
}

// A will saved by an interview left unfinished, alone in folder with its template.
std::string unfinishedWillIn(const std::string& folder) {
    // Cleared each time, so the saved will is the only document in the folder. The EXPECT inside
    // does not stop the test, and the path is returned either way.
    const fs::path dir = fs::path(::testing::TempDir()) / folder;
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(templatePath("SINGEL"), dir / "SINGEL.CSI");
    const std::string doc = (dir / "will.lcr").string();
    EXPECT_EQ(interview({(dir / "SINGEL.CSI").string(), "-o", doc}, "1 Tess Testator\nsave\nquit\n")
                  .exitCode,
              1);
    return doc;
}

TEST(PasswordCommand, AddsAPasswordThatOpeningAsksForAndRemovesIt) {
    const fs::path dir = fs::path(::testing::TempDir()) / "password";
    const std::string doc = unfinishedWillIn("password");

    // Runs the password command on the document with the typed input and returns its exit code and
    // output.
    auto password = [&](const std::string& typed) {
        std::istringstream in(typed);
        std::ostringstream out, err;
        const int code = runPassword({doc}, in, out, err);
        return std::make_pair(code, out.str());
    };
    // Opens the saved file read-shared and returns the password held in its header, which is empty
    // when none is set.
    auto stored = [&] {
        auto file = CompoundFile::open(doc, CompoundFile::Mode::ReadShared);
        return ReadHeader(file->root())->password;
    };

    // A password of 21 characters is asked again: the field holds 20.
    const auto added = password("abcdefghijklmnopqrstu\nSecret\nSecret\n");
    // The first entry has 21 characters and is refused; "Secret" is then entered and confirmed.
    EXPECT_EQ(added.first, 0) << added.second;
    EXPECT_NE(added.second.find("A password has at most 20 characters."), std::string::npos);
    EXPECT_NE(added.second.find("The password will become permanent"), std::string::npos);
    EXPECT_FALSE(stored().empty());

    // Resuming asks for it: a wrong entry, then the right one in other case.
    const InterviewRun resumed = interview({doc}, "wrong\nSECRET\nquit\n");
    // A wrong entry is refused on the error stream, then "SECRET" opens the document, so the
    // comparison ignores case.
    EXPECT_NE(resumed.err.find("An incorrect password has been entered."), std::string::npos)
        << resumed.err;
    EXPECT_NE(resumed.out.find("Interview: Last Will and Testament"), std::string::npos);
    // Input that ends before the password is given opens nothing.
    EXPECT_EQ(interview({doc}, "").out.find("Interview:"), std::string::npos);

    // Exporting opens the document as the program does: the password first.
    const std::string exported = (dir / "will.txt").string();
    // Exports to text, with the typed input answering the password prompt.
    auto exportText = [&](const std::string& typed) {
        std::istringstream in(typed);
        std::ostringstream out, err;
        return runExport({doc, "--text", exported}, in, out, err);
    };
    // A wrong password exits with 1 and writes no file; lower-case "secret" then succeeds.
    EXPECT_EQ(exportText("wrong\n"), 1);
    EXPECT_FALSE(fs::exists(exported));
    EXPECT_EQ(exportText("secret\n"), 0);
    EXPECT_NE(readFile(exported).find("Tess Testator"), std::string::npos);

    // dump shows the header to anyone, the answers only with the password.
    auto dump = [&](const std::string& typed) {
        // Runs dump on the document with the typed input answering its password prompt.
        std::istringstream in(typed);
        std::ostringstream out, err;
        const int code = runDump({doc}, in, out, err);
        return std::make_pair(code, out.str());
    };
    // Without the password, dump still prints the header, marked password: set, but no answers,
    // and it exits with 1.
    const auto refused = dump("wrong\n");
    EXPECT_EQ(refused.first, 1);
    EXPECT_NE(refused.second.find("password: set"), std::string::npos) << refused.second;
    EXPECT_EQ(refused.second.find("Tess Testator"), std::string::npos) << refused.second;
    const auto shown = dump("SECRET\n");
    EXPECT_EQ(shown.first, 0);
    EXPECT_NE(shown.second.find("Tess Testator"), std::string::npos) << shown.second;

    // The first line opens the document and the second is the current password for the dialog. The
    // two empty lines leave the password empty, which the output says takes effect when the
    // document is saved.
    const auto removed = password("secret\nsecret\n\n\n");
    EXPECT_EQ(removed.first, 0) << removed.second;
    EXPECT_NE(removed.second.find("removed when you save"), std::string::npos);
    // Once the command ends, the header's password field is empty.
    EXPECT_TRUE(stored().empty());
}

// A password typed in characters outside Windows-1252 is kept whole: it
// must not collapse to question marks, which any other such text would match.
TEST(PasswordCommand, KeepsAPasswordOutsideWindows1252Whole) {
    const std::string doc = unfinishedWillIn("password-utf8");
    auto setPassword = [&](const std::string& typed) {
        std::istringstream in(typed);
        std::ostringstream out, err;
        EXPECT_EQ(runPassword({doc}, in, out, err), 0) << out.str();
        return out.str();
    };
    // Twenty characters fit, however many bytes they take.
    const std::string twenty = "密码密码密码密码密码密码密码密码密码密码";
    // Twenty characters of three UTF-8 bytes each make 60 bytes, yet they pass the 20-character
    // limit, so the limit counts characters, not bytes.
    EXPECT_EQ(setPassword(twenty + "\n" + twenty + "\n").find("at most 20"), std::string::npos);
    // Opening asks for it, then the dialog for the current one.
    setPassword(twenty + "\n" + twenty + "\n密码密码密\n密码密码密\n");

    // Opening takes the twenty-character password, the dialog takes it again as the current one,
    // and then a five-character password is entered twice.
    struct Case {
        const char* entered;
        bool opens;
    };
    // Only the exact five characters open the document. Question marks, which a lossy conversion
    // to Windows-1252 would produce, other characters outside it, and the same characters with the
    // last one changed are all refused.
    const Case cases[] = {
        {"?????", false}, {"парол", false}, {"密码密码码", false}, {"密码密码密", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        // One attempt, then the input ends.
        const InterviewRun r = interview({doc}, std::string(c.entered) + "\nquit\n");
        // Success is judged by whether the interview's title appears in the output.
        EXPECT_EQ(r.out.find("Interview: Last Will and Testament") != std::string::npos, c.opens)
            << r.out << r.err;
    }
}

TEST(InterviewCommand, ReportsInputThatDoesNotFit) {
    // "4 zz" matches no pick-list entry, "9 x" names a field the page lacks, and "1" gives no
    // value. Then quit leaves the interview unfinished, with exit code 1.
    const InterviewRun r = interview({templatePath("SINGEL")}, "4 zz\n9 x\n1\nquit\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("That is not one of the choices."), std::string::npos);
    EXPECT_NE(r.out.find("There is no field 9 on this page."), std::string::npos);
    EXPECT_NE(r.out.find("The interview was left unfinished."), std::string::npos);
}

TEST(InterviewCommand, AnswersFromJsonWithATraceOfThePages) {
    const fs::path answers = fs::path(::testing::TempDir()) / "note-answers.json";
    // AMNT and NPAY are JSON numbers and INST is a boolean. The CNAM array gives the repeated
    // field two instances.
    std::ofstream(answers) << R"({"LNAM": "Ann Lender", "AMNT": 5000, "INST": true, "NPAY": 12,
        "HCOS": true, "CNAM": ["Carl", "Dora"], "GSTA": "Ohio"})";
    const InterviewRun r =
        interview({templatePath("PMNOTE"), "--answers", answers.string(), "--trace"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // rfind from position 0 checks that the output starts with the first page's trace line: the
    // page name, a number, then the page name again and its fields.
    EXPECT_EQ(r.out.rfind("LEND 0 LEND: LNAM LADR LCTY LSTA LZIP\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("INSP 0 INSP: NPAY FPAY PAMT\n"), std::string::npos);
    EXPECT_NE(r.out.find("COSN 1 COSN: CNAM"), std::string::npos);
    const nlohmann::json a = answersOf(r.out);
    EXPECT_EQ(a["CNAM"], nlohmann::json::array({"Carl", "Dora"}));
    // A number in the answers comes back as a JSON number, so it compares equal to 5000.0.
    EXPECT_EQ(a["AMNT"], 5000.0);
}

TEST(AssembleCommand, WritesTheDocumentAsRtfAndText) {
    const fs::path dir = fs::path(::testing::TempDir());
    std::ofstream(dir / "note.json")
        << R"({"LNAM": "Ann Lender", "BNAM": "Bob Borrower", "AMNT": 1250.5,
        "HCOS": true, "CNAM": ["Carl Cosigner", "Dora Cosigner"], "GSTA": "Ohio"})";
    std::ostringstream out, err;
    const int code =
        runAssemble({templatePath("PMNOTE"), "--answers", (dir / "note.json").string(), "--rtf",
                     (dir / "note.rtf").string(), "--text", (dir / "note.txt").string()},
                    out, err);
    ASSERT_EQ(code, 0) << err.str();
    const std::string text = readFile(dir / "note.txt");
    EXPECT_EQ(text.rfind("PROMISSORY NOTE\n", 0), 0u) << text;
    // The amount 1250.5 is written in words with the cents as 50/100, and in figures with a
    // thousands separator. The two spaces before 50 are part of the expected text.
    for (const char* expected :
         {"Ann Lender", "Bob Borrower",
          "ONE THOUSAND TWO HUNDRED FIFTY AND  50/100 Dollars ($1,250.50)",
          "Carl Cosigner, Co-Signer", "Dora Cosigner, Co-Signer", "the law of Ohio"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
    // The RTF file must begin with the RTF header.
    EXPECT_EQ(readFile(dir / "note.rtf").rfind("{\\rtf1\\ansi", 0), 0u);
}

TEST(AssembleCommand, SavesADocumentThatReopensWithItsAnswersTablesAndInterview) {
    const fs::path dir = fs::path(::testing::TempDir());
    std::ofstream(dir / "note2.json")
        << R"({"LNAM": "Ann Lender", "HCOS": true, "CNAM": ["Carl", "Dora"]})";
    const fs::path docPath = dir / "note.lcr";
    // Removed first, so the file checked below is the one this run writes.
    fs::remove(docPath);
    std::ostringstream out, err;
    ASSERT_EQ(runAssemble({templatePath("PMNOTE"), "--answers", (dir / "note2.json").string(), "-o",
                           docPath.string()},
                          out, err),
              0)
        << err.str();

    // The saved file is read directly through the document readers rather than through a command.
    auto file = CompoundFile::open(docPath.string(), CompoundFile::Mode::ReadWriteExclusive);
    const auto header = ReadHeader(file->root());
    ASSERT_TRUE(header);
    EXPECT_EQ(header->templateName, "PMNOTE");
    EXPECT_EQ(header->documentType, "Promissory Note");
    const auto summary = ReadSummaryInformation(file->root());
    ASSERT_TRUE(summary);
    // The summary holds the first revision and the template's file name with its extension, while
    // the header holds the name without it.
    EXPECT_EQ(summary->revisionNumber, "1");
    EXPECT_EQ(summary->templateName, "PMNOTE.CSI");
    // The contents stream holds the document as RTF.
    ASSERT_TRUE(file->root().openStream(kContentsStream));
    EXPECT_EQ(std::string(file->root().openStream(kContentsStream)->data().begin(),
                          file->root().openStream(kContentsStream)->data().begin() + 6),
              "{\\rtf1");

    // The template, answers, interview and tables as they were saved.
    auto templateFile = CompoundFile::open(templatePath("PMNOTE"), CompoundFile::Mode::ReadShared);
    auto t = LoadTemplate(templateFile->root());
    // The header's template time must equal the date stored in the template itself.
    EXPECT_EQ(header->templateTime, t->info().templateDate);
    AnswerStore store;
    ASSERT_EQ(store.OpenStore(file->root()), kStoreOk);
    DocumentAnswers answers(store);
    // Instance index 1 is the second co-signer, so instances count from 0.
    EXPECT_EQ(answers.GetAnswer(makeToken("CNAM"), 1)->asText(), "Dora");
    LoadInterviewState(t->info().ruleBase, file->root());
    const PersistentInterview interview = LoadPersistentInterview(file->root(), *t);
    EXPECT_EQ(interview.flowState, 5u) << "saved at the review prompt: most answers are missing";
    // The last saved page is FINL.
    EXPECT_EQ(interview.pages.back().templateName, "FINL");
    SizeRepeatInstances(*t, answers);
    // The text is composed as in assembly, after sizing the repeated parts from the answers. Its
    // length is then passed to ReadPreviewState to check the saved preview.
    const std::string text = ComposeDocument(*t, answers, {}).text;
    EXPECT_TRUE(ReadPreviewState(*t, text.size(), file->root(), true));
}

TEST(ExportCommand, TheSavedTextReadsBackAsTheAssembledText) {
    const fs::path dir = fs::path(::testing::TempDir());
    // Braces and a backslash in the answers are special characters in RTF; the checks below show
    // they come back exactly as typed.
    std::ofstream(dir / "will.json")
        << R"({"TNAM": "Tess {Testator}", "KIDS": true, "CNAM": ["Amy", "Ben"],
        "CBRT": ["1/2/2015", "3/4/1990"], "GNAM": "Gus \\ Guardian"})";
    const fs::path doc = dir / "will.lcr";
    fs::remove(doc);
    std::ostringstream out, err;
    ASSERT_EQ(runAssemble({templatePath("SINGEL"), "--answers", (dir / "will.json").string(), "-o",
                           doc.string(), "--text", (dir / "will-direct.txt").string()},
                          out, err),
              0)
        << err.str();
    std::istringstream noInput;
    ASSERT_EQ(
        runExport({doc.string(), "--text", (dir / "will-export.txt").string()}, noInput, out, err),
        0)
        << err.str();
    const std::string exported = readFile(dir / "will-export.txt");
    // An export starts with the disclaimer, then the document.
    std::string disclaimer;
    // Each disclaimer paragraph is followed by a blank line before the document text begins.
    for (const std::string& p : DisclaimerParagraphs())
        disclaimer += p + "\n\n";
    // The export must reproduce exactly the text that assemble wrote directly, after the
    // disclaimer.
    EXPECT_EQ(exported, disclaimer + readFile(dir / "will-direct.txt"));
    EXPECT_NE(exported.find("Tess {Testator}"), std::string::npos);
    EXPECT_NE(exported.find("Gus \\ Guardian"), std::string::npos);

    std::ostringstream dump, dumpErr;
    std::istringstream noPassword;
    // No password is set, so dump reads the answers without asking anything from its empty input.
    ASSERT_EQ(runDump({doc.string()}, noPassword, dump, dumpErr), 0) << dumpErr.str();
    EXPECT_NE(dump.str().find("template: SINGEL\n"), std::string::npos) << dump.str();
    EXPECT_NE(dump.str().find("revision: 1\n"), std::string::npos);
    // The answers and where the interview stopped, read through the template.
    EXPECT_NE(dump.str().find("\"TNAM\": \"Tess {Testator}\""), std::string::npos) << dump.str();
    // Arrays are shown one element per line, indented inside the answers object.
    EXPECT_NE(dump.str().find("\"CNAM\": [\n      \"Amy\",\n      \"Ben\"\n    ]"),
              std::string::npos);
    EXPECT_NE(dump.str().find("\nInterview\n  pages shown: "), std::string::npos);
    EXPECT_NE(dump.str().find("  stopped at: page "), std::string::npos);
}

// A saved will printed and exported from the command line, as a script
// producing documents in bulk would.
TEST(PrintCommand, PrintsAndExportsASavedDocument) {
    const fs::path dir = fs::path(::testing::TempDir()) / "print_command";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "will.json") << R"({"TNAM": "Tess Testator", "GNAM": "Gus Guardian"})";
    const fs::path doc = dir / "will.lcr";
    std::ostringstream out, err;
    ASSERT_EQ(runAssemble({templatePath("SINGEL"), "--answers", (dir / "will.json").string(), "-o",
                           doc.string()},
                          out, err),
              0)
        << err.str();
    std::istringstream none;
    // templatePath wrote the template into the temp folder. That folder is passed as --templates,
    // so print and export find the template and its help file there.
    const std::string templates = fs::path(templatePath("SINGEL")).parent_path().string();
    // The signing instructions come from the help file beside the template.
    testing::writeFile(fs::path(templates) / "SINGEL.lhf", testing::bundledHelpFile("SINGEL"));
    // Prints to PDF with initials lines, the signing page and a draft mark.
    ASSERT_EQ(runPrint({doc.string(), "--pdf", (dir / "will.pdf").string(), "--initials",
                        "--signing", "--draft", "--templates", templates},
                       none, out, err),
              0)
        << err.str();
    ASSERT_EQ(runExport({doc.string(), "--lines", (dir / "lines.txt").string(), "--rtf",
                         (dir / "will.rtf").string(), "--templates", templates},
                        none, out, err),
              0)
        << err.str();
    EXPECT_EQ(readFile(dir / "will.rtf").rfind("{\\rtf1", 0), 0u);
    // The lines export begins with the disclaimer cover page.
    EXPECT_EQ(readFile(dir / "lines.txt").rfind("DOCUMENT DISCLAIMER COVER PAGE\n\n", 0), 0u);
    // Naming no output is a usage error and exits with 2; an output path equal to the document is
    // refused with 1.
    EXPECT_EQ(runPrint({doc.string()}, none, out, err), 2) << "no output named";
    EXPECT_EQ(runPrint({doc.string(), "--pdf", doc.string()}, none, out, err), 1)
        << "the output would replace the document";

    // The PDF text is checked only where the pdftotext command is installed.
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP();
    int status = 0;
    const std::string text = testing::RunAndCapture(
        "pdftotext -layout '" + (dir / "will.pdf").string() + "' -", &status);
    ASSERT_EQ(status, 0);
    // pdftotext separates pages with form feeds, so the first one marks the end of the first page.
    const std::size_t firstPage = text.find('\f');
    EXPECT_LT(text.find("Signing Instructions"), firstPage) << "the signing page comes first";
    EXPECT_GT(text.find("LAST WILL AND TESTAMENT"), firstPage);
    EXPECT_NE(text.find("Initials: ______ ______"), std::string::npos);
    EXPECT_NE(text.find("DRAFT"), std::string::npos);
}

// What a word processor makes of our RTF: the same text as our own export.
TEST(AssembleCommand, TheRtfReadsAsTheSameTextInAWordProcessor) {
    // Skipped where no soffice command exists.
    if (std::system("command -v soffice > /dev/null 2>&1") != 0) GTEST_SKIP() << "no soffice";
    const fs::path dir = fs::path(::testing::TempDir()) / "word_processor";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "will.json")
        << R"({"TNAM": "Tess {Testator}", "KIDS": true, "CNAM": ["Amy", "Ben"],
        "CBRT": ["1/2/2015", "3/4/1990"], "GNAM": "Gus \\ Guardian", "ENAM": "\u00c9mile Exécuteur"})";
    std::ostringstream out, err;
    ASSERT_EQ(
        runAssemble({templatePath("SINGEL"), "--answers", (dir / "will.json").string(), "--rtf",
                     (dir / "will.rtf").string(), "--text", (dir / "ours.txt").string()},
                    out, err),
        0)
        << err.str();
    // HOME points at the test folder, so the converter's profile is created there. timeout ends a
    // conversion that hangs after 180 seconds.
    const std::string command =
        "cd " + dir.string() + " && HOME=" + dir.string() +
        " timeout 180 soffice --headless --convert-to 'txt:Text (encoded):UTF8' will.rtf"
        " > soffice.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << readFile(dir / "soffice.log");
    // Drops a UTF-8 byte-order mark, every carriage return and any trailing newlines, so only the
    // text itself is compared.
    auto normalised = [](std::string text) {
        if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
        std::string out;
        for (char c : text)
            if (c != '\r') out += c;
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
        return out;
    };
    const std::string theirs = normalised(readFile(dir / "will.txt"));
    EXPECT_EQ(theirs, normalised(readFile(dir / "ours.txt")));
    EXPECT_NE(theirs.find("Tess {Testator}"), std::string::npos);
    // The literal is split because c is a hex digit and would otherwise extend the \xA9 escape.
    EXPECT_NE(theirs.find("\xC3\x89mile Ex\xC3\xA9"
                          "cuteur"),
              std::string::npos)
        << "accents survive";
}

TEST(InterviewCommand, WrongCommandLinesAndFilesAreRefused) {
    EXPECT_EQ(interview({}).exitCode, 2);
    // --trace without --answers is a usage error.
    EXPECT_EQ(interview({"x.CSI", "--trace"}).exitCode, 2);
    const InterviewRun missing =
        interview({(fs::path(::testing::TempDir()) / "none.CSI").string()});
    // A missing template file is a read failure, which exits with 1, not a usage error.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("Could not read CSI file."), std::string::npos);
}

} // namespace
} // namespace lawcrate
