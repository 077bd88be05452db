#include "document/page_breaks.h"

#include <algorithm>

namespace lawcrate {

namespace {

const PrintedParagraphFlags& flagsOf(const std::vector<PrintedParagraphFlags>& paragraphs,
                                     std::size_t p) {
    static const PrintedParagraphFlags none;
    return p < paragraphs.size() ? paragraphs[p] : none;
}

bool startsParagraph(const std::vector<PrintedLine>& lines, std::size_t k) {
    return k == 0 || lines[k].paragraph != lines[k - 1].paragraph;
}

// The end of the paragraph that starts at line k: the index of the line after its last.
std::size_t paragraphEnd(const std::vector<PrintedLine>& lines, std::size_t k) {
    std::size_t e = k + 1;
    while (e < lines.size() && lines[e].paragraph == lines[k].paragraph)
        ++e;
    return e;
}

// How many lines from first fit into height; always at least one.
std::size_t measuredEnd(const std::vector<PrintedLine>& lines, std::size_t first, double height) {
    const double top = lines[first].top;
    std::size_t end = first + 1;
    while (end < lines.size() && lines[end].top + lines[end].height - top <= height)
        ++end;
    return end;
}

// The measured end moved earlier: before a paragraph that starts a page, or
// to the start of a run of paragraphs kept with the next one that the end
// would split or part from the paragraph it keeps with. Paragraphs are looked
// at from the one after the page's first, so a page always keeps a line.
std::size_t endFollowingStyles(const std::vector<PrintedLine>& lines,
                               const std::vector<PrintedParagraphFlags>& paragraphs,
                               std::size_t first, std::size_t end) {
    std::size_t runStart = 0;
    bool inRun = false;
    for (std::size_t k = first + 1; k < lines.size() && k <= end; ++k) {
        if (!startsParagraph(lines, k)) continue;
        const PrintedParagraphFlags& flags = flagsOf(paragraphs, lines[k].paragraph);
        if (flags.pageBreakBefore && k < end) return k;
        if (flags.keepWithNext) {
            if (!inRun) runStart = k;
            inRun = true;
            if (end < paragraphEnd(lines, k)) return runStart;
            continue;
        }
        // The paragraph a run keeps with must begin on the run's page.
        if (inRun && k == end) return runStart;
        inRun = false;
    }
    return end;
}

} // namespace

std::vector<PrintedPage> BreakIntoPages(const std::vector<PrintedLine>& lines,
                                        const std::vector<PrintedParagraphFlags>& paragraphs,
                                        const PageBreakOptions& options) {
    std::vector<PrintedPage> pages;
    if (lines.empty()) return pages;

    std::size_t start = 0;
    double blankAtTop = 0;
    if (options.followStyles && options.leaveLetterheadSpace) {
        // The letterhead paragraphs at the start are left blank when a
        // paragraph of the letter itself follows them.
        std::size_t k = 0;
        double height = 0;
        while (k < lines.size() && lines[k].paragraph < kLetterheadParagraphsLooked &&
               flagsOf(paragraphs, lines[k].paragraph).letterhead) {
            height += lines[k].height;
            ++k;
        }
        if (k > 0 && k < lines.size() && lines[k].paragraph < kLetterheadParagraphsLooked) {
            start = k;
            blankAtTop = height;
        }
    }

    int offset = 0;
    while (start < lines.size()) {
        PrintedPage page;
        page.firstLine = start;
        const bool firstPage = pages.empty();
        page.blankAtTop = firstPage ? blankAtTop : 0;
        const double height = std::max(0.0, options.textHeight - page.blankAtTop);
        page.endLine = measuredEnd(lines, start, height);
        if (options.followStyles)
            page.endLine = endFollowingStyles(lines, paragraphs, start, page.endLine);
        page.endLine = std::clamp(page.endLine, start + 1, lines.size());

        const int n = static_cast<int>(pages.size()) + 1;
        bool restarts = false;
        for (std::size_t k = page.firstLine; k < page.endLine && !firstPage; ++k)
            if (startsParagraph(lines, k) &&
                flagsOf(paragraphs, lines[k].paragraph).restartPageNumbers)
                restarts = true;
        if (restarts) offset = n - 1;
        const int number = n - offset;
        page.number = firstPage || restarts || number <= 1 ? 0 : number;

        start = page.endLine;
        pages.push_back(page);
    }
    return pages;
}

} // namespace lawcrate
