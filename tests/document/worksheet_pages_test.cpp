// The blank worksheet on pages: formatting tags taken out line by line,
// where pages break, how a line is printed, the footer, and the pages drawn
// into a PDF.

#include <gtest/gtest.h>

#include <QPdfWriter>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "document/worksheet_pages.h"
#include "document/worksheet_painting.h"
#include "document/worksheet_tags.h"
#include "document/worksheet_text.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

// One case: the lines fed in order, and what each must print as once its tags are removed.
struct TagCase {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> printed;
};

TEST(WorksheetTags, TagsGoLineByLineAndACutTagIsCarriedOnce) {
    const TagCase cases[] = {
        {"a link", {"Pay [L]interest[/L] monthly."}, {"Pay interest monthly."}},
        {"an answer reference keeps its default",
         {"How much is [!FBNAM:the borrower] borrowing?"},
         {"How much is the borrower borrowing?"}},
        {"a reference cut at a blank of its default",
         {"Will [!FBNAM:the", "borrower] pay?"},
         {"Will the", "borrower pay?"}},
        {"a link's end cut by the line's end", {"a [L]term[/", "L] b"}, {"a term", " b"}},
        {"a link's start cut by the line's end", {"see [L", "]term[/L]"}, {"see ", "term"}},
        {"unknown tags and a last bracket are text",
         {"a [x] b [Lawyer] c [/x] d ["},
         {"a [x] b [Lawyer] c [/x] d ["}},
        {"a reference too short to read is text", {"[!F:x] y"}, {"[!F:x] y"}},
        {"a cut tag unresolved on the next line prints as it stands",
         {"a [/", "x b", "c [L]d[/L]"},
         {"a ", "[/x b", "c d"}},
        {"a short reference head at the end, never completed",
         {"a [!FBN", "AM and more"},
         {"a ", "[!FBNAM and more"}},
        {"a reference never closed takes no line after the next",
         {"[!FBNAM:the", "borrower pays", "later ] text"},
         {"the", "borrower pays", "later ] text"}},
        {"several tags on one line", {"[L]a[/L] [!xTOKN:b] [L]c[/L][!FTOKN:d]"}, {"a b cd"}},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh stripper for each case, fed every line in order, because a tag cut at a line's
        // end is carried into the next strip call.
        WorksheetTagStripper tags;
        std::vector<std::string> printed;
        for (const std::string& line : c.lines)
            printed.push_back(tags.strip(line));
        EXPECT_EQ(printed, c.printed);
    }
}

// Lines written as letters: s a separator, x any other line.
std::vector<std::string> linesOf(const std::string& pattern) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        lines.push_back(pattern[i] == 's' ? std::string(kWorksheetSeparator)
                                          : "line " + std::to_string(i));
    return lines;
}

// Each page as "first-end".
std::string pagesOf(const std::vector<WorksheetPage>& pages) {
    std::string s;
    for (const WorksheetPage& p : pages)
        s += (s.empty() ? "" : " ") + std::to_string(p.first) + "-" + std::to_string(p.end);
    return s;
}

