// Printing read back as a reader of the paper would: a fixture template with
// every printing style is printed to PDF and read with pdftotext, and each
// page must carry what the preferences and the styles ask for.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "answers/document_answers.h"
#include "document/document_printing.h"
#include "document/document_text.h"
#include "logic/logic_machine.h"
#include "platform/compound_file.h"
#include "richtext/rich_text_document.h"
#include "support/bundled_templates.h"
#include "support/new_document_answers.h"
#include "support/olefile.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// A letter of a dozen headed articles and a schedule, which starts a page
// and numbers its pages again.
std::string fixtureSource() {
    // A two-line letterhead, a greeting holding the one field, 14 headed articles of nine
    // sentences each, then a 40-item schedule. The schedule style breaks the page and restarts the
    // numbering, and the length runs the letter over several pages.
    std::string s = R"(title Printing Fixture
kind 4
description A letter with every printing style.
keywords print
date 2026-12-01
review yes
numbering decimal

font body "Times New Roman" 12
font head "Times New Roman" 14 bold
paragraph letter body letterhead
paragraph head head keep-with-next
paragraph normal body
paragraph schedule head align center page-break-before restart-page-numbers

fields
  text NAME "Name:" width 30

pages
  page NAME
    ask NAME
    question Who receives the letter?

body
  letter: Wendy Writer
  letter: 1 Main Street
  normal: Dear {NAME},
)";
    for (int i = 1; i <= 14; ++i) {
        // Each heading gets its own line with its article's sentences on the next, all in one
        // paragraph.
        s += "  head: Heading " + std::to_string(i) + "\n  normal:";
        for (int k = 1; k <= 9; ++k)
            s += " Sentence " + std::to_string(k) + " of article " + std::to_string(i) +
                 " says what the parties agreed.";
        s += "\n";
    }
    s += "  schedule: SCHEDULE A\n";
    for (int i = 1; i <= 40; ++i)
        s += "  normal: Item " + std::to_string(i) +
             " of the schedule is listed here with enough words to take a line or two, and a few "
             "more "
             "words so that it always takes two lines of the page.\n";
    return s;
}

struct Printed {
    std::vector<std::string> pages; // pdftotext's text of each page
};

class PrintedFixture : public ::testing::Test {
  protected:
    // The template, answers and composed text are built once and shared by every test in the suite
    // through the static pointers.
    static void SetUpTestSuite() {
        const auto bytes = testing::compileWithBundledDictionary(fixtureSource(), "PRINTS");
        auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
        // release passes ownership to the static pointer, which TearDownTestSuite deletes.
        t_ = LoadTemplate(file->root()).release();
        document_ = new testing::NewDocumentAnswers(*t_);
        machine_ = new LogicMachine(*t_, document_->answers);
        text_ = new DocumentText(*t_, document_->answers);
        text_->ComposeFull();
    }
    // Deletes in the reverse order of creation, so nothing built from the template or the answers
    // outlives them.
    static void TearDownTestSuite() {
        delete text_;
        delete machine_;
        delete document_;
        delete t_;
    }

    // Writes the PDF to a temporary file named with the process id, runs pdftotext keeping the
    // layout, and splits the output at form feeds, one page each. Text after the last form feed is
    // dropped.
    static Printed print(const PrintRequest& request) {
        const std::string pdf = PrintToPdf(text_->control(), request, "Printing Fixture");
        const fs::path path =
            fs::path(::testing::TempDir()) / ("printing-" + std::to_string(::getpid()) + ".pdf");
        testing::writeFile(path, pdf);
        int status = 0;
        // stderr is merged into the captured text, so a failing status prints the tool's own
        // message.
        const std::string text =
            testing::RunAndCapture("pdftotext -layout '" + path.string() + "' - 2>&1", &status);
        fs::remove(path);
        EXPECT_EQ(status, 0) << text;
        Printed out;
        std::size_t start = 0;
        for (std::size_t ff; (ff = text.find('\f', start)) != std::string::npos; start = ff + 1)
            out.pages.push_back(text.substr(start, ff - start));
        return out;
    }

