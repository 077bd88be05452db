#pragma once
// Where the printed pages of a document break, worked out from its laid-out
// lines: as many lines as the text area holds, then the break moved earlier
// for paragraphs that start a page or keep with the next one, the space of a
// letterhead left blank on page 1, and the page numbers with their restarts.
// Plain numbers in, plain numbers out, so that every rule can be tested
// without a printer.

#include <cstddef>
#include <vector>

namespace lawcrate {

struct PrintedLine {
    std::size_t paragraph = 0; // index of its paragraph; lines come in text order
    double top = 0;            // from the top of the text
    double height = 0;
};

struct PrintedParagraphFlags {
    bool pageBreakBefore = false;
    bool keepWithNext = false;
    bool restartPageNumbers = false;
    bool letterhead = false;
};

struct PageBreakOptions {
    double textHeight = 0; // of a page's text area
    // Breaks follow the paragraphs' styles and the letterhead space is kept
    // only for a composed document; in the editor the user arranges the text.
    bool followStyles = true;
    bool leaveLetterheadSpace = false;
};

struct PrintedPage {
    std::size_t firstLine = 0, endLine = 0; // [firstLine, endLine) of the lines
    double blankAtTop = 0;                  // the letterhead's space on page 1
    int number = 0;                         // printed as "- n -"; 0 prints none
};

// At most this many paragraphs at the start are looked at for a letterhead.
inline constexpr std::size_t kLetterheadParagraphsLooked = 17;

// Every page holds at least one line, so a line taller than the text area
// gets a page of its own; no lines give no pages.
std::vector<PrintedPage> BreakIntoPages(const std::vector<PrintedLine>& lines,
                                        const std::vector<PrintedParagraphFlags>& paragraphs,
                                        const PageBreakOptions& options);

} // namespace lawcrate
