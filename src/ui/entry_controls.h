#pragma once
// The interview's entry boxes that do more than a line edit: the masked box
// (telephone and other fixed-format numbers), the date box with its
// pop-down calendar, and the number box with its pop-down calculator. Each
// forwards keys to its engine in src/app and shows the result.

#include <QComboBox>
#include <QLineEdit>
#include <string>
#include <vector>

#include "app/masked_text.h"
#include "app/number_entry.h"
#include "app/pick_list_search.h"
#include "template/fields.h"

class QCalendarWidget;

namespace lawcrate {

class CalculatorPopup;
class Notifier;

class MaskedLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit MaskedLineEdit(FieldKind kind, QWidget* parent = nullptr);

    // The characters typed at the placeholders, trailing blanks trimmed:
    // the answer as it is stored.
    QString value() const;
    // Fills the placeholders from an answer; punctuation is skipped.
    void setText(const QString& text);
    int fittingWidth() const;
    const MaskedText& engine() const { return engine_; }

    void pasteText(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void apply(const MaskEdit& edit);
    std::size_t selStart() const;
    std::size_t selEnd() const;

    MaskedText engine_;
};

// A pick list: a list-only box selects by the first letters typed (the
// text looked for starts afresh after a pause of three seconds); a box that
// also takes other texts completes what is typed from the list.
class PickListBox : public QComboBox {
    Q_OBJECT
  public:
    PickListBox(const std::vector<std::string>& entries, bool listOnly, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void complete(const QString& typed);

    PickListIndex index_;
    PickListTypeAhead typeAhead_;
    bool typed_ = false; // the last key in the text box was a printable character
};

class DateLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit DateLineEdit(QWidget* parent = nullptr);
    void openCalendar();
    QCalendarWidget* calendar() const { return calendar_; }

  signals:
    // A date was chosen in the calendar and written into the box.
    void datePicked();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
};

class NumberLineEdit : public QLineEdit {
    Q_OBJECT
  public:
    NumberLineEdit(const NumberBoxRules& rules, Notifier& notifier, QWidget* parent = nullptr);

    // Before the box is read on leaving: a valid number is written with its
    // decimals and its sign; anything else stays for the check to refuse.
    void prepareForReading();
    void openCalculator();
    CalculatorPopup* calculator() const { return calculator_; }
    const NumberBoxRules& rules() const { return rules_; }

  signals:
    // The calculator wrote its result into the box.
    void calculated();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    NumberBoxRules rules_;
    Notifier& notifier_;
    CalculatorPopup* calculator_ = nullptr;
};

} // namespace lawcrate
