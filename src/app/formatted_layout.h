#pragma once
// The formatted text pane's layout: the runs of the markup (formatted_text)
// placed in lines for a width, word by word, with indents, centring, the
// headings' room for their toggle, and the button; then the lines a reader
// sees when some headings' sections are folded away. Fonts are measured
// through FormattedMetrics, so the layout is the same for a screen, a
// printer and a test.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/formatted_text.h"

namespace lawcrate {

class FormattedMetrics {
  public:
    virtual ~FormattedMetrics() = default;
    // Width and line height of text in a style, in the device's units.
    virtual double width(const MarkupStyle& style, std::string_view text) const = 0;
    virtual double lineHeight(const MarkupStyle& style) const = 0;
    // Device units in a point: pixels per inch / 72 on a screen.
    virtual double unitsPerPoint() const = 0;
};

struct FormattedSegment {
    MarkupStyle style;
    std::string text; // Windows-1252; empty for the button
    bool button = false;
    double x = 0, width = 0;
    std::size_t line = 0;
    int heading = -1; // the heading it is (Heading) or it belongs to (Body); -1 none
};

struct FormattedLine {
    double y = 0, height = 0;
    int bodyOf = -1; // the heading whose folded section hides the line; -1 none
};

struct FormattedLayout {
    std::vector<FormattedSegment> segments;
    std::vector<FormattedLine> lines;
    int headings = 0;
    double height = 0; // of the whole text, margins included
};

struct FormattedPage {
    double width = 0;
    bool printer = false; // a printer's margins are wider
    double buttonWidth = 0, buttonHeight = 0;
};

FormattedLayout LayOutFormatted(const std::vector<MarkupItem>& items, const FormattedPage& page,
                                const FormattedMetrics& metrics);

// The layout as shown with only the headings in expanded open: lines whose
// every segment is the body of a folded heading are left out, and the lines
// after them move up.
FormattedLayout FoldSections(const FormattedLayout& layout, const std::set<int>& expanded);

} // namespace lawcrate
