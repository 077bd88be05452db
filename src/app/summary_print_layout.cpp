/*
 * Turns the summary entries into numbered rows grouped into pages, without drawing anything.
 * SummaryPageShapeFor turns a printable area and font measurements into a line width in characters
 * and a page budget. LayOutSummary then takes the entries in order and asks cutLine for one line
 * at a time. It stops when the entry's text runs out or the page's budget does, and an unfinished
 * entry's remaining text carries over to the next page.
 */
#include "app/summary_print_layout.h"

#include <algorithm>
#include <string_view>

namespace lawcrate {

namespace {

// Room kept free on a page, in hundredths of an inch, and in entries.
constexpr int kPageMargin = 150;
// SummaryPageShapeFor subtracts the margin from each printable dimension and the reserve from the
// budget.
constexpr int kBudgetReserve = 5;

std::string_view withoutLeadingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string withoutTrailingBlanks(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(last == std::string_view::npos ? std::string_view{}
                                                      : text.substr(0, last + 1));
}

struct Cut {
    std::string_view line, rest;
};

// The first line of text, which starts with no blank, and what follows it.
Cut cutLine(std::string_view text, std::size_t width) {
    // A line break within the width wins over wrapping, even one at exactly the width; "\r\n" is
    // consumed as one break, so it does not leave an empty line behind.
    const std::size_t lineBreak = text.find_first_of("\r\n");
    if (lineBreak != std::string_view::npos && lineBreak <= width) {
        const std::size_t after =
            text.compare(lineBreak, 2, "\r\n") == 0 ? lineBreak + 2 : lineBreak + 1;
        return {text.substr(0, lineBreak), text.substr(after)};
    }
    if (text.size() <= width) return {text, {}};
    // A blank just past the width lets the first width characters stand whole as the line.
    if (text[width] == ' ')
        return {text.substr(0, width), withoutLeadingBlanks(text.substr(width))};
    // Example with width 10: "hello world again" has 'd' at index 10 and 'l' before it, so the cut
    // falls at the blank at index 5, giving "hello" and then "world again".
    if (text[width - 1] != ' ') {
        const std::size_t blank = text.substr(0, width).rfind(' ');
        if (blank != std::string_view::npos)
            return {text.substr(0, blank), withoutLeadingBlanks(text.substr(blank))};
    }
    // A word longer than the line, or a line that ends in its blank.
    return {text.substr(0, width), text.substr(width)};
}

} // namespace

SummaryPageShape SummaryPageShapeFor(int printableWidth, int printableHeight, int lineHeight,
                                     int charWidth) {
    // Clamped so that a zero or negative font metric cannot divide by zero.
    lineHeight = std::max(lineHeight, 1);
    charWidth = std::max(charWidth, 1);
    // Each budget unit is two line heights. For a printable area of 800 by 1050 with lineHeight 16
    // and charWidth 10, width is (800-150)/10 = 65 and budget is (1050-150)/32 - 5 = 28 - 5 = 23.
    // Small pages can give zero or negative values, which LayOutSummary raises to 1.
    return {(printableWidth - kPageMargin) / charWidth,
            (printableHeight - kPageMargin) / (2 * lineHeight) - kBudgetReserve};
}

std::vector<SummaryPage> LayOutSummary(std::span<const std::string> entries,
                                       SummaryPageShape shape) {
    const auto width = static_cast<std::size_t>(std::max(shape.width, 1));
    const int budgetPerPage = std::max(shape.budget, 1);
    std::vector<SummaryPage> pages;
    std::size_t next = 0;
    // A view into entries, which outlive the loop; it survives a page break, so the entry goes on
    // at the next page.
    std::string_view rest; // of the entry being printed
    bool inEntry = false;
    while (inEntry || next < entries.size()) {
        SummaryPage& page = pages.emplace_back();
        int budget = budgetPerPage;
        int row = 0;
        // Each page's budget starts at 1 or more, so each page gets at least one line, and that
        // consumes text on every outer pass.
        while (budget >= 1 && (inEntry || next < entries.size())) {
            // Two rows down leaves a blank row before each entry. The first entry of a page sits
            // at row 2, and so does an entry continued from the page before.
            row += 2;
            if (!inEntry) {
                rest = entries[next++];
                inEntry = true;
            }
            // Every line consumes text, and every second line the budget.
            for (int lines = 1;; ++lines) {
                const Cut cut = cutLine(withoutLeadingBlanks(rest), width);
                page.lines.push_back({row, withoutTrailingBlanks(cut.line)});
                rest = cut.rest;
                if (rest.empty()) {
                    inEntry = false;
                    --budget;
                    break;
                }
                ++row;
                // Cost trace: a two-line entry costs one, paid when it ends. A three-line entry
                // costs one at its second line and one when it ends. With one unit left, a
                // three-line entry stops after its second line and resumes on the next page.
                if (lines % 2 == 0 && --budget < 1) break;
            }
        }
    }
    return pages;
}

} // namespace lawcrate
