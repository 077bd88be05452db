// lawcrate-cli worksheet: the blank worksheet of a template as text or as a
// PDF that an independent reader reads back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "cli/worksheet_command.h"
#include "support/bundled_templates.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// Gives each test a fresh directory named after it, holding the bundled PMNOTE template.
struct Scratch {
    fs::path dir;
    Scratch() {
        dir = fs::path(::testing::TempDir()) /
              ("worksheet_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        testing::writeFile(dir / "PMNOTE.CSI", testing::bundledTemplateBytes("PMNOTE"));
    }
    std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

// Exit code and both captured streams of one in-process worksheet run.
struct WorksheetRun {
    int exitCode;
    std::string out;
    std::string err;
};

WorksheetRun worksheet(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = runWorksheet(args, out, err);
    return {code, out.str(), err.str()};
}

// Runs of blanks as one: a PDF reader spaces words its own way.
std::string words(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    return out;
}

// Uses the outside tools pdftotext and pdfinfo as the independent reader; the expected phrases
// have single spaces because words() collapses the reader's spacing.
TEST(WorksheetCommand, WritesAPdfThatReadsBackWithHeadingQuestionsAndFooter) {
    const Scratch s;
    const std::string command = std::string(LAWCRATE_CLI) + " worksheet " + (s / "PMNOTE.CSI") +
                                " --pdf " + (s / "note.pdf") + " 2>" + (s / "err.txt");
    ASSERT_EQ(std::system(command.c_str()), 0) << testing::readFile(s / "err.txt");
    ASSERT_EQ(std::system(("pdftotext -layout " + (s / "note.pdf") + " " + (s / "note.txt") +
                           " && pdfinfo " + (s / "note.pdf") + " > " + (s / "info.txt"))
                              .c_str()),
              0);
    const std::string text = words(testing::readFile(s / "note.txt"));
    for (const char* expected :
         {"Promissory Note - Interview Questions",
          "** THIS WORKSHEET CANNOT BE USED AS A LEGALLY BINDING DOCUMENT. **",
          "Who is lending the money?",
          "Will the borrower pay interest on the loan? (Select only one)",
          "Promissory Note - Page 1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // pdfinfo's output must carry the document title, not just the page text.
    EXPECT_NE(testing::readFile(s / "info.txt").find("Promissory Note"), std::string::npos)
        << "the PDF's title";
}

TEST(WorksheetCommand, TextGoesToStandardOutputOrAFile) {
    const Scratch s;
    const WorksheetRun toOut = worksheet({s / "PMNOTE.CSI"});
    ASSERT_EQ(toOut.exitCode, 0) << toOut.err;
    // The first line is compared after its leading spaces are stripped; the text form has two
    // spaces around each hyphen, unlike the collapsed PDF text above.
    const std::string heading = toOut.out.substr(0, toOut.out.find('\n'));
    EXPECT_EQ(heading.substr(heading.find_first_not_of(' ')),
              "Promissory Note  -  Interview Questions");
    EXPECT_NE(toOut.out.find("    ( ) No interest is charged\n"), std::string::npos) << toOut.out;
    EXPECT_NE(toOut.out.find("Promissory Note  -  Page 1\n"), std::string::npos);

    // The template path is accepted both before and after --text.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{s / "PMNOTE.CSI", "--text", s / "a.txt"},
          std::vector<std::string>{"--text", s / "a.txt", s / "PMNOTE.CSI"}}) {
        // Removes the output from the previous round, so a stale file cannot satisfy the
        // comparison.
        fs::remove(s / "a.txt");
        const WorksheetRun toFile = worksheet(args);
        ASSERT_EQ(toFile.exitCode, 0) << toFile.err;
        // Writing to a file leaves standard output empty, and the file equals what standard output
        // got.
        EXPECT_EQ(toFile.out, "");
        EXPECT_EQ(testing::readFile(s / "a.txt"), toOut.out);
    }
    // --text with no file name writes to standard output.
    EXPECT_EQ(worksheet({s / "PMNOTE.CSI", "--text"}).out, toOut.out);

    // "-" after --pdf sends the PDF to standard output, which must begin with the "%PDF-"
    // signature.
    const WorksheetRun pdf = worksheet({s / "PMNOTE.CSI", "--pdf", "-"});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
    EXPECT_EQ(pdf.out.rfind("%PDF-", 0), 0u);
}

// Argument errors exit 2 with usage text; unreadable or missing templates exit 1; none writes to
// standard output.
TEST(WorksheetCommand, RefusesWrongArgumentsAndUnreadableTemplates) {
    const Scratch s;
    testing::writeFile(s / "damaged.CSI", std::string("not a compound file"));
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{}, 2, "usage: lawcrate-cli worksheet"},
        {{s / "PMNOTE.CSI", "--pdf"}, 2, "usage:"},
        {{s / "PMNOTE.CSI", "--pdf", s / "a.pdf", "--text"}, 2, "usage:"},
        {{s / "PMNOTE.CSI", "--text", "a.txt", "--text", "b.txt"}, 2, "usage:"},
        {{s / "PMNOTE.CSI", "--landscape"}, 2, "usage:"},
        {{s / "damaged.CSI"}, 1, "Could not read CSI file."},
        {{s / "missing.CSI"}, 1, "Could not read CSI file."},
    };
    for (const auto& c : cases) {
        // Labels each case by its last argument, or "no arguments" when the list is empty.
        SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.back());
        const WorksheetRun r = worksheet(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
    // The usage error must stop the run before a.pdf is created, even though --pdf named it.
    EXPECT_FALSE(fs::exists(s / "a.pdf"));
}

} // namespace
} // namespace lawcrate