    static Template* t_;
    static testing::NewDocumentAnswers* document_;
    static LogicMachine* machine_;
    static DocumentText* text_;
};

Template* PrintedFixture::t_ = nullptr;
testing::NewDocumentAnswers* PrintedFixture::document_ = nullptr;
LogicMachine* PrintedFixture::machine_ = nullptr;
DocumentText* PrintedFixture::text_ = nullptr;

bool has(const std::string& page, const std::string& what) {
    return page.find(what) != std::string::npos;
}

// The page number printed at the foot, without the spaces the reader drops.
int pageNumber(const std::string& page) {
    std::smatch m;
    // Finds a number between hyphens, as in "- 7 -", set off by whitespace or the page's ends. A
    // page without one gives 0.
    static const std::regex number(R"((^|\s)-\s*(\d+)\s*-(\s|$))");
    return std::regex_search(page, m, number) ? std::stoi(m[2]) : 0;
}

// The lines of text on a page, without the foot's number and initials.
std::vector<std::string> bodyLines(const std::string& page) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < page.size()) {
        std::size_t end = page.find('\n', start);
        if (end == std::string::npos) end = page.size();
        std::string line = page.substr(start, end - start);
        start = end + 1;
        // Each line is trimmed, then blank lines, the initials line, the draft mark and a lone
        // page number are left out.
        line = std::regex_replace(line, std::regex(R"(^\s+|\s+$)"), "");
        if (line.empty() || has(line, "Initials:") || line == "DRAFT" ||
            std::regex_match(line, std::regex(R"(-\s*\d+\s*-)")))
            continue;
        lines.push_back(line);
    }
    return lines;
}

