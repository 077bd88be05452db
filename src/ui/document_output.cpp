/*
 * Sends the open document to paper, a PDF, an exported file or a mail attachment, and each command
 * does nothing unless a document is loaded. print, printOnPrinter and saveAsPdf first call
 * confirmUnfinished, which may stop the command or send the user back to the interview; preview,
 * export and send skip that check. Both printing commands end in printOn, which prints an
 * uncoloured copy of the text, records the print, may show signing instructions and then offers an
 * envelope. Export and send run the office converter through a ConversionProgress, whose Cancel
 * button ends the wait. The SendFolder is made on the first send and kept for later ones.
 */
#include "ui/document_output.h"

#include <chrono>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>

#include "app/document_export.h"
#include "app/document_session.h"
#include "app/office_conversion.h"
#include "app/preferences.h"
#include "app/print_settings.h"
#include "app/send_document.h"
#include "document/document.h"
#include "document/document_file.h"
#include "document/document_printing.h"
#include "document/document_text.h"
#include "document/envelope.h"
#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "ui/cp1252_text.h"
#include "ui/help_topic_dialog.h"

namespace lawcrate {

namespace {

// The name proposed for a file made from the document: its file name or
// title without folder and extension.
QString proposedName(const Document& doc) {
    // A saved document proposes its own file's name, and an unsaved one proposes its title after
    // cp1252ToUtf8.
    const QString name = doc.hasFile() ? QString::fromStdString(doc.path())
                                       : QString::fromStdString(cp1252ToUtf8(doc.title()));
    // completeBaseName drops the folder and only the last suffix, so "C:/docs/lease.v2.rtf" gives
    // "lease.v2". The result is cut to at most 260 characters.
    return QFileInfo(name).completeBaseName().left(260);
}

// The converter, with a progress window that can cancel it.
class ConversionProgress {
  public:
    // A range of 0 to 0 gives a busy indicator with no percentage. The window appears only if the
    // conversion is still running after 500 ms, and it is window-modal, so the main window can't
    // be used in the meantime.
    explicit ConversionProgress(QWidget* parent)
        : dialog_(QStringLiteral("Converting the document for the word processor..."),
                  QStringLiteral("Cancel"), 0, 0, parent) {
        dialog_.setWindowTitle(QStringLiteral("Export"));
        dialog_.setWindowModality(Qt::WindowModal);
        dialog_.setMinimumDuration(500);
        dialog_.setAccessibleName(QStringLiteral("Conversion progress"));
    }
    // Each converter returned here captures this object, so it must not outlive the
    // ConversionProgress that made it.
    OfficeConverter converter() {
        OfficeConverter c;
        c.program = FindOfficeProgram();
        // The converter calls this while it waits. setValue and processEvents repaint the dialog
        // and deliver a Cancel click, and once Cancel has been pressed the lambda returns false.
        c.keepWaiting = [this] {
            dialog_.setValue(0);
            QApplication::processEvents();
            return !dialog_.wasCanceled();
        };
        return c;
    }

