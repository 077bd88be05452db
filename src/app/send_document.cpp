/*
 * Prepares a mail attachment. writeAttachment puts each copy, named from the title, in its own
 * numbered subfolder of one temporary folder that the SendFolder holds. StartMail then hands that
 * file to xdg-email.
 */
#include "app/send_document.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/document_export.h"
#include "app/preferences.h"
#include "document/document.h"
#include "platform/encoding.h"

namespace lawcrate {

SendFormat SendFormatFrom(const Preferences& p) {
    return ReadPreferencesSheet(p).send;
}

std::string SafeFileName(const std::string& title) {
    std::string name;
    for (char c : title) {
        const auto u = static_cast<unsigned char>(c);
        // Control bytes, DEL and both folder separators are dropped, and leading dots or spaces
        // are skipped. A title of "../x" becomes "x".
        if (u < 0x20 || u == 0x7f || c == '/' || c == '\\') continue;
        if (name.empty() && (c == '.' || c == ' ')) continue;
        name += c;
        // The cap counts Windows-1252 bytes before conversion, so the UTF-8 result can be longer
        // than 100 bytes.
        if (name.size() == 100) break;
    }
    while (!name.empty() && (name.back() == ' ' || name.back() == '.'))
        name.pop_back();
    return name.empty() ? "Document" : cp1252ToUtf8(name);
}

bool MailAvailable() {
    return !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
}

SendFolder::SendFolder() = default;
SendFolder::~SendFolder() = default;

std::string SendFolder::writeAttachment(Document& doc, SendFormat format,
                                        const OfficeConverter& converter, std::string& error) {
    // The folder is made on the first send and reused, so every copy is kept until the SendFolder
    // goes.
    if (!folder_) folder_ = std::make_unique<QTemporaryDir>(); // mode 0700
    if (!folder_->isValid()) {
        error = "no private folder could be made for the attachment";
        return {};
    }
    std::string extension;
    switch (format) {
    case SendFormat::Rtf:
        extension = ".rtf";
        break;
    case SendFormat::Doc:
        // Without a converter program the name falls back to ".rtf".
        extension = converter.program.empty() ? ".rtf" : ".doc";
        break;
    case SendFormat::Txt:
        extension = ".txt";
        break;
    case SendFormat::Document:
        extension = doc.mode() == ApplicationMode::Editor ? ".pef" : ".lcr";
        break;
    }
    // Each send gets a folder of its own, so a name is never reused while a
    // mail program may still be reading the earlier file.
    const QString sub = folder_->filePath(QString::number(++sends_));
    // sends_ was already counted up, so a failed send still uses up its number.
    if (!QDir().mkpath(sub)) {
        error = "no private folder could be made for the attachment";
        return {};
    }
    const std::string path =
        QDir(sub)
            .filePath(QString::fromStdString(SafeFileName(doc.title()) + extension))
            .toStdString();
    if (format == SendFormat::Document) {
        try {
            // The own-format copy goes through WriteCopy, and any exception becomes the error text
            // with an empty path.
            doc.WriteCopy(path);
        } catch (const std::exception& e) {
            error = e.what();
            return {};
        }
        return path;
    }
    // The other three formats export the text with the view's margins; Doc maps to Word export.
    const ExportFormat exportFormat = format == SendFormat::Rtf   ? ExportFormat::Rtf
                                      : format == SendFormat::Doc ? ExportFormat::Word
                                                                  : ExportFormat::Text;
    const ExportOutcome outcome =
        ExportToFile(*doc.text(), doc.contents().margins, path, exportFormat, converter);
    if (!outcome.written) {
        error = outcome.error;
        return {};
    }
    return path;
}

bool StartMail(const std::string& attachment) {
    return QProcess::startDetached(
        QStringLiteral("xdg-email"),
        {QStringLiteral("--attach"), QString::fromStdString(attachment)});
}

} // namespace lawcrate
