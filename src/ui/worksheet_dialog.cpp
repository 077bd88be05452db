/*
 * Runs the Print All Questions command: a modal dialog explains the blank worksheet, and only
 * after OK does the chosen output follow, to a printer, a print preview or a PDF file. Each output
 * builds its own high-resolution printer or file dialog and hands the template to the worksheet
 * painting functions, with a wait cursor while they draw. A cancelled print dialog and a failed
 * print share one message; a PDF that could not be drawn or written is reported with the error's
 * own text.
 */
#include "ui/worksheet_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdint>
#include <stdexcept>

#include "document/worksheet_painting.h"
#include "platform/atomic_file.h"
#include "template/template_file.h"
#include "ui/cp1252_text.h"

namespace lawcrate {

namespace {

const QString kCaption = QStringLiteral("Print All Questions");
// The job name is set on the printer for both printing and preview, so both name the same job.
constexpr const char* kPrintingCanceled = "Printing has been canceled; or no printer selected.";
constexpr const char* kJobName = "Print Blank Interview";

// A wrapped label whose accessible name is a short one given apart from its long text.
QLabel* label(const QString& text, const QString& name) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    l->setAccessibleName(name);
    return l;
}

// The wait cursor while the pages are drawn.
class BusyCursor {
  public:
    // The destructor restores the cursor even when drawing throws; copying is deleted because a
    // copy would restore the cursor a second time.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Shown when the print dialog is dismissed and again when PrintWorksheet reports failure, so the
// user gets one message for either case.
void tellCanceled(QWidget* parent) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Lawcrate"),
                    QString::fromLatin1(kPrintingCanceled), QMessageBox::Ok, parent);
    box.setAccessibleName(box.windowTitle());
    box.exec();
}

void toPrinter(QWidget* parent, const Template& t) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromLatin1(kJobName));
    QPrintDialog dialog(&printer, parent);
    dialog.setAccessibleName(QStringLiteral("Print"));
    // The worksheet has no selection to print, so that choice is turned off; collated copies are
    // turned on.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (dialog.exec() != QDialog::Accepted) {
        tellCanceled(parent);
        return;
    }
    bool printed = false;
    {
        BusyCursor busy;
        printed = PrintWorksheet(t, printer);
    }
    if (!printed) tellCanceled(parent);
}

void toPreview(QWidget* parent, const Template& t) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromLatin1(kJobName));
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(kCaption);
    preview.setAccessibleName(kCaption);
    // paintRequested can arrive more than once while the preview is open, and each time the whole
    // worksheet is drawn again; capturing t by reference holds because exec blocks until the
    // preview closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&t](QPrinter* p) {
        BusyCursor busy;
        PrintWorksheet(t, *p);
    });
    preview.exec();
}

// A file name from the title: no folder separators.
QString proposedPdfName(const Template& t) {
    // Trimmed first, so a title of only spaces counts as empty. For example, "Will / Codicil"
    // gives "Will - Codicil - Questions.pdf", and an empty title gives "Worksheet -
    // Questions.pdf".
    QString name = fromCp1252(t.info().title).trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (name.isEmpty()) name = QStringLiteral("Worksheet");
    return name + QStringLiteral(" - Questions.pdf");
}

void toPdf(QWidget* parent, const Template& t) {
    QFileDialog dialog(parent, QStringLiteral("Save Worksheet as PDF"), QString(),
                       QStringLiteral("PDF Files (*.pdf);;All Files (*)"));
    dialog.setAccessibleName(dialog.windowTitle());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(proposedPdfName(t));
    // A cancelled file dialog ends the command without a message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const std::string path = dialog.selectedFiles().front().toStdString();
    QByteArray pdf;
    {
        BusyCursor busy;
        // The PDF is drawn fully in memory before anything is written; an empty result is treated
        // as a drawing failure, so no empty file is written.
        pdf = WorksheetPdf(t);
    }
    try {
        if (pdf.isEmpty()) throw std::runtime_error("The worksheet could not be drawn.");
        // Any exception from writing the file lands in the same warning as a failed drawing.
        replaceFileAtomically(path, reinterpret_cast<const std::uint8_t*>(pdf.constData()),
                              static_cast<std::size_t>(pdf.size()), false);
    } catch (const std::exception& e) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Lawcrate"),
                        QString::fromStdString(e.what()), QMessageBox::Ok, parent);
        box.setAccessibleName(box.windowTitle());
        box.exec();
    }
}

} // namespace

WorksheetDialog::WorksheetDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(kCaption);
    setAccessibleName(kCaption);
    auto* symbol = new QLabel;
    symbol->setPixmap(QIcon(QStringLiteral(":/artwork/toolbar/print.svg")).pixmap(32, 32));
    symbol->setAccessibleName(QStringLiteral("Printer"));
    auto* about = label(
        QStringLiteral("This feature will print a worksheet containing all of the questions for "
                       "this document.  You can use this worksheet to collect the information "
                       "you will need at your leisure."),
        QStringLiteral("About the worksheet"));
    auto* warning = label(QStringLiteral("This worksheet is not a legally binding document.\n\n"
                                         "You must enter the information from this worksheet "
                                         "into Lawcrate to create a valid document."),
                          QStringLiteral("Not a legally binding document"));
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    auto* howTo = label(
        QStringLiteral("To create and use a worksheet with all of this document's questions:"),
        QStringLiteral("How to use the worksheet"));
    auto* steps = new QVBoxLayout;
    const QString stepTexts[] = {
        QStringLiteral("1.  Press the OK button to print the worksheet."),
        QStringLiteral("2.  Complete the worksheet using your information."),
        QStringLiteral("3.  Enter the information into Lawcrate."),
        QStringLiteral("4.  Follow the instructions at the end of the Interview to ensure\n     "
                       "that you have properly completed the document."),
    };
    // The count of four matches stepTexts; the steps are named "Step 1" through "Step 4" for
    // accessibility.
    for (int i = 0; i < 4; ++i) {
        // The steps keep their own line breaks, as written.
        QLabel* step = label(stepTexts[i], QStringLiteral("Step %1").arg(i + 1));
        step->setWordWrap(false);
        steps->addWidget(step);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The texts and accessible names are set explicitly, so the buttons read OK and Cancel.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    // accept makes exec return Accepted, which is the only result PrintAllQuestions goes on with.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* text = new QVBoxLayout;
    text->addWidget(about);
    text->addWidget(warning);
    text->addWidget(howTo);
    text->addLayout(steps);
    auto* top = new QHBoxLayout;
    top->addWidget(symbol, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Wrapped labels need their width before their height: the dialog gets
    // a width first, then grows to the height its text needs at that width.
    setMinimumWidth(520);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    // OK starts with the focus, so Enter goes straight on to the output.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

void WorksheetDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only now are the fonts final: tall enough for the text at this width.
    const int needed = layout()->totalHeightForWidth(width());
    // The height only grows. For example, if the text needs 300 pixels at a width of 520 and the
    // dialog is 260 tall, it becomes 520 by 300.
    if (height() < needed) resize(width(), needed);
}

// The parent is passed to every output, so their dialogs and messages appear over the same window
// as this explanation.
void PrintAllQuestions(QWidget* parent, const Template& t, WorksheetOutput how) {
    WorksheetDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return;
    switch (how) {
    case WorksheetOutput::Printer:
        toPrinter(parent, t);
        break;
    case WorksheetOutput::PrintPreview:
        toPreview(parent, t);
        break;
    case WorksheetOutput::Pdf:
        toPdf(parent, t);
        break;
    }
}

} // namespace lawcrate
