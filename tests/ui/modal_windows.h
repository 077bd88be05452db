#pragma once
// Window tests answer the dialogs they open: act runs on the next modal
// window of type T once it shows.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

namespace lawcrate::testing {

template <class T, class Act> void whenModal(Act act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(window);
        }
    });
    poll->start();
}

// Answers the next file dialog with path, as a user types a whole path into
// its name box (the dialog may still be showing the folder it used last),
// after choosing the name filter when one is given.
inline void answerFileDialog(const std::string& path, const QString& filter = {}) {
    whenModal<QFileDialog>([path, filter](QFileDialog* dialog) {
        if (!filter.isEmpty()) dialog->selectNameFilter(filter);
        const QString whole = QString::fromStdString(path);
        dialog->selectFile(whole);
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(whole);
        static_cast<QDialog*>(dialog)->accept();
    });
}

} // namespace lawcrate::testing
