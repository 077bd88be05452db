// The interview window's page: its rows of labels and entry controls, built
// from the page model's arrangement, and the text each control holds.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "app/number_entry.h"
#include "app/page_model.h"
#include "template/template_file.h"
#include "ui/cp1252_text.h"
#include "ui/entry_controls.h"
#include "ui/interview_window.h"

namespace lawcrate {

namespace {

// A text shown on a check box or an option: "&" is a character, not a mnemonic.
QString buttonText(const std::string& s) {
    // Each & is doubled so that Qt shows it and takes no mnemonic from it: "Smith & Jones" is set
    // as "Smith && Jones".
    return fromCp1252(s).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// page_ is overwritten here, so pageShown calls clearPage first. widgets_ is sized to the model's
// controls so that it is indexed by control number; controls that get no widget stay null.
void InterviewWindow::buildRows(const PageModel& model) {
    page_ = new QWidget(rowsHost_);
    rowsLayout_->addWidget(page_);
    auto* rows = new QVBoxLayout(page_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    widgets_.assign(model.pageControls().size(), nullptr);
    const PageArrangement& a = model.arrangement();

    // The label column is as wide as the widest label marked for it, so the controls after those
    // labels line up.
    int column = 0;
    for (const PageRow& row : a.rows)
        for (const PageCell& cell : row.cells)
            if (cell.kind == PageCell::Kind::Label && cell.inLabelColumn)
                column = std::max(column, fontMetrics().horizontalAdvance(fromCp1252(cell.text)));
    // Empty rows are spaced at this height: with a 16-pixel font, two empty rows before a row
    // leave 2 × 23 = 46 pixels.
    const int rowHeight = fontMetrics().height() + 7;

    for (const PageRow& row : a.rows) {
        if (row.emptyRowsBefore) rows->addSpacing(int(row.emptyRowsBefore) * rowHeight);
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        // A label becomes the buddy of the next control made on its row, so its mnemonic moves the
        // focus there. When a control makes no widget, the label waits for the next one.
        QLabel* pendingLabel = nullptr;
        for (const PageCell& cell : row.cells) {
            // Indents are counted in average character widths.
            if (cell.indent) line->addSpacing(int(cell.indent) * fontMetrics().averageCharWidth());
            if (cell.kind == PageCell::Kind::Label) {
                auto* label = new QLabel(fromCp1252(cell.text));
                label->setTextFormat(Qt::PlainText);
                // 10 pixels of gap between the label column and the control.
                if (cell.inLabelColumn) label->setFixedWidth(column + 10);
                line->addWidget(label);
                pendingLabel = label;
                continue;
            }
            QWidget* w = makeControl(model, cell.control, cell);
            if (!w) continue;
            if (pendingLabel) {
                pendingLabel->setBuddy(w);
                pendingLabel = nullptr;
            }
            // Only a multi-line box gets a stretch factor, so it takes the spare width of its row.
            line->addWidget(w, qobject_cast<QPlainTextEdit*>(w) ? 1 : 0);
        }
        // A multi-line box takes the row's width; other rows keep to the left.
        bool expands = false;
        for (int k = 0; k < line->count(); ++k)
            expands |= qobject_cast<QPlainTextEdit*>(line->itemAt(k)->widget()) != nullptr;
        if (!expands) line->addStretch(1);
        rows->addLayout(line);
    }
}

// Makes the widget for one control, records it in widgets_ at its index and appends it to
// tabOrder_. The keyboard order is therefore the order of creation. It returns null for type None,
// which leaves the control out of the page.
QWidget* InterviewWindow::makeControl(const PageModel& model, std::size_t index,
                                      const PageCell& cell) {
    const PageArrangement& a = model.arrangement();
    // One list widget serves every item of the cell: each item's control maps to it in widgets_.
    // checkListItems_ maps list rows back to control numbers, row k to cell.items[k].
    if (cell.kind == PageCell::Kind::CheckList) {
        checkList_ = new QListWidget;
        checkList_->setAccessibleName(QStringLiteral("Choices"));
        for (std::size_t k = 0; k < cell.items.size(); ++k) {
            const std::size_t control = cell.items[k];
            auto* item = new QListWidgetItem(fromCp1252(cell.itemTexts[k]), checkList_);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(model.pageControls()[control].checked ? Qt::Checked
                                                                      : Qt::Unchecked);
            checkListItems_.push_back(control);
            widgets_[control] = checkList_;
        }
        // Tall enough to show every item without scrolling: five items at a 16-pixel font give 5 ×
        // 21 + 6 = 111 pixels.
        const int itemHeight = fontMetrics().height() + 5;
        checkList_->setFixedHeight(int(cell.items.size()) * itemHeight + 6);
        checkList_->setMinimumWidth(checkList_->sizeHintForColumn(0) + 50);
        // Row 0 is made current so that the first item's hint is the one shown.
        checkList_->setCurrentRow(0);
        // A check change is stored at once through toggled. The bounds check skips rows with no
        // control of their own.
        connect(checkList_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
            const int row = checkList_->row(item);
            if (row >= 0 && std::size_t(row) < checkListItems_.size())
                toggled(checkListItems_[row], item->checkState() == Qt::Checked);
        });
        connect(checkList_, &QListWidget::currentRowChanged, this, [this](int row) {
            if (row >= 0 && std::size_t(row) < checkListItems_.size())
                showHint(checkListItems_[row]);
        });
        // The check list returns here, before the shared code below, so it gets its event filter
        // here and no accessible name or object name from the field.
        checkList_->installEventFilter(this);
        tabOrder_.push_back(checkList_);
        return checkList_;
    }

    const PageControl& c = model.pageControls()[index];
    const QString name = fromCp1252(ControlName(c));
    const int averageChar = fontMetrics().averageCharWidth();
    const auto* entry = dynamic_cast<const CcsiEntryField*>(c.field);
    // The width in characters comes from the entry field, capped at 25. A field with no width, or
    // no entry field, also takes 25: a width of 10 gives 10, and a width of 40 gives 25.
    const int chars = std::min<int>(entry && entry->width ? entry->width : 25, 25);
    QWidget* w = nullptr;
    switch (a.controlTypes[index]) {
    case EntryControlType::None:
        return nullptr;
    case EntryControlType::RadioButton: {
        auto* radio = new QRadioButton(buttonText(cell.text));
        radio->setChecked(c.checked);
        // One exclusive group holds all the options of a page. It is parented to page_ so it goes
        // with the page, and clearPage resets the pointer.
        if (!options_) {
            options_ = new QButtonGroup(page_);
            options_->setExclusive(true);
        }
        options_->addButton(radio);
        // A click on an option always reports it as chosen. The options it unchecks are not
        // reported here.
        connect(radio, &QRadioButton::clicked, this, [this, index] { toggled(index, true); });
        w = radio;
        break;
    }
    case EntryControlType::CheckBox:
    case EntryControlType::CheckListBox: {
        auto* box = new QCheckBox(buttonText(cell.text));
        box->setChecked(c.checked);
        connect(box, &QCheckBox::clicked, this, [this, index](bool on) { toggled(index, on); });
        w = box;
        break;
    }
    case EntryControlType::MultiLineBox: {
        auto* box = new QPlainTextEdit;
        box->setTabChangesFocus(true);
        box->setPlainText(fromCp1252(c.text));
        box->setFixedHeight(fontMetrics().height() * 4 + 10);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(box, &QPlainTextEdit::textChanged, this, [this, index] {
            // While the page is being built, text changes are not sent to the model.
            if (!building_) typedInto(index);
        });
        w = box;
        break;
    }
    case EntryControlType::PickListFree:
    case EntryControlType::PickListOnly: {
        const bool listOnly = a.controlTypes[index] == EntryControlType::PickListOnly;
        // The pick list is looked up by the entry field's decimalsOrList. With no entry field or
        // no such list, the box is empty.
        const CStringList* list =
            entry ? model.tmpl().info().pickLists.FindPickList(entry->decimalsOrList) : nullptr;
        auto* box = new PickListBox(list ? list->entries : std::vector<std::string>{}, listOnly);
        box->setMaxVisibleItems(12);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(chars + 3);
        // The list opens as wide as its longest entry.
        box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 30);
        // findText gives -1 when the stored answer is not in the list, which leaves a list-only
        // box with nothing selected.
        const int at = box->findText(fromCp1252(c.text));
        if (listOnly)
            box->setCurrentIndex(at);
        else
            box->setEditText(fromCp1252(c.text));
        // A list-only box stores its choice when the selection changes. A box that takes any text
        // has its edit line filtered instead; indexOfWidget climbs from the edit line to the box
        // to find the control.
        if (listOnly)
            connect(box, &QComboBox::currentIndexChanged, this, [this, index] {
                if (!building_) leaveControl(index);
            });
        else if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
        w = box;
        break;
    }
    case EntryControlType::DateBox: {
        auto* box = new DateLineEdit;
        box->setText(fromCp1252(c.text));
        // Room for at least 18 characters plus 3, and 29 pixels more. A 10-character field with a
        // 7-pixel average character is (18 + 3) × 7 + 29 = 176 pixels wide.
        box->setFixedWidth((std::max(chars, 18) + 3) * averageChar + 5 + 24);
        connect(box, &DateLineEdit::datePicked, this, [this, index] { leaveControl(index); });
        w = box;
        break;
    }
    case EntryControlType::NumberBox: {
        // A control without an entry field gets 2 decimals.
        auto* box = new NumberLineEdit(NumberBoxRulesFor(c.kind, entry ? entry->decimalsOrList : 2,
                                                         model.showsDollarSign(index)),
                                       notifier_);
        box->setText(fromCp1252(c.text));
        box->prepareForReading(); // the answer with its decimals and sign
        box->setFixedWidth((chars + 3) * averageChar + 24);
        connect(box, &NumberLineEdit::calculated, this, [this, index] { leaveControl(index); });
        w = box;
        break;
    }
    case EntryControlType::MaskedBox: {
        auto* box = new MaskedLineEdit(c.kind);
        box->setText(fromCp1252(c.text));
        box->setFixedWidth(box->fittingWidth());
        // textEdited fires only for typing, not for setText, so writing an answer back into the
        // box does not send it to the model again.
        connect(box, &MaskedLineEdit::textEdited, this, [this, index] { typedInto(index); });
        w = box;
        break;
    }
    case EntryControlType::TextBox:
    case EntryControlType::AddressList: {
        auto* box = new QLineEdit;
        // The box takes no more characters than the field's longest answer.
        if (c.field) box->setMaxLength(int(MaxAnswerLength(*c.field)));
        box->setText(fromCp1252(c.text));
        box->setFixedWidth((chars + 3) * averageChar);
        connect(box, &QLineEdit::textEdited, this, [this, index] { typedInto(index); });
        w = box;
        break;
    }
    }
    w->setAccessibleName(name);
    // The object name is "field-" followed by the field's token with its spaces trimmed.
    w->setObjectName(QStringLiteral("field-") + fromCp1252(tokenText(c.field->token())).trimmed());
    // The window filters every control, for hints on focus, storing on leaving, Enter, Escape and
    // auto-correct.
    w->installEventFilter(this);
    widgets_[index] = w;
    tabOrder_.push_back(w);
    return w;
}

// Returns the text as the model takes it. For a masked box this is only the characters at the
// placeholders. MaskedLineEdit is tested before QLineEdit because it is one. Buttons and the check
// list give an empty text.
QString InterviewWindow::widgetText(std::size_t index) const {
    QWidget* w = controlWidget(index);
    if (auto* masked = qobject_cast<MaskedLineEdit*>(w)) return masked->value();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(w)) return box->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    return {};
}

// Writes only when the text differs, so writing back an unchanged answer does not reset the caret
// or the selection. A list-only box and buttons are left as they are.
void InterviewWindow::setWidgetText(std::size_t index, const QString& text) {
    QWidget* w = controlWidget(index);
    if (auto* masked = qobject_cast<MaskedLineEdit*>(w)) {
        if (masked->value() != text) masked->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (edit->text() != text) edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) {
        if (combo->currentText() != text) combo->setEditText(text);
    }
}

// The user typed into a text box: the document follows at once.

} // namespace lawcrate
