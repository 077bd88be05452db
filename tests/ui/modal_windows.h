#pragma once
// Window tests answer the dialogs they open: act runs on the next modal
// window of type T once it shows.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTest>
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

// Answers a print dialog as a user prints to a file: the PDF printer chosen
// and the file's name typed. False when the dialog has no such printer.
inline bool printToFile(QPrintDialog* print, const std::string& path) {
    auto* printers = print->findChild<QComboBox*>(QStringLiteral("printers"));
    auto* fileName = print->findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!printers || !fileName) return false;
    const int pdfPrinter = printers->findText(QStringLiteral("PDF"), Qt::MatchContains);
    if (pdfPrinter < 0) return false;
    printers->setCurrentIndex(pdfPrinter);
    fileName->clear();
    QTest::keyClicks(fileName, QString::fromStdString(path));
    print->accept();
    return true;
}

} // namespace lawcrate::testing