  private:
    QProgressDialog dialog_;
};

} // namespace

DocumentOutput::DocumentOutput(QWidget* window, DocumentSession& session, Preferences& preferences,
                               std::function<void()> returnToInterview)
    : window_(window), session_(session), preferences_(preferences),
      returnToInterview_(std::move(returnToInterview)) {}

DocumentOutput::~DocumentOutput() = default;

// The editor never warns, and neither does a finished interview. In every other case the user
// chooses between Print, Cancel and Interview.
bool DocumentOutput::confirmUnfinished() {
    const ApplicationMode mode = session_.mode();
    if (mode == ApplicationMode::Editor || !session_.interviewUnfinished()) return true;
    // Any mode other than Interview and Editor counts as coming from the preview. That choice
    // changes the informative text, the order of the buttons, and whether Interview does anything.
    const bool fromPreview = mode != ApplicationMode::Interview;
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kUnfinishedWarningCaption),
                    QString::fromLatin1(kUnfinishedWarningText), QMessageBox::NoButton, window_);
    box.setInformativeText(QString::fromLatin1(fromPreview ? kUnfinishedWarningFromPreview
                                                           : kUnfinishedWarningFromInterview));
    QPushButton* interview = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* print = nullptr;
    if (fromPreview) {
        interview = box.addButton(QStringLiteral("Interview"), QMessageBox::ActionRole);
        cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        print = box.addButton(QStringLiteral("Print"), QMessageBox::AcceptRole);
    } else {
        cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
        print = box.addButton(QStringLiteral("Print"), QMessageBox::AcceptRole);
        interview = box.addButton(QStringLiteral("Interview"), QMessageBox::ActionRole);
    }
    interview->setAccessibleName(QStringLiteral("Interview"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    print->setAccessibleName(QStringLiteral("Print"));
    // Cancel is the default, so Enter does not print. Closing the box in any other way also
    // returns false, because only the Print button returns true.
    box.setDefaultButton(cancel);
    box.exec();
    if (box.clickedButton() == print) return true;
    // When the box was opened from the interview itself, Interview just returns false and leaves
    // the user where they are. From the preview it also runs the callback, if one was given.
    if (box.clickedButton() == interview && fromPreview && returnToInterview_) returnToInterview_();
    return false;
}

void DocumentOutput::printOn(QPrinter& printer) {
    Document& doc = session_.document();
    const PrintRequest request = PrintRequestFor(doc, PrintAdditionsFrom(preferences_), false);
    // The wait cursor covers only the printing and is restored before any dialog or message box
    // appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The uncoloured copy is a temporary that lives until PrintDocument returns, so the text shown
    // in the view is not touched by printing.
    const int pages = PrintDocument(printer, *doc.text()->UncolouredCopy(), request);
    QApplication::restoreOverrideCursor();
    // Success needs at least one page and a printer that is not in its error state. Only then is
    // the print recorded, the signing instructions shown (when ViewSigning is on and there are
    // some) and the envelope offered.
    if (pages > 0 && printer.printerState() != QPrinter::Error) {
        RecordPrinted(doc.contents(), FileTimeOf(std::chrono::system_clock::now()));
        if (preferences_.isOn(Preference::ViewSigning)) {
            if (const auto signing = SigningInstructionsOf(doc); !signing.empty())
                HelpTopicDialog(kSigningInstructionsTopic, signing, window_).exec();
        }
        offerEnvelope();
    } else {
        QMessageBox::warning(window_, QStringLiteral("Print"),
                             QStringLiteral("The document could not be printed."));
    }
}

void DocumentOutput::offerEnvelope() {
    Document& doc = session_.document();
    const EnvelopeAddresses addresses = CollectEnvelopeAddresses(*doc.tmpl(), *doc.answers());
    // Nothing is asked when the collected addresses offer no envelope.
    if (!OffersEnvelope(addresses)) return;
    if (QMessageBox::question(window_, QString::fromLatin1(kEnvelopeOfferCaption),
                              QString::fromLatin1(kEnvelopeOffer)) != QMessageBox::Yes)
        return;
    // The envelope uses a new printer set to a No. 10 envelope in landscape, so the user picks a
    // printer again instead of reusing the document's.
    QPrinter envelope(QPrinter::HighResolution);
    envelope.setPageSize(QPageSize(QPageSize::Envelope10));
    envelope.setPageOrientation(QPageLayout::Landscape);
    envelope.setDocName(QStringLiteral("Envelope"));
    QPrintDialog dialog(&envelope, window_);
    dialog.setWindowTitle(QStringLiteral("Print Envelope"));
    if (dialog.exec() == QDialog::Accepted) PrintEnvelopes(envelope, addresses);
}

void DocumentOutput::print() {
    if (!session_.document().isLoaded() || !confirmUnfinished()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(cp1252ToUtf8(session_.document().title())));
    QPrintDialog dialog(&printer, window_);
    // Print selection is turned off because printOn always prints the whole document.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (dialog.exec() != QDialog::Accepted) return;
    printOn(printer);
}

void DocumentOutput::printOnPrinter(const QString& printerName) {
    if (!session_.document().isLoaded() || !confirmUnfinished()) return;
    QPrinter printer(QPrinter::HighResolution);
    // With an empty name the printer stays QPrinter's default.
    if (!printerName.isEmpty()) printer.setPrinterName(printerName);
    printer.setDocName(QString::fromStdString(cp1252ToUtf8(session_.document().title())));
    // isValid is false when the named printer is not one the system knows, or when no printer is
    // installed.
    if (!printer.isValid()) {
        QMessageBox::warning(window_, QStringLiteral("Print"),
                             QStringLiteral("Printing has been canceled; or no printer selected."));
        return;
    }
    printOn(printer);
}

void DocumentOutput::printPreview() {
    Document& doc = session_.document();
    // Previewing has no unfinished-document warning.
    if (!doc.isLoaded()) return;
    // The copy and the request are made once, outside the handler, because paintRequested can fire
    // more than once. The lambda holds them by reference, and they last long enough because exec
    // returns only after the dialog closes.
    const std::unique_ptr<RichTextDocument> copy = doc.text()->UncolouredCopy();
    const PrintRequest request = PrintRequestFor(doc, PrintAdditionsFrom(preferences_), true);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, window_);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    preview.setAccessibleName(QStringLiteral("Print preview"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&](QPrinter* p) { PrintDocument(*p, *copy, request); });
    preview.resize(900, 1000);
    preview.exec();
}