TEST(WorksheetPagination, PagesBreakAtSeparatorsAtOrBeforeTheirEnd) {
    // Ten rows a page hold four lines.
    const struct {
        const char* what;
        std::string pattern;
        std::string pages;
    } cases[] = {
        {"shorter than a page", "xxsx", "0-4"},
        {"a separator on the last line", "xxxsxxxsx", "0-3 4-7 8-9"},
        {"a separator just after the page", "xxxxsxx", "0-4 5-7"},
        {"the nearest separator above", "xsxxxxx", "0-1 2-6 6-7"},
        {"a block longer than a page breaks where the page is full", "xxxxxxxxxx", "0-4 4-8 8-10"},
        {"a separator first on a page is no place to break it", "xxxxssxxxxx", "0-4 5-9 9-11"},
        {"a full last page is not broken", "xxxsxsxx", "0-3 4-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // For "xsxxxxx" the first page ends at the separator, at index 1, and the next starts
        // after it at 2; that page then fills its four lines up to 6, and 6-7 takes the rest.
        EXPECT_EQ(pagesOf(PaginateWorksheet(linesOf(c.pattern), 10)), c.pages);
    }
}

// Whatever the lines and the page: every line is printed once, in order,
// except a separator at which a page ends; no page is empty or too full.
TEST(WorksheetPagination, EveryLineIsOnAPageForAnyRowCount) {
    std::mt19937 random(20261214);
    for (int round = 0; round < 400; ++round) {
        std::string pattern;
        const int length = static_cast<int>(random() % 60);
        const unsigned separators = random() % 4;
        for (int i = 0; i < length; ++i)
            pattern += random() % 4 < separators ? 's' : 'x';
        // Row counts run from −3 to 16, so zero and negative counts are covered;
        // WorksheetLinesPerPage turns them into the page capacity checked below.
        const int rows = static_cast<int>(random() % 20) - 3;
        SCOPED_TRACE(pattern + " rows " + std::to_string(rows));
        const std::vector<std::string> lines = linesOf(pattern);
        const std::vector<WorksheetPage> pages = PaginateWorksheet(lines, rows);
        const std::size_t perPage = WorksheetLinesPerPage(rows);
        std::size_t next = 0;
        for (const WorksheetPage& p : pages) {
            // A page may start one line past the previous end only when the line skipped is a
            // separator.
            if (p.first == next + 1) {
                ASSERT_GT(next, 0u);
                EXPECT_EQ(lines[next], kWorksheetSeparator);
            } else {
                ASSERT_EQ(p.first, next);
            }
            // No page is empty, and none holds more lines than the capacity.
            ASSERT_GT(p.end, p.first);
            EXPECT_LE(p.end - p.first, perPage);
            next = p.end;
        }
        // The last separator may end the last page.
        if (next + 1 == lines.size())
            EXPECT_EQ(lines[next], kWorksheetSeparator);
        else
            EXPECT_EQ(next, lines.size());
    }
}

std::string piecesOf(const std::vector<WorksheetPiece>& pieces) {
    std::string s;
    for (const WorksheetPiece& p : pieces)
        s += p.kind == WorksheetPiece::Kind::Circle ? "(O)"
             : p.kind == WorksheetPiece::Kind::Box  ? "[#]"
                                                    : "<" + p.text + ">";
    return s;
}

TEST(WorksheetLines, CirclesBoxesAndCentring) {
    const std::string circle(1, kAnswerCircle), box(1, kAnswerBox);
    const struct {
        const char* what;
        std::string line;
        bool centred;
        std::string pieces;
    } cases[] = {
        {"plain text, tags out", "Pay [L]interest[/L].", false, "<Pay interest.>"},
        {"a circle, one blank before its label", "    " + circle + "   Yes", false,
         "<    >(O)< Yes>"},
        {"a box", "    " + box + "Late fee", false, "<    >[#]< Late fee>"},
        {"circles and boxes on one line", "a" + circle + "b " + box + "c", false,
         "<a>(O)<b >[#]< c>"},
        {"a place at the end", "x" + circle, false, "<x>(O)< >"},
        {"centred in the width", "abcd", true, "<        abcd>"},
        {"too long to centre", std::string(30, 'a'), true, "<" + std::string(30, 'a') + ">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorksheetTagStripper tags;
        // With width 20, "abcd" is centred behind (20 − 4) / 2 = 8 blanks; the blanks after a
        // circle or box before its label become a single blank.
        EXPECT_EQ(piecesOf(WorksheetLinePieces(c.line, c.centred, 20, tags)), c.pieces);
    }
}

TEST(WorksheetLines, TheTitleAndTheWarningAreCentredLayoutLinesNever) {
    const std::vector<std::string> lines = {
        "Title  -  Interview Questions",
        " ",
        "text",
        " ",
        std::string(kWorksheetWarning),
        " ",
        "text",
        " ",
        "    ****Number of field identifiers do not match number of fields.****",
        "*a question after the heading"};
    std::vector<bool> centred;
    // The loop includes lines.size(), one past the end, which must answer false.
    for (std::size_t i = 0; i < lines.size() + 1; ++i)
        centred.push_back(IsCentredWorksheetLine(lines, i));
    EXPECT_EQ(centred, (std::vector<bool>{true, false, false, false, true, false, false, false,
                                          false, false, false}));
}

TEST(WorksheetPlainText, AShortWorksheetIsOnePageWithItsFooter) {
    Worksheet w;
    w.title = "Release";
    w.lines = {"Release  -  Interview Questions", " ", "Who?", "    Name: ____", " "};
    // Lines holding one blank print as empty lines; the title's four leading blanks match centring
    // its 31 characters in 40, (40 − 31) / 2 = 4.
    const std::string text = WorksheetPlainText(w, {40, 20, 30});
    EXPECT_EQ(text, "    Release  -  Interview Questions\n"
                    "\n"
                    "Who?\n"
                    "    Name: ____\n"
                    "\n"
                    "\n"
                    "      Release  -  Page 1\n");
}

TEST(WorksheetPlainText, PagesAreNumberedAndSeparatedByFormFeeds) {
    Worksheet w;
    w.title = "T";
    for (int i = 0; i < 10; ++i) {
        w.lines.push_back("Question " + std::to_string(i));
        w.lines.push_back("    " + std::string(1, kAnswerCircle) + "Yes");
        w.lines.emplace_back(kWorksheetSeparator);
    }
    // Twelve rows hold six lines: two blocks a page.
    const std::string text = WorksheetPlainText(w, {30, 12, 30});
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 4);
    EXPECT_NE(text.find("T  -  Page 5\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("T  -  Page 6"), std::string::npos);
    // The answer circle prints as "( )" in plain text.
    EXPECT_NE(text.find("Question 9\n    ( ) Yes\n"), std::string::npos) << text;
}

// Drawn on a small page, the bundled will needs several pages; the PDF has
// as many as the layout says, each with its footer.
TEST(WorksheetPainting, EveryPageIsDrawnWithItsFooter) {
    const auto& bytes = testing::bundledTemplateBytes("SINGEL");
    // The template is loaded from the same bundled bytes that the program ships.
    auto file = CompoundFile::fromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    const std::unique_ptr<Template> t = LoadTemplate(file->root());
    const std::string path = ::testing::TempDir() + "worksheet-small.pdf";
    std::size_t expectedPages = 0;
    {
        QPdfWriter writer(QString::fromStdString(path));
        writer.setResolution(150);
        writer.setPageSize(QPageSize(QPageSize::A6));
        const WorksheetPageMetrics metrics = MeasureWorksheetPage(writer);
        const WorksheetPageSize size = WorksheetPageSizeOf(writer, metrics);
        EXPECT_GT(size.lineWidth, 20);
        EXPECT_GT(size.rows, 20);
        // The expected page count comes from the same layout path that PrintWorksheet is expected
        // to follow for this writer and page size.
        expectedPages = LayOutWorksheetPages(BuildWorksheet(*t, size.lineWidth), size).size();
        ASSERT_TRUE(PrintWorksheet(*t, writer));
    }
    ASSERT_GT(expectedPages, 2u);
    const std::string textPath = path + ".txt";
    // pdftotext ends each page with a form feed, so the number of form feeds equals the number of
    // pages drawn.
    ASSERT_EQ(std::system(("pdftotext -layout " + path + " " + textPath).c_str()), 0);
    const std::string text = testing::readFile(textPath);
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\f')), expectedPages);
    EXPECT_NE(text.find("Page " + std::to_string(expectedPages)), std::string::npos) << text;
    // The footer count stops at the last page: no "Page n+1" may appear.
    EXPECT_EQ(text.find("Page " + std::to_string(expectedPages + 1)), std::string::npos);
}

} // namespace
} // namespace lawcrate
