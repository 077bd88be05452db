// Print All Questions: the dialog's texts and names, Cancel ends the command,
// a cancelled printer dialog says so, and OK with a file name writes the PDF.

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "modal_windows.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "template/template_file.h"
#include "ui/worksheet_dialog.h"

namespace lawcrate {
namespace {

using testing::whenModal;

// Loads the bundled PMNOTE template. Its bytes become a compound file, which is handed back
// through file so the caller holds it alongside the template, and the template is read from that
// file's root.
std::unique_ptr<Template> bundledNote(std::unique_ptr<CompoundFile>& file) {
    const auto& bytes = testing::bundledTemplateBytes("PMNOTE");
    file = CompoundFile::fromBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return LoadTemplate(file->root());
}

// Looks up a standard button in the first QDialogButtonBox found among the dialog's children, so
// each dialog used here must have one.
QPushButton* button(QDialog* dialog, QDialogButtonBox::StandardButton which) {
    return dialog->findChild<QDialogButtonBox*>()->button(which);
}

// Label texts are collected in the order findChildren gives them, with empty labels skipped, so
// the expected list fixes both the wording and the order.
TEST(WorksheetDialog, ExplainsTheWorksheetAndNamesEveryControl) {
    WorksheetDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Print All Questions");
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts << label->text();
    EXPECT_EQ(
        texts,
        (QStringList{"This feature will print a worksheet containing all of the questions for this "
                     "document.  You can use this worksheet to collect the information you will "
                     "need at your leisure.",
                     "This worksheet is not a legally binding document.\n\nYou must enter the "
                     "information from this worksheet into Lawcrate to create a valid document.",
                     "To create and use a worksheet with all of this document's questions:",
                     "1.  Press the OK button to print the worksheet.",
                     "2.  Complete the worksheet using your information.",
                     "3.  Enter the information into Lawcrate.",
                     "4.  Follow the instructions at the end of the Interview to ensure\n     that "
                     "you have properly completed the document."}));
    EXPECT_EQ(button(&dialog, QDialogButtonBox::Ok)->text(), "OK");
    EXPECT_EQ(button(&dialog, QDialogButtonBox::Cancel)->text(), "Cancel");
    // A label or button without an accessible name fails and reports its class, so the control can
    // be found.
    for (const QWidget* w : dialog.findChildren<QWidget*>())
        if (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        }
}

// After Cancel the command returns at once: a printer or file dialog would
// hold it.
TEST(WorksheetDialog, CancelEndsTheCommand) {
    // All three outputs are tried. In each one, the handler given to whenModal presses Cancel once
    // the worksheet dialog is modal.
    std::unique_ptr<CompoundFile> file;
    const std::unique_ptr<Template> t = bundledNote(file);
    for (const WorksheetOutput how :
         {WorksheetOutput::Printer, WorksheetOutput::PrintPreview, WorksheetOutput::Pdf}) {
        whenModal<WorksheetDialog>(
            [](WorksheetDialog* dialog) { button(dialog, QDialogButtonBox::Cancel)->click(); });
        PrintAllQuestions(nullptr, *t, how);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// The handlers are nested in the order the windows appear. OK brings up the print dialog, and the
// message box handler is armed before the print dialog is rejected, since that rejection is what
// brings the message up.
TEST(WorksheetDialog, ACancelledPrinterDialogSaysSo) {
    std::unique_ptr<CompoundFile> file;
    const std::unique_ptr<Template> t = bundledNote(file);
    QString told;
    whenModal<WorksheetDialog>([&told](WorksheetDialog* dialog) {
        whenModal<QPrintDialog>([&told](QPrintDialog* printer) {
            whenModal<QMessageBox>([&told](QMessageBox* box) {
                // The message text is kept and the box is accepted, so the command can return and
                // the text can be compared afterwards.
                told = box->text();
                box->accept();
            });
            printer->reject();
        });
        button(dialog, QDialogButtonBox::Ok)->click();
    });
    PrintAllQuestions(nullptr, *t, WorksheetOutput::Printer);
    EXPECT_EQ(told, "Printing has been canceled; or no printer selected.");
}

// Printed as a user prints to a file: the pages come out of the printer.
TEST(WorksheetDialog, OkAndAPrinterPrintTheWorksheet) {
    std::unique_ptr<CompoundFile> file;
    const std::unique_ptr<Template> t = bundledNote(file);
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / "printed-worksheet.pdf";
    // Any file from an earlier run is removed first, so only pages printed by this run can pass.
    std::filesystem::remove(path);
    bool printed = false;
    whenModal<WorksheetDialog>([&path, &printed](WorksheetDialog* dialog) {
        whenModal<QPrintDialog>([&path, &printed](QPrintDialog* print) {
            printed = testing::printToFile(print, path.string());
            if (printed) return;
            // Cancelled, the command says so: answered, so that the test fails
            // instead of waiting.
            whenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
            print->reject();
        });
        button(dialog, QDialogButtonBox::Ok)->click();
    });
    PrintAllQuestions(nullptr, *t, WorksheetOutput::Printer);
    // printed holds what printToFile returned, so a false gives this message instead of a missing
    // file later.
    ASSERT_TRUE(printed) << "the print dialog offers no PDF printer";
    const std::string text = path.string() + ".txt";
    // pdftotext must be on the path. The -layout option keeps each page's lines, and a nonzero
    // status stops the test before the text is read.
    ASSERT_EQ(std::system(("pdftotext -layout " + path.string() + " " + text).c_str()), 0);
    const std::string printedText = testing::readFile(text);
    EXPECT_NE(printedText.find("Interview Questions"), std::string::npos) << printedText;
    // Page 2 shows that the worksheet runs past its first page.
    EXPECT_NE(printedText.find("Page 2"), std::string::npos) << printedText;
}

TEST(WorksheetDialog, OkAndAFileNameWriteThePdf) {
    std::unique_ptr<CompoundFile> file;
    const std::unique_ptr<Template> t = bundledNote(file);
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / "dialog-worksheet.pdf";
    std::filesystem::remove(path);
    whenModal<WorksheetDialog>([&path](WorksheetDialog* dialog) {
        whenModal<QFileDialog>([&path](QFileDialog* files) {
            // value(0) gives an empty string when nothing is selected, and section('/', -1) keeps
            // only what follows the last slash, so just the suggested file name is compared.
            EXPECT_EQ(files->selectedFiles().value(0).section('/', -1),
                      "Promissory Note - Questions.pdf");
            // Typed, as a person would: selectFile() leaves a focused name box alone.
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) {
                ADD_FAILURE() << "no file name box";
                // Rejecting ends the modal file dialog, so PrintAllQuestions returns and the
                // failure is reported instead of the test waiting.
                static_cast<QDialog*>(files)->reject();
                return;
            }
            name->setText(QString::fromStdString(path.string()));
            static_cast<QDialog*>(files)->accept();
        });
        button(dialog, QDialogButtonBox::Ok)->click();
    });
    PrintAllQuestions(nullptr, *t, WorksheetOutput::Pdf);
    // rfind with a start of 0 can only match at the first byte, so this holds only when the file
    // begins with the PDF header.
    EXPECT_EQ(testing::readFile(path).rfind("%PDF-", 0), 0u);
}

} // namespace
} // namespace lawcrate