void DocumentOutput::saveAsPdf() {
    Document& doc = session_.document();
    if (!doc.isLoaded() || !confirmUnfinished()) return;
    QString path = QFileDialog::getSaveFileName(window_, QStringLiteral("Save as PDF"),
                                                proposedName(doc) + QStringLiteral(".pdf"),
                                                QStringLiteral("PDF Files (*.pdf)"));
    if (path.isEmpty()) return;
    // A name typed without an extension gets ".pdf", while a name with any other extension keeps
    // it.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PrintRequest request = PrintRequestFor(doc, PrintAdditionsFrom(preferences_), false);
    const std::string pdf =
        PrintToPdf(*doc.text()->UncolouredCopy(), request, cp1252ToUtf8(doc.title()));
    QString failure;
    try {
        // An empty result from PrintToPdf is treated as a failure and goes through the same catch
        // as a failed write.
        if (pdf.empty()) throw std::runtime_error("the PDF could not be made");
        replaceFileAtomically(path.toStdString(), reinterpret_cast<const std::uint8_t*>(pdf.data()),
                              pdf.size(), false);
        // The print is recorded only after the file has been written.
        RecordPrinted(doc.contents(), FileTimeOf(std::chrono::system_clock::now()));
    } catch (const std::exception& e) {
        failure = QString::fromStdString(e.what());
    }
    // The cursor is restored on both paths before any warning appears.
    QApplication::restoreOverrideCursor();
    if (!failure.isEmpty())
        QMessageBox::warning(window_, QStringLiteral("Save as PDF"),
                             path + QStringLiteral(" could not be written: ") + failure);
}

void DocumentOutput::exportDocument() {
    Document& doc = session_.document();
    if (!doc.isLoaded()) return;
    // The filter string's pairs: a display text, then its extension.
    const QStringList parts = QString::fromLatin1(kExportFilter).split(QLatin1Char('|'));
    QStringList filters, extensions;
    // A trailing display text with no extension is dropped. For example, "Word (*.doc)|.doc|Text
    // (*.txt)" gives one filter, ".doc", and mid(1) below strips the dot.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        filters << parts[i];
        extensions << parts[i + 1];
    }
    QFileDialog dialog(window_, QString::fromLatin1(kExportTitle), proposedName(doc));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // The default suffix follows the selected filter, so a name typed without an extension gets
    // the matching one. value() returns an empty string for an index of -1, so an unknown filter
    // clears the suffix.
    dialog.setDefaultSuffix(extensions.value(0).mid(1));
    dialog.setAccessibleName(QStringLiteral("Export"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, [&](const QString& filter) {
        dialog.setDefaultSuffix(extensions.value(filters.indexOf(filter)).mid(1));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().first();
    // An unmatched filter counts as the first. Indexes above 3 are capped at 3, so a fifth or
    // later filter shares the fourth format.
    const int index = std::max<int>(0, filters.indexOf(dialog.selectedNameFilter()));
    const ExportFormat format = static_cast<ExportFormat>(std::min(index, 3));

    // progress must outlive ExportToFile, because the converter passed to it calls back into
    // progress's dialog.
    ConversionProgress progress(window_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Unlike printing, the export uses the document's own text rather than an uncoloured copy,
    // along with the margins from its contents.
    const ExportOutcome outcome = ExportToFile(*doc.text(), doc.contents().margins,
                                               path.toStdString(), format, progress.converter());
    QApplication::restoreOverrideCursor();
    if (!outcome.written)
        QMessageBox::warning(window_, QStringLiteral("Export"),
                             path + QStringLiteral(" could not be written: ") +
                                 QString::fromStdString(outcome.error));
    else if (outcome.wroteRtf)
        QMessageBox::information(window_, QStringLiteral("Export"),
                                 QString::fromLatin1(kWordWrittenAsRtf));
}

void DocumentOutput::send() {
    Document& doc = session_.document();
    if (!doc.isLoaded()) return;
    // The SendFolder is created on first use and kept, so later sends reuse the same one.
    if (!sendFolder_) sendFolder_ = std::make_unique<SendFolder>();
    ConversionProgress progress(window_);
    std::string error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string attachment = sendFolder_->writeAttachment(doc, SendFormatFrom(preferences_),
                                                                progress.converter(), error);
    QApplication::restoreOverrideCursor();
    // An empty attachment path means failure, and writeAttachment has left the reason in error.
    if (attachment.empty()) {
        QMessageBox::warning(window_, QStringLiteral("Send"),
                             QStringLiteral("The document could not be prepared for sending: ") +
                                 QString::fromStdString(error));
        return;
    }
    // The mail program is started only once the attachment has been written.
    if (!StartMail(attachment))
        QMessageBox::warning(window_, QStringLiteral("Send"),
                             QStringLiteral("The mail program could not be started."));
}

} // namespace lawcrate
