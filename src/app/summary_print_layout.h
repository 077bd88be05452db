#pragma once
// The printed summary laid out as lines on pages, before anything is drawn:
// each entry starts after a blank line and is wrapped at blanks to a width in
// characters; a page takes entries until its budget is spent. An entry that
// does not fit goes on at the top of the next page.

#include <span>
#include <string>
#include <vector>

namespace lawcrate {

// How much a page holds: characters a line, and a budget of entries (an entry
// of one line costs one, a wrapped entry one more for every two lines).
struct SummaryPageShape {
    int width = 0;
    int budget = 0;
};

// The shape of a printable area and a body font, all in hundredths of an inch.
SummaryPageShape SummaryPageShapeFor(int printableWidth, int printableHeight, int lineHeight,
                                     int charWidth);

struct SummaryLine {
    int row = 0; // in line heights below the top of the body
    std::string text;

    bool operator==(const SummaryLine&) const = default;
};

struct SummaryPage {
    std::vector<SummaryLine> lines;
};

// Every page holds at least one line, so the layout always ends. Line breaks
// ("\r\n" or "\n") inside an entry start a new line; a word longer than the
// width is cut at the width; leading blanks of a line are not printed.
std::vector<SummaryPage> LayOutSummary(std::span<const std::string> entries,
                                       SummaryPageShape shape);

} // namespace lawcrate
