/*
 * Turns a parsed screen layout and a page's fields into a PageArrangement: rows of label, control
 * and check-list cells, each field's control type and money flag, and the fields whose control
 * pool was full. ArrangePage runs a one-use Arranger that walks the layout items in order and
 * takes fields one after another through next_. A check box or option waits in pending_ until the
 * next label gives it its text. On a page with more than one check box, they all go into a single
 * check-list cell, whose items take their texts from the labels that follow. Row breaks, indents
 * and empty-row counts are held as state until the next cell is placed.
 */
#include "app/page_layout.h"

#include <map>
#include <optional>

#include "template/fields.h"

namespace lawcrate {

namespace {

// Address property that makes ControlTypeFor give a field the address-book list.
constexpr std::uint16_t kDisplayName = 0x3001;

class Arranger {
  public:
    // controlTypes starts as None, so a left-off field stays None. Two or more check boxes set
    // checkList_, and they then share one check-list box.
    Arranger(const ScreenLayout& layout, const std::vector<const CcsiField*>& fields)
        : layout_(layout), fields_(fields) {
        out_.controlTypes.assign(fields.size(), EntryControlType::None);
        out_.money.assign(fields.size(), false);
        std::size_t checkBoxes = 0;
        for (const CcsiField* f : fields)
            if (f->fieldKind() == FieldKind::CheckBox) ++checkBoxes;
        checkList_ = checkBoxes > 1;
        labelColumn_ = layout.labelColumn;
    }

    PageArrangement arrange() {
        // The index k is kept so that a label can be matched against layout_.standaloneLabel.
        for (std::size_t k = 0; k < layout_.items.size(); ++k) {
            const LayoutItem& item = layout_.items[k];
            switch (item.kind) {
            case LayoutItem::Kind::Field:
                // Field places past the last field are dropped without advancing next_.
                if (next_ < fields_.size()) field(next_++, item.money);
                break;
            case LayoutItem::Kind::Label:
                label(item.text, static_cast<int>(k) == layout_.standaloneLabel);
                break;
            case LayoutItem::Kind::LineEnd:
                // A LineEnd at the start of a row counts an empty row. For example, a cell
                // followed by three LineEnds gives the next row emptyRowsBefore 2.
                if (rowStart_) ++emptyRows_;
                rowStart_ = true;
                break;
            case LayoutItem::Kind::StayOnRow:
                rowStart_ = false;
                break;
            case LayoutItem::Kind::NoLabelColumn:
                labelColumn_ = false;
                break;
            }
        }
        // A check box or option waiting for a label that never came is placed without text before
        // the leftover fields.
        placePendingWithoutText();
        // Fields the layout never places still get a row each.
        while (next_ < fields_.size()) {
            rowStart_ = true;
            field(next_++, false);
            placePendingWithoutText();
        }
        keepColumnOnlyForSeveralLabels();
        return std::move(out_);
    }

  private:
    // The pending control is flushed first, so a check box followed directly by another field
    // keeps its place. previous_ is updated even when the field is left off.
    void field(std::size_t index, bool money) {
        placePendingWithoutText();
        const CcsiField& f = *fields_[index];
        EntryControlType type = ControlTypeFor(f, previous_);
        previous_ = type;
        out_.money[index] = money || (f.flags & CcsiField::Money);
        if (type == EntryControlType::CheckBox && checkList_) {
            addToCheckList(index);
            return;
        }
        // When the pool is full, the field is recorded in leftOff with the type it needed, and its
        // controlTypes entry stays None.
        if (!takeFromPool(type)) {
            out_.leftOff.push_back(index);
            out_.leftOffTypes.push_back(type);
            return;
        }
        out_.controlTypes[index] = type;
        if (type == EntryControlType::CheckBox || type == EntryControlType::RadioButton) {
            pending_ = index; // placed with the label that follows it
            return;
        }
        PageCell cell;
        cell.kind = PageCell::Kind::Control;
        cell.control = index;
        place(std::move(cell));
    }

    // The first item creates the cell and uses the single CheckListBox pool slot. The cell is
    // remembered by row and cell index, since later push_backs on out_.rows can move the rows.
    void addToCheckList(std::size_t index) {
        if (!checkListCell_) {
            if (!takeFromPool(EntryControlType::CheckListBox)) {
                out_.leftOff.push_back(index);
                out_.leftOffTypes.push_back(EntryControlType::CheckListBox);
                return;
            }
            PageCell cell;
            cell.kind = PageCell::Kind::CheckList;
            place(std::move(cell));
            checkListCell_ = {out_.rows.size() - 1, out_.rows.back().cells.size() - 1};
        }
        out_.controlTypes[index] = EntryControlType::CheckListBox;
        PageCell& list = out_.rows[checkListCell_->first].cells[checkListCell_->second];
        list.items.push_back(index);
        list.itemTexts.emplace_back();
        // The next label becomes this item's text instead of a cell of its own.
        pendingItem_ = true;
    }

    // A label is used in this order: as the text of a pending check box or option, then as the
    // text of a pending check-list item, then as an indent, and otherwise as a label cell.
    void label(const std::string& text, bool standalone) {
        if (pending_) {
            PageCell cell;
            cell.kind = PageCell::Kind::Control;
            cell.control = *pending_;
            cell.text = text;
            pending_.reset();
            place(std::move(cell));
            return;
        }
        if (pendingItem_) {
            out_.rows[checkListCell_->first].cells[checkListCell_->second].itemTexts.back() = text;
            pendingItem_ = false;
            return;
        }
        // "~..." is space, not text: its length indents what follows on the row.
        if (!text.empty() && text[0] == '~') {
            // For example, "~~~~" sets an indent of 4, which the next placed cell takes before it
            // is reset.
            indent_ = text.size();
            return;
        }
        PageCell cell;
        cell.kind = PageCell::Kind::Label;
        cell.text = text;
        // Only a label that opens a row, is not the layout's standalone label and comes before any
        // NoLabelColumn item joins the column.
        cell.inLabelColumn = labelColumn_ && !standalone && startsRow();
        place(std::move(cell));
    }

