#pragma once
// The pocket calculator that drops down from a number box: a display and a
// keypad of four columns and six rows. It works on the box's value and
// writes its result back; the arithmetic is PocketCalculator's.

#include <QFrame>
#include <map>

#include "app/pocket_calculator.h"

class QLineEdit;
class QPushButton;

namespace lawcrate {

class Notifier;

class CalculatorPopup : public QFrame {
    Q_OBJECT
  public:
    CalculatorPopup(QLineEdit& owner, Notifier& notifier);

    // Opens under the owner box on its text.
    void open(const NumberBoxRules& rules);
    void press(CalculatorKey key);
    QString display() const;
    QPushButton* button(CalculatorKey key) const { return buttons_.at(key); }

  signals:
    void finished(bool moveToNext);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QLineEdit& owner_;
    Notifier& notifier_;
    PocketCalculator calculator_;
    QLineEdit* display_;
    std::map<CalculatorKey, QPushButton*> buttons_;
};

} // namespace lawcrate
