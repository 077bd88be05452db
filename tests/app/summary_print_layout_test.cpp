// The printed summary's lines and pages, before anything is drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/summary_print_layout.h"
#include "app/summary_sheet.h"

namespace lawcrate {
namespace {

// Flattens every page's lines in order, so a test can compare the layout's text without its rows
// or page breaks.
std::vector<std::string> textsOf(const std::vector<SummaryPage>& pages) {
    std::vector<std::string> texts;
    for (const SummaryPage& page : pages)
        for (const SummaryLine& line : page.lines)
            texts.push_back(line.text);
    return texts;
}

// What a print-out must not lose: every character but blanks and line breaks.
std::string inkOf(const std::string& text) {
    std::string ink;
    for (char c : text)
        if (c != ' ' && c != '\r' && c != '\n') ink += c;
    return ink;
}

// Joins the ink of every printed line in order; equality with the entries' ink means no character
// was lost, repeated or moved.
std::string inkOf(const std::vector<SummaryPage>& pages) {
    std::string ink;
    for (const std::string& text : textsOf(pages))
        ink += inkOf(text);
    return ink;
}

std::string inkOf(std::span<const std::string> entries) {
    std::string ink;
    for (const std::string& entry : entries)
        ink += inkOf(entry);
    return ink;
}

TEST(SummaryPrintLayout, EntriesWrapAtBlanksWithinTheWidth) {
    const struct {
        const char* entry;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Author:  Ann", 40, {"Author:  Ann"}},
        {"Comments:  one two three", 10, {"Comments:", "one two", "three"}},
        // The blank at the cut ends the line; the blanks after it are dropped.
        {"abcd   efgh", 4, {"abcd", "efgh"}},
        // A line may end in a blank just before the cut.
        {"abcd efgh", 5, {"abcd", "efgh"}},
        {"abcdefghijklm", 5, {"abcde", "fghij", "klm"}},
        {"to abcdefghijklm", 5, {"to", "abcde", "fghij", "klm"}},
        {"a\r\nb\nc", 10, {"a", "b", "c"}},
        {"first\n\nthird", 10, {"first", "", "third"}},
        {"one two\r\nthree four five", 10, {"one two", "three four", "five"}},
        // Leading blanks are not printed, so the copies' lines start at the margin.
        {"  Desk drawer", 40, {"Desk drawer"}},
        {"  ", 40, {""}},
        {"Ends with a break\n", 40, {"Ends with a break"}},
        // A width of nothing or less takes a character a line.
        {"abc", 0, {"a", "b", "c"}},
        {"ab c", -7, {"a", "b", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry + std::string(" at ") + std::to_string(c.width));
        const std::string entries[] = {c.entry};
        // Each case lays out a single entry with a budget of 1000, large enough that only wrapping
        // shapes the result.
        EXPECT_EQ(textsOf(LayOutSummary(entries, {c.width, 1000})), c.lines);
    }
}

TEST(SummaryPrintLayout, EntriesStartAfterABlankLineAndWrappedLinesFollowClosely) {
    const std::string entries[] = {"Author:  Ann", "Comments:  one two three", "Template:  X"};
    // The first line sits at row 2, and each entry starts one row below a blank row with its
    // wrapped lines in the rows right after. So "Author:  Ann" at width 10 fills rows 2 and 3, and
    // the next entry starts at row 5.
    const auto pages = LayOutSummary(entries, {10, 1000});
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<SummaryLine> expected = {
        {2, "Author:"}, {3, "Ann"},       {5, "Comments:"}, {6, "one two"},
        {7, "three"},   {9, "Template:"}, {10, "X"},
    };
    EXPECT_EQ(pages[0].lines, expected);
}

TEST(SummaryPrintLayout, AnEntryCostsOneAndOneMoreForEveryTwoLinesItWraps) {
    // At width 4 this wraps into four lines. Budget 2 holds it alone and budget 3 holds it with
    // "e", so it costs 2: one, plus three wrapped lines counted in whole pairs.
    const std::string fourLines = "aaaa bbbb cccc dddd";
    const struct {
        std::vector<std::string> entries;
        int budget;
        std::vector<std::size_t> linesPerPage;
    } cases[] = {
        {{"a", "b", "c", "d", "e"}, 2, {2, 2, 1}},
        {{fourLines, "e"}, 2, {4, 1}},
        {{fourLines, "e"}, 3, {5}},
        // The budget is spent inside the entry: it goes on on the next page.
        {{fourLines + " eeee ffff", "g"}, 1, {2, 2, 2, 1}},
    };
    // With budget 1 the six-line entry is cut into pages of two lines. A first line with one
    // wrapped line still costs 1, and a second wrapped line would cost 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries.front() + " with budget " + std::to_string(c.budget));
        // Width 4 puts every four-letter word on a line of its own, and the ink check confirms
        // that the split entries lose nothing across pages.
        const auto pages = LayOutSummary(c.entries, {4, c.budget});
        std::vector<std::size_t> linesPerPage;
        for (const SummaryPage& page : pages)
            linesPerPage.push_back(page.lines.size());
        EXPECT_EQ(linesPerPage, c.linesPerPage);
        EXPECT_EQ(inkOf(pages), inkOf(c.entries));
    }
}

TEST(SummaryPrintLayout, LongCommentsGoOnOnTheNextPageAndEveryLaterEntryStillPrints) {
    SummarySheet sheet;
    sheet.summary.application = "Lawcrate";
    sheet.summary.templateName = "PMNOTE.CSI";
    sheet.copies.copyRecipients = "Bob";
    // Four hundred numbered words, with a line break after every fiftieth, run the comments well
    // past one page at width 60 and budget 20; the last word, word399, is easy to find.
    for (int i = 0; i < 400; ++i)
        sheet.summary.comments += "word" + std::to_string(i) + (i % 50 == 49 ? "\r\n" : " ");
    const auto entries = SummaryPrintList(sheet);

    const auto pages = LayOutSummary(entries, {60, 20});
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(inkOf(pages), inkOf(entries)) << "nothing lost at a page's end";
    for (const SummaryPage& page : pages) {
        ASSERT_FALSE(page.lines.empty());
        EXPECT_EQ(page.lines.front().row, 2) << "each page starts at its top";
        for (const SummaryLine& line : page.lines)
            EXPECT_LE(line.text.size(), 60u) << line.text;
    }
    // The comments' rest opens the second page, and the entries after them follow.
    EXPECT_EQ(pages[1].lines.front().text.rfind("word", 0), 0u);
    const std::vector<std::string> texts = textsOf(pages);
    // Returns the index of the first line equal to text, or texts.size() when there is none, which
    // the ASSERT_LT below turns into a failure.
    const auto at = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) - texts.begin();
    };
    const auto lastComment = std::find_if(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("word399") != std::string::npos;
    });
    // These entries print in this order after the comments. Entries with empty values print as
    // their bare label, because blanks at a line's end are dropped. The recipients' value prints
    // without its two leading blanks.
    const std::string later[] = {"Template:  PMNOTE.CSI",
                                 "Date Signed:",
                                 "Location:",
                                 "Review:",
                                 "My copies of this document are located:",
                                 "I have given a copy of this document to:",
                                 "Bob",
                                 "Last saved by:",
                                 "Revision number:",
                                 "Total Editing time:",
                                 "Last Printed:",
                                 "Created:",
                                 "Last Saved:"};
    ASSERT_NE(lastComment, texts.end());
    // Each later entry must sit strictly below the one before it, starting from the line that
    // holds the last comment word.
    auto previous = lastComment - texts.begin();
    for (const std::string& text : later) {
        SCOPED_TRACE(text);
        const auto position = at(text);
        ASSERT_LT(position, static_cast<long>(texts.size()));
        EXPECT_GT(position, previous);
        previous = position;
    }
}

