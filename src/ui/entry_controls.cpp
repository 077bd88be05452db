/*
 * Implements the interview's input boxes as Qt widgets that hand their rules to helpers and show
 * the results. MaskedLineEdit sends every key, paste, cut, undo and click through engine_ and only
 * ever displays engine_.display(). PickListBox completes typed text against its entries when it is
 * editable, and jumps by type-ahead when it is list-only. DateLineEdit and NumberLineEdit each
 * open a pop-up, a calendar or a calculator, which is built the first time it is needed. Text
 * passes between QString and the helpers' single-byte strings through toCp1252 and fromCp1252.
 */
#include "ui/entry_controls.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "app/input_rules.h"
#include "platform/encoding.h"
#include "ui/calculator_popup.h"
#include "ui/cp1252_text.h"
#include "values/date.h"

namespace lawcrate {

namespace {

// Only SocialSecurity and NineDigit get mask types of their own; every other kind shares one.
int maskTypeOf(FieldKind kind) {
    switch (kind) {
    case FieldKind::SocialSecurity:
        return 7;
    case FieldKind::NineDigit:
        return 12;
    default:
        return 5;
    }
}

// Places a pop-up under the box, or above it where the screen ends.
void placeBelow(QWidget* popup, const QWidget* box) {
    // adjustSize runs first so that the checks below use the pop-up's real size.
    popup->adjustSize();
    QPoint at = box->mapToGlobal(QPoint(0, box->height()));
    if (const QScreen* screen = box->screen()) {
        const QRect area = screen->availableGeometry();
        // If the pop-up would go past the bottom of the screen, it opens above the box instead.
        if (at.y() + popup->height() > area.bottom())
            at.setY(box->mapToGlobal(QPoint(0, 0)).y() - popup->height());
        // The pop-up is kept on screen horizontally, and one wider than the screen starts at its
        // left edge; the max keeps the clamp's bounds in order.
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
    }
    popup->move(at);
}

} // namespace

// --- Masked box ---

MaskedLineEdit::MaskedLineEdit(FieldKind kind, QWidget* parent) : QLineEdit(parent) {
    // Every blank of the mask as wide as a digit, so the user sees where to type.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The box starts out showing the engine's empty mask.
    engine_.setMaskType(maskTypeOf(kind));
    QLineEdit::setText(fromCp1252(engine_.display()));
}

QString MaskedLineEdit::value() const {
    return fromCp1252(engine_.value(true));
}

void MaskedLineEdit::setText(const QString& text) {
    // forgetUndo ensures a fill made by the program cannot be undone back to the earlier text.
    engine_.setValue(toCp1252(text));
    engine_.forgetUndo();
    QLineEdit::setText(fromCp1252(engine_.display()));
}

int MaskedLineEdit::fittingWidth() const {
    // The width covers the mask's length plus two digits, the frame on both sides and 8 pixels.
    // For example, a mask of size 11 measures thirteen nines.
    const QString sample(int(engine_.size()) + 2, QLatin1Char('9'));
    return fontMetrics().horizontalAdvance(sample) +
           2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8;
}

std::size_t MaskedLineEdit::selStart() const {
    // With no selection, both ends are the caret, which gives an empty range.
    return hasSelectedText() ? std::size_t(selectionStart()) : std::size_t(cursorPosition());
}

std::size_t MaskedLineEdit::selEnd() const {
    return hasSelectedText() ? std::size_t(selectionEnd()) : std::size_t(cursorPosition());
}

// A refused edit only beeps. An accepted edit redisplays the text only if it differs, clamps the
// caret to the mask length, and emits textEdited only when the value changed, because
// QLineEdit::setText does not emit it.
void MaskedLineEdit::apply(const MaskEdit& edit) {
    if (!edit.accepted) {
        QApplication::beep();
        return;
    }
    const QString shown = fromCp1252(engine_.display());
    if (text() != shown) QLineEdit::setText(shown);
    setCursorPosition(int(std::min(edit.caret, engine_.size())));
    if (edit.changed) emit textEdited(shown);
}

void MaskedLineEdit::pasteText(const QString& text) {
    apply(engine_.paste(toCp1252(text), std::size_t(cursorPosition()), selStart(), selEnd()));
}

// Edits are worked out by engine_, not by QLineEdit. Clipboard and undo shortcuts are checked
// before plain keys, and Ctrl or Alt keys are kept out of typing.
void MaskedLineEdit::keyPressEvent(QKeyEvent* event) {
    const std::size_t caret = std::size_t(cursorPosition());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (event->matches(QKeySequence::Paste)) {
        pasteText(QApplication::clipboard()->text());
    } else if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(fromCp1252(engine_.copy(selStart(), selEnd())));
    } else if (event->matches(QKeySequence::Cut)) {
        QApplication::clipboard()->setText(fromCp1252(engine_.copy(selStart(), selEnd())));
        // Cut copies the selection first and then deletes it just as Delete would.
        apply(engine_.deleteForward(caret, selStart(), selEnd()));
    } else if (event->matches(QKeySequence::Undo)) {
        // Undo puts back the engine's earlier value and selects all of it.
        if (engine_.undo()) {
            QLineEdit::setText(fromCp1252(engine_.display()));
            selectAll();
            emit textEdited(text());
        }
    } else if (event->key() == Qt::Key_Backspace) {
        apply(engine_.backspace(caret, selStart(), selEnd()));
    } else if (event->key() == Qt::Key_Delete) {
        apply(engine_.deleteForward(caret, selStart(), selEnd()));
    } else if (!shift && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right ||
                          event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
        const CaretMove move = event->key() == Qt::Key_Left    ? CaretMove::Left
                               : event->key() == Qt::Key_Right ? CaretMove::Right
                               : event->key() == Qt::Key_Home  ? CaretMove::Home
                                                               : CaretMove::End;
        setCursorPosition(int(std::min(engine_.moveCaret(move, caret), engine_.size())));
    } else if (event->key() == Qt::Key_Insert) {
        // Insert switches the engine's insert and overwrite mode without changing the display.
        engine_.toggleInsertMode();
    } else if (!event->text().isEmpty() && event->text()[0].isPrint() &&
               !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Each character of a multi-character text is applied in turn at the caret left by the one
        // before. A character that does not convert to exactly one byte is skipped.
        for (const QChar ch : event->text()) {
            const std::string c = toCp1252(QString(ch));
            if (c.size() == 1)
                apply(engine_.type(c[0], std::size_t(cursorPosition()), selStart(), selEnd()));
        }
    } else {
        // Shift+arrows select; Tab, Enter and the rest are the window's.
        QLineEdit::keyPressEvent(event);
    }
}

void MaskedLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Focusing selects everything, so typing replaces the whole entry.
    selectAll();
}

void MaskedLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    // After a plain click the caret goes where caretForClick puts it, while a drag selection keeps
    // its ends.
    if (!hasSelectedText())
        setCursorPosition(
            int(std::min(engine_.caretForClick(std::size_t(cursorPosition())), engine_.size())));
}

void MaskedLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The menu offers only Copy and Paste, and both go through the engine.
    QMenu menu(this);
    menu.addAction(QStringLiteral("&Copy"), this, [this] {
        QApplication::clipboard()->setText(fromCp1252(engine_.copy(selStart(), selEnd())));
    });
    menu.addAction(QStringLiteral("&Paste"), this,
                   [this] { pasteText(QApplication::clipboard()->text()); });
    menu.exec(event->globalPos());
}

// --- Pick list ---

PickListBox::PickListBox(const std::vector<std::string>& entries, bool listOnly, QWidget* parent)
    : QComboBox(parent), index_(entries) {
    // A list-only box is not editable and has no line edit, so the completion setup below applies
    // only to editable boxes.
    setEditable(!listOnly);
    for (const std::string& e : entries)
        addItem(fromCp1252(e));
    if (QLineEdit* edit = lineEdit()) {
        setCompleter(nullptr); // the list's own completion below
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, &PickListBox::complete);
    }
}

void PickListBox::complete(const QString& typed) {
    if (!typed_) return; // after Backspace or Delete the text stays as it is
    const std::optional<PickListCompletion> c = CompleteTyped(index_, toCp1252(typed));
    if (!c) return;
    QLineEdit* edit = lineEdit();
    const QString text = fromCp1252(c->text);
    // selectFrom counts bytes of c->text, and converting that prefix gives its length in QString
    // characters.
    const int from = fromCp1252(c->text.substr(0, c->selectFrom)).size();
    edit->setText(text);
    // The selection runs backwards from the end to from. For example, typing "Ca" when
    // "California" is an entry with selectFrom 2 selects "lifornia", so the next key replaces the
    // completion.
    edit->setSelection(int(text.size()), from - int(text.size()));
}

bool PickListBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(event)->text();
        // typed_ records whether the last key was a single printable character, and complete acts
        // only then.
        typed_ = t.size() == 1 && t[0].isPrint();
    }
    return QComboBox::eventFilter(watched, event);
}

void PickListBox::keyPressEvent(QKeyEvent* event) {
    const QString t = event->text();
    if (isEditable()) {
        // Keys given to the box itself go on to its text box.
        typed_ = t.size() == 1 && t[0].isPrint();
        QComboBox::keyPressEvent(event);
        return;
    }
    // Ctrl and Alt keys keep the combo box's own handling.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QComboBox::keyPressEvent(event);
        return;
    }
    if (t.size() == 1 && t[0].isPrint()) {
        const std::string c = toCp1252(t);
        // The helper is passed the key together with the current time in milliseconds, and any
        // entry it returns becomes the current item.
        if (c.size() == 1)
            if (const auto entry =
                    typeAhead_.type(c[0], QDateTime::currentMSecsSinceEpoch(), index_))
                setCurrentIndex(int(*entry));
        return;
    }
    // Any other key, such as an arrow, clears the type-ahead before the box handles it.
    typeAhead_.clear();
    QComboBox::keyPressEvent(event);
}