TEST_F(PrintedFixture, EachPageCarriesWhatThePreferencesAndStylesAskFor) {
    // The test is skipped, not failed, where the tool is missing.
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const struct {
        const char* what;
        bool fromEditor, draft, initials, signing, letterhead;
    } cases[] = {
        {"plain", false, false, false, false, false},
        {"initials and draft", false, true, true, false, false},
        {"from the editor: the cover page first", true, false, true, false, false},
        {"signing instructions", false, false, false, true, false},
        {"letterhead space", false, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrintRequest request;
        request.fromEditor = c.fromEditor;
        // The braced values are given in the order signing, initials, draft, letterhead.
        request.additions = {c.signing, c.initials, c.draft, c.letterhead};
        if (c.signing)
            request.signingInstructions = {{"Sign in front of two witnesses.", false},
                                           {"Keep the original safe.", true}};
        const Printed printed = print(request);
        ASSERT_GT(printed.pages.size(), 3u);

        // When printing from the editor a cover page comes first, and signing instructions add one
        // more page; first moves past both.
        std::size_t first = 0; // the document's own first page
        EXPECT_EQ(has(printed.pages[0], "DOCUMENT DISCLAIMER COVER PAGE"), c.fromEditor);
        if (c.fromEditor) ++first;
        EXPECT_EQ(has(printed.pages[first], "Signing Instructions"), c.signing);
        if (c.signing) {
            EXPECT_TRUE(has(printed.pages[first], "Keep the original safe."));
            ++first;
        }
        const std::vector<std::string> pages(printed.pages.begin() + first, printed.pages.end());

        // The document's first page prints no number, while its second prints 2.
        EXPECT_EQ(pageNumber(pages[0]), 0) << "page 1 carries no number";
        EXPECT_EQ(pageNumber(pages[1]), 2) << pages[1];
        // With letterhead space the letterhead lines are left off, so the greeting is the first
        // body line.
        EXPECT_EQ(has(pages[0], "1 Main Street"), !c.letterhead);
        if (c.letterhead) {
            EXPECT_TRUE(bodyLines(pages[0]).front().starts_with("Dear "));
        }

        bool scheduleSeen = false;
        // expected holds the next page number to check. It starts at the page's own position, so
        // page index 1 expects 2. The schedule page sets it to 2 for the page that follows.
        int expected = 0;
        for (std::size_t n = 0; n < pages.size(); ++n) {
            SCOPED_TRACE("page " + std::to_string(n + 1));
            const std::vector<std::string> lines = bodyLines(pages[n]);
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(has(pages[n], "Initials: ______ ______"), c.initials);
            EXPECT_EQ(has(pages[n], "DRAFT"), c.draft);
            if (!c.fromEditor) {
                // A heading keeps with its article: never the last line of a page.
                EXPECT_FALSE(lines.back().starts_with("Heading")) << lines.back();
            }
            if (has(pages[n], "SCHEDULE A")) {
                scheduleSeen = true;
                if (!c.fromEditor) {
                    EXPECT_EQ(lines.front(), "SCHEDULE A") << pages[n];
                }
                // The schedule page starts new numbering and shows no number itself.
                EXPECT_EQ(pageNumber(pages[n]), 0) << "the page that restarts the numbers";
                expected = 2;
                continue;
            }
            if (n == 0) continue;
            if (expected == 0) expected = static_cast<int>(n) + 1;
            EXPECT_EQ(pageNumber(pages[n]), expected);
            ++expected;
        }
        EXPECT_TRUE(scheduleSeen);
        if (!c.fromEditor) {
            // expected reaches 3 only after a page past the schedule's first was checked as 2.
            EXPECT_GE(expected, 3) << "the schedule runs to a second page";
        }
    }
}

TEST_F(PrintedFixture, APrintPreviewHasNeitherCoverNorSigningPageNorDraft) {
    PrintRequest request;
    request.fromEditor = true;
    request.preview = true;
    // A preview asks for signing, initials and draft alike, yet only the initials may appear on
    // its pages.
    request.additions = {true, true, true, false};
    request.signingInstructions = {{"Sign here.", false}};
    // The layout is measured on a letter-size page in layout dots, and its page count is what the
    // printed PDF must match.
    const double letterWidth = 8.5 * kLayoutDotsPerInch, letterHeight = 11 * kLayoutDotsPerInch;
    PrintLayout layout(text_->control(), request, letterWidth, letterHeight);
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP();
    // The preview draws the document's own pages and nothing else.
    const Printed printed = print(request);
    EXPECT_EQ(printed.pages.size(), layout.pages().size());
    for (const std::string& page : printed.pages) {
        EXPECT_FALSE(has(page, "DOCUMENT DISCLAIMER"));
        EXPECT_FALSE(has(page, "Sign here."));
        EXPECT_FALSE(has(page, "DRAFT"));
        EXPECT_TRUE(has(page, "Initials:"));
    }
}

TEST_F(PrintedFixture, ThePdfIsTitledAndEmbedsItsFonts) {
    if (std::system("command -v pdffonts > /dev/null 2>&1") != 0) GTEST_SKIP();
    // Prints with a default request and a title holding a non-ASCII UTF-8 character.
    const std::string pdf = PrintToPdf(text_->control(), {}, "A Title \xC3\xA9");
    const fs::path path =
        fs::path(::testing::TempDir()) / ("fonts-" + std::to_string(::getpid()) + ".pdf");
    testing::writeFile(path, pdf);
    const std::string info = testing::RunAndCapture("pdfinfo '" + path.string() + "'");
    const std::string fonts = testing::RunAndCapture("pdffonts '" + path.string() + "'");
    fs::remove(path);
    EXPECT_TRUE(has(info, "Title:           A Title \xC3\xA9")) << info;
    EXPECT_TRUE(has(fonts, "Liberation")) << fonts;
    // pdffonts must show no row whose embedded column reads "no", followed by its subset and
    // Unicode columns and an object number.
    EXPECT_FALSE(std::regex_search(fonts, std::regex(R"(\bno\s+(yes|no)\s+(yes|no)\s+\d+)")))
        << "every font embedded:\n"
        << fonts;
}

} // namespace
} // namespace lawcrate
