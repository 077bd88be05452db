/*
 * Shows a Qt::Popup frame beside a line edit and drives its own PocketCalculator. open() loads the
 * owner's text into the calculator and places the frame below the box, or above it when there is
 * no room below. Each keypad click or mapped key goes through press(), which mirrors the display
 * into the owner box until the calculator reports itself closed. Then press() writes the final
 * text, hides the frame, shows any message and emits finished. Text is converted between Qt's
 * UTF-8 and the calculator's Windows-1252 in both directions.
 */
#include "ui/calculator_popup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/encoding.h"
#include "platform/notifier.h"

namespace lawcrate {

namespace {

// One calculator serves every number box: its memory lasts between openings.
PocketCalculator& sharedCalculator() {
    static PocketCalculator calculator;
    return calculator;
}

} // namespace

CalculatorPopup::CalculatorPopup(QLineEdit& owner, Notifier& notifier)
    : QFrame(&owner, Qt::Popup), owner_(owner), notifier_(notifier),
      calculator_(sharedCalculator()) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAccessibleName(QStringLiteral("Calculator"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    display_ = new QLineEdit;
    display_->setReadOnly(true);
    display_->setAlignment(Qt::AlignRight);
    display_->setAccessibleName(QStringLiteral("Calculator display"));
    display_->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(display_, 0, 0, 1, 4);
    for (const KeypadButton& k : PocketCalculator::Keypad()) {
        auto* b = new QPushButton(QString::fromLatin1(k.caption).trimmed());
        b->setAccessibleName(b->text());
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(34, 26);
        if (k.style == KeypadButton::Style::Operator) {
            QFont f = b->font();
            f.setBold(true);
            b->setFont(f);
        }
        const CalculatorKey key = k.key;
        connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
        // Row 0 holds the display, so keypad rows move down by one; each button spans the columns
        // its keypad entry gives.
        grid->addWidget(b, k.row + 1, k.column, 1, k.columns);
        buttons_[key] = b;
    }
}

void CalculatorPopup::open(const NumberBoxRules& rules) {
    calculator_.open(utf8ToCp1252(owner_.text().toStdString()), rules);
    display_->setText(QString::fromStdString(cp1252ToUtf8(calculator_.display())));
    adjustSize();
    QPoint at = owner_.mapToGlobal(QPoint(0, owner_.height()));
    // If the frame would run past the bottom of the available screen area, its bottom is put at
    // the box's top instead.
    if (const QScreen* screen = owner_.screen();
        screen && at.y() + height() > screen->availableGeometry().bottom())
        at.setY(owner_.mapToGlobal(QPoint(0, 0)).y() - height());
    move(at);
    show();
    // Taking focus lets key presses reach keyPressEvent, since the buttons themselves never take
    // focus.
    setFocus(Qt::PopupFocusReason);
}

QString CalculatorPopup::display() const {
    return display_->text();
}

void CalculatorPopup::press(CalculatorKey key) {
    // A key pressed after the calculator has closed does nothing.
    if (!calculator_.isOpen()) return;
    const CalculatorOutcome out = calculator_.press(key);
    const QString ownerText = QString::fromStdString(cp1252ToUtf8(out.ownerText));
    display_->setText(QString::fromStdString(cp1252ToUtf8(calculator_.display())));
    // While the calculator stays open, the owner box follows the display after every key.
    if (!out.closed()) {
        owner_.setText(display_->text());
        return;
    }
    owner_.setText(ownerText);
    // hide() comes after the calculator has closed, so the hideEvent it triggers presses nothing
    // more.
    hide();
    if (!out.message.empty())
        notifier_.notify(out.message, "Lawcrate", NotifyButtons::Ok, NotifyIcon::Error);
    emit finished(out.moveToNext);
}

void CalculatorPopup::keyPressEvent(QKeyEvent* event) {
    // Special keys become ASCII controls: Enter or Return gives CR, Escape gives 27, and Tab and
    // Backspace give their own codes. Any other key gives its single Latin-1 character, and
    // anything else gives 0.
    char c = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        c = '\r';
        break;
    case Qt::Key_Escape:
        c = 27;
        break;
    case Qt::Key_Tab:
        c = '\t';
        break;
    case Qt::Key_Backspace:
        c = '\b';
        break;
    default:
        if (event->text().size() == 1) c = event->text()[0].toLatin1();
    }
    // Alt+Down closes the calculator with its result, whatever character the switch found.
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))
        return press(CalculatorKey::Finish);
    // A character with no calculator key, including 0, is ignored.
    if (const std::optional<CalculatorKey> key = PocketCalculator::KeyForCharacter(c)) press(*key);
}

// Closing by a click elsewhere keeps the result, as Enter does.
void CalculatorPopup::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    if (calculator_.isOpen()) press(CalculatorKey::Finish);
}

} // namespace lawcrate
