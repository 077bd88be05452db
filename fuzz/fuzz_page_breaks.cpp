// Page breaks over hostile line lists: heights of zero, of more than a page
// or negative, paragraphs of any flags, text areas of any height. The pages
// must follow each other without a gap or an overlap, each hold a line, and
// end with the last line; page 1 never carries a number.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "document/page_breaks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    lawcrate::PageBreakOptions options;
    options.textHeight = static_cast<double>(data[0]) - 16;
    options.followStyles = data[1] & 1;
    options.leaveLetterheadSpace = data[1] & 2;
    std::vector<lawcrate::PrintedLine> lines;
    std::vector<lawcrate::PrintedParagraphFlags> flags;
    std::size_t paragraph = 0;
    double top = 0;
    // Each byte is a line: whether it starts a paragraph, that paragraph's
    // flags and the line's height.
    for (std::size_t i = 2; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (lines.empty() || (b & 0x80)) {
            if (!lines.empty()) ++paragraph;
            flags.push_back({(b & 1) != 0, (b & 2) != 0, (b & 4) != 0, (b & 8) != 0});
        }
        const double height = static_cast<double>((b >> 4) & 7) * 7 - 7;
        lines.push_back({paragraph, top, height});
        top += height;
    }
    if (data[1] & 4) flags.resize(flags.size() / 2); // flags missing for later paragraphs

    const std::vector<lawcrate::PrintedPage> pages = BreakIntoPages(lines, flags, options);
    if (lines.empty()) return pages.empty() ? 0 : (std::abort(), 0);
    if (pages.empty() || pages.back().endLine != lines.size() || pages.front().number != 0)
        std::abort();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].endLine <= pages[i].firstLine) std::abort();
        if (i > 0 && pages[i].firstLine != pages[i - 1].endLine) std::abort();
        if (pages[i].number < 0) std::abort();
    }
    return 0;
}