TEST(SummaryPrintLayout, NoWidthOrBudgetStillFinishesWithEverythingPrinted) {
    // The entries test the edges of wrapping: one long unbroken word, blanks only, nothing at all,
    // and an empty line inside a paragraph.
    const std::string entries[] = {std::string(300, 'x'), "a b c", std::string(5, ' '), "",
                                   "Comments:  " + std::string(100, 'y') + "\n\n" + "z"};
    // Zero, negative, one-character and one-sided shapes must all end with non-empty pages and
    // every character printed.
    const SummaryPageShape shapes[] = {{0, 0}, {-3, -3}, {1, 1}, {2, -100}, {1000, 0}};
    for (const SummaryPageShape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + " by " + std::to_string(shape.budget));
        const auto pages = LayOutSummary(entries, shape);
        EXPECT_EQ(inkOf(pages), inkOf(entries));
        for (const SummaryPage& page : pages)
            EXPECT_FALSE(page.lines.empty());
    }
}

TEST(SummaryPrintLayout, APageShapeComesFromThePrintableAreaAndTheFont) {
    // Letter paper with quarter-inch margins and a 0.15-inch line of 0.08-inch characters.
    const SummaryPageShape letter = SummaryPageShapeFor(800, 1050, 15, 8);
    EXPECT_EQ(letter.width, 81);
    EXPECT_EQ(letter.budget, 25);
    const SummaryPageShape nothing = SummaryPageShapeFor(0, 0, 0, 0);
    const std::string entries[] = {"Author:  Ann"};
    // With a zero shape, "Author:  Ann" prints one character a line and its blanks give no lines,
    // so there are ten lines for its ten non-blank characters.
    EXPECT_EQ(textsOf(LayOutSummary(entries, nothing)).size(), std::string("Author:Ann").size())
        << "a page too small for anything still prints, a character a line";
}

} // namespace
} // namespace lawcrate
