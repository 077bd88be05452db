#pragma once
// A question template's screen layout read into the items a page is built
// from: labels, field places, line ends, "stay on this row" and "no label
// column". Answer references in the layout are resolved as it is read.

#include <string>
#include <vector>

namespace lawcrate {

class DocumentAnswers;
class Template;

struct LayoutItem {
    enum class Kind { Field, Label, LineEnd, StayOnRow, NoLabelColumn };
    Kind kind = Kind::Label;
    std::string text;   // a label's text, Windows-1252
    bool money = false; // a field place written "$@": its amount shows a dollar sign
};

struct ScreenLayout {
    std::vector<LayoutItem> items;
    // No "&" anywhere: the labels that start rows share one width.
    bool labelColumn = true;
    // The label that stands on a row of its own (a heading), as an index
    // into items, when the layout has exactly one; otherwise -1.
    int standaloneLabel = -1;
};

// Reads a layout: plain characters collect into a label; "@" places the
// page's next field ("$@" one with a dollar sign); "&" ends the label and
// switches the label column off; "^" keeps the next control on the row; "\n"
// (a backslash and n) ends a row; "%" and other backslashes are not shown.
// A reference without its closing "]" takes the rest of the layout.
ScreenLayout ParseScreenLayout(const std::string& layout, const Template& t,
                               DocumentAnswers& answers);

} // namespace lawcrate
