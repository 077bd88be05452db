#pragma once
// How the interview window arranges a page: the screen layout's items turned
// into rows of labels and entry controls, the kind of control each field
// gets, and which labels share the label column. The window measures and
// places; everything it places is decided here.

#include <cstddef>
#include <string>
#include <vector>

#include "interview/screen_layout.h"

namespace lawcrate {

class CcsiField;
class Template;

enum class EntryControlType {
    None, // not shown: the page holds more controls of its type than fit
    TextBox,
    MultiLineBox,
    MaskedBox,
    DateBox,
    NumberBox,
    PickListFree, // a pick list that also takes other texts
    PickListOnly,
    AddressList,
    RadioButton,
    CheckBox,     // the one check box of a page
    CheckListBox, // the check boxes of a page that has several
};

// The most controls of a type one page shows.
std::size_t ControlPoolSize(EntryControlType type);

// The control of a field, given the one placed before it on the page (a
// field that repeats the previous control's type takes it).
EntryControlType ControlTypeFor(const CcsiField& field, EntryControlType previous);

struct PageCell {
    enum class Kind { Label, Control, CheckList };
    Kind kind = Kind::Label;
    // A label's text; the text of a check box or an option.
    std::string text;
    // The page control (index into the page's fields) of a Control cell.
    std::size_t control = 0;
    // A check-list box: its items' controls and texts.
    std::vector<std::size_t> items;
    std::vector<std::string> itemTexts;
    // A label at the start of a row that shares the page's common width.
    bool inLabelColumn = false;
    // Characters of space before the cell (a label written "~...").
    std::size_t indent = 0;
};

struct PageRow {
    std::vector<PageCell> cells;
    std::size_t emptyRowsBefore = 0;
};

struct PageArrangement {
    std::vector<PageRow> rows;
    std::vector<EntryControlType> controlTypes; // per field of the page
    std::vector<bool> money;                    // per field: the amount shows a dollar sign
    // Controls the page could not show (their pool was full), with the kind
    // of control each needed.
    std::vector<std::size_t> leftOff;
    std::vector<EntryControlType> leftOffTypes;
};

// Arranges a page from its parsed layout and its fields. Field places beyond
// the page's fields are ignored; fields the layout never places get a row
// of their own at the end, so that every answer can be given.
PageArrangement ArrangePage(const ScreenLayout& layout,
                            const std::vector<const CcsiField*>& fields);

} // namespace lawcrate
