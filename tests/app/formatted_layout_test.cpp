// The formatted text pane's layout with a font of fixed widths (every
// character ten units wide, a line as high as its size in points): words
// wrap at the right margin, indents, centring, headings' room for their
// toggle, the button, and sections folded away under their headings.

#include <gtest/gtest.h>

#include <string>

#include "app/formatted_layout.h"

namespace lawcrate {
namespace {

class FixedMetrics : public FormattedMetrics {
  public:
    double width(const MarkupStyle&, std::string_view text) const override {
        return 10.0 * static_cast<double>(text.size());
    }
    double lineHeight(const MarkupStyle& style) const override { return style.points; }
    double unitsPerPoint() const override { return 1; }
};

// Each line as "y:text@x" for its segments, the button as "[button]".
std::string describe(const FormattedLayout& layout) {
    std::string out;
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        if (!out.empty()) out += " / ";
        out += std::to_string(static_cast<int>(layout.lines[l].y)) + ":";
        for (const FormattedSegment& s : layout.segments)
            if (s.line == l)
                out +=
                    (s.button ? "[button]" : s.text) + "@" + std::to_string(static_cast<int>(s.x));
    }
    return out;
}

FormattedLayout layOut(const char* markup, double width = 200) {
    FormattedPage page;
    page.width = width; // text from 10 to width - 10
    page.buttonWidth = 60;
    page.buttonHeight = 30;
    return LayOutFormatted(ParseMarkup(markup), page, FixedMetrics());
}

TEST(FormattedLayout, PlacesWordsInLinesForTheWidth) {
    const struct {
        const char* markup;
        const char* lines;
    } cases[] = {
        {"aaaa bbbb cccc dddd eeee", "5:aaaa bbbb cccc@10 / 19:dddd eeee@10"},
        {"short averyveryverylongwordhere", "5:short@10 / 19:averyveryverylongwordhere@10"},
        {"@I{20}@H{5}aaaa bbbb cccc dddd", "5:aaaa bbbb cccc@30 / 19:dddd@15"},
        {"one\n  two", "5:one@10 / 19:  two@10"},
        {"@Cab", "5:ab@90"},
        {"@Zhead@z", "5:head@20"},
        {"x@By@bz", "5:x@10y@20z@30"},
        {"Choose @Wnow", "5:Choose @10[button]@80now@140"},
        {"a\n\rb", "5:a@10 / 19: / 33:b@10"},
        {"@S{30}big\nsmall", "5:big@10 / 35:small@10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(layOut(c.markup)), c.lines) << c.markup;
    EXPECT_EQ(layOut("a\nb").height, 5 + 14 + 14 + 5);
    EXPECT_EQ(layOut("").lines.size(), 0u);
}

TEST(FormattedLayout, FoldedSectionsLeaveOutTheirLinesAndTheRestMovesUp) {
    const FormattedLayout full = layOut("@ZFirst@z\n@Mbody one\n\nbody two@m\n@ZSecond@z\nafter");
    ASSERT_EQ(full.headings, 2);
    EXPECT_EQ(describe(full),
              "5:First@20 / 19:body one@10 / 33: / 47:body two@10 / 61:Second@20 / 75:after@10");
    EXPECT_EQ(describe(FoldSections(full, {})), "5:First@20 / 19:Second@20 / 33:after@10");
    EXPECT_EQ(FoldSections(full, {}).height, full.height - 3 * 14);
    EXPECT_EQ(describe(FoldSections(full, {0})), describe(full));
    // A heading with no body folds nothing.
    EXPECT_EQ(describe(FoldSections(full, {0, 1})), describe(full));
}

} // namespace
} // namespace lawcrate