// --- Date box ---

DateLineEdit::DateLineEdit(QWidget* parent) : QLineEdit(parent) {
    // The trailing icon opens the calendar, just as Alt+Down does.
    QAction* open = addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                              QLineEdit::TrailingPosition);
    open->setToolTip(QStringLiteral("Choose the date on a calendar"));
    connect(open, &QAction::triggered, this, &DateLineEdit::openCalendar);
}

void DateLineEdit::openCalendar() {
    // The pop-up is built once, and the calendar, placed through the layout, belongs to it, so
    // both are kept with the box.
    if (!popup_) {
        popup_ = new QFrame(this, Qt::Popup);
        static_cast<QFrame*>(popup_)->setFrameShape(QFrame::Panel);
        popup_->setAccessibleName(QStringLiteral("Calendar"));
        calendar_ = new QCalendarWidget;
        calendar_->setAccessibleName(QStringLiteral("Calendar"));
        calendar_->setGridVisible(true);
        calendar_->setFirstDayOfWeek(Qt::Sunday);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(calendar_);
        // activated, from Enter or a double-click, writes the long date, hides the pop-up and
        // gives focus back before datePicked is emitted.
        connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& d) {
            const Date date = MakeDate(d.month(), d.day(), d.year());
            setText(fromCp1252(FormatLongDate(date)));
            popup_->hide();
            setFocus(Qt::PopupFocusReason);
            emit datePicked();
        });
    }
    // The calendar opens at the date in the box, or today.
    const Date typed = ReadDateEntry(toCp1252(text()));
    const DateParts p = SplitDate(typed.isNull() ? Today() : typed);
    calendar_->setSelectedDate(QDate(p.year, p.month, p.day));
    placeBelow(popup_, this);
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DateLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        openCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- Number box ---

NumberLineEdit::NumberLineEdit(const NumberBoxRules& rules, Notifier& notifier, QWidget* parent)
    : QLineEdit(parent), rules_(rules), notifier_(notifier) {
    QAction* open =
        addAction(style()->standardIcon(QStyle::SP_ComputerIcon), QLineEdit::TrailingPosition);
    open->setToolTip(QStringLiteral("Work the amount out on a calculator"));
    connect(open, &QAction::triggered, this, &NumberLineEdit::openCalculator);
    // Amounts are right-aligned.
    setAlignment(Qt::AlignRight);
}

// A valid number gets its signs back from AddNumberSigns, while an invalid one is left exactly as
// typed.
void NumberLineEdit::prepareForReading() {
    const NumberCheck check = CheckNumberBox(toCp1252(text()), rules_);
    if (check.verdict == NumberVerdict::Valid) {
        const QString shown = fromCp1252(AddNumberSigns(check.shown, rules_));
        if (shown != text()) setText(shown);
    }
}

void NumberLineEdit::openCalculator() {
    if (!calculator_) {
        // The calculator is built on first use. Its finished signal gives focus back, selects the
        // result, emits calculated and may move on to the next field.
        calculator_ = new CalculatorPopup(*this, notifier_);
        connect(calculator_, &CalculatorPopup::finished, this, [this](bool moveToNext) {
            setFocus(Qt::PopupFocusReason);
            selectAll();
            emit calculated();
            if (moveToNext) focusNextChild();
        });
    }
    calculator_->open(rules_);
}

void NumberLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // The user edits the bare number; the signs come back on leaving.
    const QString bare = fromCp1252(StripNumberSigns(toCp1252(text()), rules_));
    if (bare != text()) setText(bare);
    selectAll();
}

void NumberLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        openCalculator();
        return;
    }
    const QString typed = event->text();
    // Ctrl shortcuts and non-printing keys skip the number rules and go straight to QLineEdit.
    if (typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
        const std::string c = toCp1252(typed);
        // A character with no CP-1252 form is checked as '?'.
        switch (NumberBoxKey(c.empty() ? '?' : c[0], true)) {
        // Keys accepted as typing fall through to QLineEdit below.
        case NumberKey::Typed:
            break;
        case NumberKey::StepUp:
        case NumberKey::StepDown:
            // The step keys rewrite the value and select it. setText does not emit textEdited, so
            // it is emitted here by hand.
            setText(fromCp1252(StepNumberBox(
                toCp1252(text()), NumberBoxKey(c[0], true) == NumberKey::StepUp, rules_)));
            selectAll();
            emit textEdited(text());
            return;
        case NumberKey::OpenCalculator:
            openCalculator();
            return;
        case NumberKey::Refused:
            // A refused key only beeps, and the text stays as it was.
            QApplication::beep();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace lawcrate
