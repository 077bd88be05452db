/*
 * Asks, in modal dialogs over the window given at construction, for the password of a document
 * being opened and for the path to save it under.
 */
#include "ui/window_document_host.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace lawcrate {

std::optional<std::string> WindowDocumentHost::AskOpenPassword() {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(QStringLiteral("Password"));
    dialog.setLabelText(QStringLiteral("Enter the password of this document:"));
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setAccessibleName(QStringLiteral("Password"));
    // Cancel gives no value, while an accepted empty password comes back as an empty string.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

std::optional<std::string> WindowDocumentHost::AskSaveAsPath(const std::string& proposed) {
    const QString path = QFileDialog::getSaveFileName(
        parent_, QStringLiteral("Save As"), QString::fromStdString(proposed),
        QStringLiteral("Lawcrate Files (*.lcr);;All Files (*)"));
    // A cancelled save dialog gives an empty name, so no path is returned.
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

} // namespace lawcrate
