// Where printed pages break and which numbers they carry, over lines of
// equal height: every rule of the paragraph styles, the editor's plain
// breaks, the letterhead's space, and pages that must still move on when a
// rule cannot be kept.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/page_breaks.h"

namespace lawcrate {
namespace {

// A document described as paragraphs: each a number of lines and its flags
// ("B" break before, "K" keep with next, "R" restart numbers, "L" letterhead).
struct Paragraph {
    // The number of equal 10-unit lines in the paragraph, and its flag letters in any order.
    int lines;
    std::string flags;
};

std::vector<PrintedPage> pagesOf(const std::vector<Paragraph>& paragraphs, int linesPerPage,
                                 bool followStyles = true, bool letterhead = false) {
    std::vector<PrintedLine> lines;
    std::vector<PrintedParagraphFlags> flags;
    double top = 0;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        const std::string& f = paragraphs[p].flags;
        // The four tests follow the member order of PrintedParagraphFlags: break before, keep with
        // next, restart numbers, letterhead.
        flags.push_back({f.find('B') != std::string::npos, f.find('K') != std::string::npos,
                         f.find('R') != std::string::npos, f.find('L') != std::string::npos});
        for (int i = 0; i < paragraphs[p].lines; ++i, top += 10)
            lines.push_back({p, top, 10});
    }
    PageBreakOptions options;
    options.textHeight = linesPerPage * 10;
    options.followStyles = followStyles;
    options.leaveLetterheadSpace = letterhead;
    return BreakIntoPages(lines, flags, options);
}

// "first-end:number" for every page.
std::string describe(const std::vector<PrintedPage>& pages) {
    std::string out;
    for (const PrintedPage& p : pages) {
        if (!out.empty()) out += ' ';
        out += std::to_string(p.firstLine) + "-" + std::to_string(p.endLine) + ":" +
               std::to_string(p.number);
        if (p.blankAtTop > 0) out += "+" + std::to_string(static_cast<int>(p.blankAtTop));
    }
    return out;
}

TEST(PageBreaks, FollowTheParagraphStyles) {
    const struct {
        const char* what;
        std::vector<Paragraph> paragraphs;
        int linesPerPage;
        bool followStyles, letterhead;
        const char* pages;
    } cases[] = {
        {"two pages: no number on the first, 2 on the second",
         {{6, ""}, {6, ""}},
         10,
         true,
         false,
         "0-10:0 10-12:2"},
        {"a paragraph that breaks before starts a page",
         {{3, ""}, {2, "B"}, {2, ""}},
         10,
         true,
         false,
         "0-3:0 3-7:2"},
        {"the first paragraph of a page needs no break",
         {{2, "B"}, {2, ""}},
         10,
         true,
         false,
         "0-4:0"},
        {"a heading kept with its text moves to the next page",
         {{9, ""}, {1, "K"}, {4, ""}},
         10,
         true,
         false,
         "0-9:0 9-14:2"},
        {"a run of kept paragraphs moves whole when the end falls inside it",
         {{8, ""}, {1, "K"}, {1, "K"}, {3, ""}},
         10,
         true,
         false,
         "0-8:0 8-13:2"},
        {"a kept paragraph whose next one still starts on the page stays",
         {{7, ""}, {1, "K"}, {4, ""}},
         10,
         true,
         false,
         "0-10:0 10-12:2"},
        {"in the editor the styles do not move breaks",
         {{3, ""}, {2, "B"}, {4, ""}, {1, "K"}, {4, ""}},
         10,
         false,
         false,
         "0-10:0 10-14:2"},
        {"a restart on page 4: no number there, 2 on page 5",
         {{10, ""}, {10, ""}, {10, ""}, {10, "BR"}, {10, ""}},
         10,
         true,
         false,
         "0-10:0 10-20:2 20-30:3 30-40:0 40-50:2"},
        {"a restart on page 1 changes nothing",
         {{10, "R"}, {10, ""}},
         10,
         true,
         false,
         "0-10:0 10-20:2"},
        {"the letterhead's space is left blank and page 1 starts after it",
         {{1, "L"}, {2, "L"}, {8, ""}, {4, ""}},
         10,
         true,
         true,
         "3-10:0+30 10-15:2"},
        {"without the preference the letterhead prints",
         {{1, "L"}, {2, "L"}, {8, ""}},
         10,
         true,
         false,
         "0-10:0 10-11:2"},
        {"a document of letterhead only prints it", {{1, "L"}, {2, "L"}}, 10, true, true, "0-3:0"},
        {"a run longer than a page still moves on",
         {{2, ""}, {6, "K"}, {6, "K"}, {2, ""}},
         5,
         true,
         false,
         "0-2:0 2-7:2 7-8:3 8-13:4 13-16:5"},
        {"a text area too small for a line still gives every line a page",
         {{3, ""}},
         0,
         true,
         false,
         "0-1:0 1-2:2 2-3:3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(pagesOf(c.paragraphs, c.linesPerPage, c.followStyles, c.letterhead)),
                  c.pages)
            << c.what;
}

TEST(PageBreaks, NoLinesGiveNoPages) {
    // With no lines, no flags and default options, there is nothing to place, so no page is made.
    EXPECT_TRUE(BreakIntoPages({}, {}, {}).empty());
}

} // namespace
} // namespace lawcrate
