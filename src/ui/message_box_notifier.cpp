/*
 * Shows the core's notifications as modal Qt message boxes. The three helpers translate the core's
 * icon and button choices into QMessageBox values, and the pressed button back into a
 * NotifyAnswer. notify ties them together around one blocking exec call, passing the text and
 * caption through cp1252ToUtf8 on their way into QString.
 */
#include "ui/message_box_notifier.h"

#include <QMessageBox>

#include "platform/encoding.h"

namespace lawcrate {

namespace {

// NotifyIcon::None falls out of the switch into the NoIcon return below, as would any value not
// listed.
QMessageBox::Icon iconOf(NotifyIcon icon) {
    switch (icon) {
    case NotifyIcon::Information:
        return QMessageBox::Information;
    case NotifyIcon::Warning:
        return QMessageBox::Warning;
    case NotifyIcon::Error:
        return QMessageBox::Critical;
    case NotifyIcon::Question:
        return QMessageBox::Question;
    case NotifyIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A value outside the switch still gets a lone Ok button, so the box always has a way to be
// closed.
QMessageBox::StandardButtons buttonsOf(NotifyButtons buttons) {
    switch (buttons) {
    case NotifyButtons::Ok:
        return QMessageBox::Ok;
    case NotifyButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case NotifyButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case NotifyButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case NotifyButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Cancel and any button value not listed both come back as NotifyAnswer::Cancel, so a caller
// cannot tell them apart.
NotifyAnswer answerOf(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return NotifyAnswer::Ok;
    case QMessageBox::Yes:
        return NotifyAnswer::Yes;
    case QMessageBox::No:
        return NotifyAnswer::No;
    case QMessageBox::Retry:
        return NotifyAnswer::Retry;
    default:
        return NotifyAnswer::Cancel;
    }
}

} // namespace

// exec blocks until a button is pressed. The box lives on the stack, parented to parent_, so it
// shows over that widget and is gone when notify returns.
NotifyAnswer MessageBoxNotifier::notify(const std::string& text, const std::string& caption,
                                        NotifyButtons buttons, NotifyIcon icon) {
    QMessageBox box(iconOf(icon), QString::fromStdString(cp1252ToUtf8(caption)),
                    QString::fromStdString(cp1252ToUtf8(text)), buttonsOf(buttons), parent_);
    // The caption doubles as the accessible name, so a screen reader announces it when the box
    // opens.
    box.setAccessibleName(box.windowTitle());
    return answerOf(box.exec());
}

} // namespace lawcrate