    // pendingItem_ is cleared here too, so a label after a field never becomes an earlier
    // check-list item's text.
    void placePendingWithoutText() {
        pendingItem_ = false;
        if (!pending_) return;
        PageCell cell;
        cell.kind = PageCell::Kind::Control;
        cell.control = *pending_;
        pending_.reset();
        place(std::move(cell));
    }

    // The very first cell opens a row even without a LineEnd.
    bool startsRow() const { return out_.rows.empty() || rowStart_; }

    // Opening a row hands it the empty rows counted so far and the current indent, then resets
    // both.
    void place(PageCell cell) {
        if (startsRow()) {
            PageRow row;
            row.emptyRowsBefore = emptyRows_;
            out_.rows.push_back(std::move(row));
            emptyRows_ = 0;
            rowStart_ = false;
        }
        cell.indent = indent_;
        indent_ = 0;
        out_.rows.back().cells.push_back(std::move(cell));
    }

    // used_ starts each type at 0. With TextBox's pool of 9, the tenth text box is refused.
    bool takeFromPool(EntryControlType type) {
        std::size_t& used = used_[type];
        if (used >= ControlPoolSize(type)) return false;
        ++used;
        return true;
    }

    // A page with a single label has no column to line up.
    void keepColumnOnlyForSeveralLabels() {
        std::size_t labels = 0;
        for (const PageRow& row : out_.rows)
            for (const PageCell& cell : row.cells)
                if (cell.kind == PageCell::Kind::Label) ++labels;
        // With two or more labels the column stays as set; with zero or one, every cell's flag is
        // cleared.
        if (labels > 1) return;
        for (PageRow& row : out_.rows)
            for (PageCell& cell : row.cells)
                cell.inLabelColumn = false;
    }

    const ScreenLayout& layout_;
    const std::vector<const CcsiField*>& fields_;
    PageArrangement out_;
    std::map<EntryControlType, std::size_t> used_;
    std::size_t next_ = 0;
    EntryControlType previous_ = EntryControlType::None;
    std::optional<std::size_t> pending_;
    std::optional<std::pair<std::size_t, std::size_t>> checkListCell_;
    bool pendingItem_ = false;
    bool checkList_ = false;
    bool labelColumn_ = true;
    bool rowStart_ = false;
    std::size_t emptyRows_ = 0;
    std::size_t indent_ = 0;
};

} // namespace

std::size_t ControlPoolSize(EntryControlType type) {
    switch (type) {
    case EntryControlType::None:
        return 0;
    case EntryControlType::TextBox:
        return 9;
    case EntryControlType::MaskedBox:
        return 7;
    case EntryControlType::DateBox:
        return 6;
    case EntryControlType::NumberBox:
        return 12;
    case EntryControlType::PickListFree:
    case EntryControlType::PickListOnly:
    case EntryControlType::AddressList:
        return 6;
    case EntryControlType::RadioButton:
        return 8;
    case EntryControlType::MultiLineBox:
    case EntryControlType::CheckBox:
    case EntryControlType::CheckListBox:
        return 1;
    }
    return 0;
}

// Kinds with a fixed control return early. Only the remaining kinds are checked for the MultiLine
// flag and the display-name address property.
EntryControlType ControlTypeFor(const CcsiField& field, EntryControlType previous) {
    switch (field.fieldKind()) {
    case FieldKind::Date:
        return EntryControlType::DateBox;
    case FieldKind::Number:
    case FieldKind::Percentage:
        return EntryControlType::NumberBox;
    case FieldKind::Telephone:
    case FieldKind::SocialSecurity:
    case FieldKind::NineDigit:
        return EntryControlType::MaskedBox;
    case FieldKind::PickList:
        return field.flags & CcsiField::ListOnly ? EntryControlType::PickListOnly
                                                 : EntryControlType::PickListFree;
    case FieldKind::CheckBox:
        return EntryControlType::CheckBox;
    case FieldKind::Choice:
        return EntryControlType::RadioButton;
    case FieldKind::TextLikePrevious:
        // The first field of a page has nothing to repeat.
        // A check box or an option holds no text: a text box then too.
        switch (previous) {
        case EntryControlType::None:
        case EntryControlType::CheckBox:
        case EntryControlType::CheckListBox:
        case EntryControlType::RadioButton:
            return EntryControlType::TextBox;
        default:
            return previous;
        }
    default:
        break;
    }
    if (field.flags & CcsiField::MultiLine) return EntryControlType::MultiLineBox;
    // The name of an address opens the address book's list.
    if (auto* pi = dynamic_cast<const CcsiPiEntryField*>(&field);
        pi && pi->addressProperty == kDisplayName)
        return EntryControlType::AddressList;
    return EntryControlType::TextBox;
}

// The Arranger keeps references to layout and fields, which stay valid because it lives only for
// this call.
PageArrangement ArrangePage(const ScreenLayout& layout,
                            const std::vector<const CcsiField*>& fields) {
    return Arranger(layout, fields).arrange();
}

} // namespace lawcrate
