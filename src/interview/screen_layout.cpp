/*
 * Turns a layout string into a flat list of items in one left-to-right pass. Plain characters
 * gather in a pending label, and every control character first flushes that label, so a label
 * always comes before the item that ends it. The parser tracks whether the current row has placed
 * a field, so that a label closed by a line end on a row with no field can be remembered as a
 * heading.
 */
#include "interview/screen_layout.h"

#include "interview/question_text.h"

namespace lawcrate {

namespace {

std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    // An all-blank string returns empty here rather than taking a substring from npos.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

} // namespace

ScreenLayout ParseScreenLayout(const std::string& text, const Template& t,
                               DocumentAnswers& answers) {
    const std::string layout = trimmed(text);
    ScreenLayout out;
    std::string pending;
    bool rowHasField = false;
    bool moneyNext = false;
    int standalone = -1, standaloneCount = 0;
    auto flushLabel = [&] {
        const std::string label = trimmed(pending);
        pending.clear();
        // Blank labels are dropped, and false tells the line-end branch that no label was added.
        if (label.empty()) return false;
        out.items.push_back({LayoutItem::Kind::Label, label, false});
        return true;
    };
    for (std::size_t i = 0; i < layout.size();) {
        const char c = layout[i];
        if (c == '$' && i + 1 < layout.size() && layout[i + 1] == '@') {
            moneyNext = true;
            // Only the dollar sign is consumed here; the '@' is read on the next pass and picks up
            // the money flag. A '$' not followed by '@' stays in the label as a plain character.
            ++i;
        } else if (c == '%') {
            ++i;
        } else if (c == '@') {
            flushLabel();
            out.items.push_back({LayoutItem::Kind::Field, {}, moneyNext});
            moneyNext = false;
            rowHasField = true;
            ++i;
        } else if (c == '&') {
            flushLabel();
            out.items.push_back({LayoutItem::Kind::NoLabelColumn, {}, false});
            out.labelColumn = false;
            ++i;
        } else if (c == '^') {
            flushLabel();
            out.items.push_back({LayoutItem::Kind::StayOnRow, {}, false});
            ++i;
        } else if (c == '\\') {
            if (i + 1 < layout.size() && layout[i + 1] == 'n') {
                if (flushLabel() && !rowHasField) {
                    // The label just flushed is the last item. For example, for "Name: @\n"
                    // followed by "Details\n", the items are Label, Field, LineEnd, Label,
                    // LineEnd, and the second label, at index 3, is counted.
                    standalone = static_cast<int>(out.items.size()) - 1;
                    ++standaloneCount;
                }
                out.items.push_back({LayoutItem::Kind::LineEnd, {}, false});
                rowHasField = false;
                i += 2;
            } else {
                ++i;
            }
        } else if (c == '[') {
            // This branch does not advance i; the resolver is handed i and must leave it past the
            // reference.
            pending += ResolveAnswerReference(layout, i, false, t, answers);
        } else {
            pending += c;
            ++i;
        }
    }
    flushLabel();
    // Two or more rows without a field give no heading, and a label after the last line end is
    // never counted.
    out.standaloneLabel = standaloneCount == 1 ? standalone : -1;
    return out;
}

} // namespace lawcrate
