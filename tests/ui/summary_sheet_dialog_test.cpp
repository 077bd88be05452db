// The "Summary Information" sheet as a user works it: typing, tabs, OK,
// Cancel and Print.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <unistd.h>

#include <filesystem>

#include "document/document.h"
#include "document/document_text.h"
#include "modal_windows.h"
#include "richtext/rich_text_document.h"
#include "support/bundled_templates.h"
#include "support/recording_notifier.h"
#include "ui/summary_sheet_dialog.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;
using testing::whenModal;

// 600000000 is 60 seconds times 10^7, a minute counted in 100-nanosecond ticks. run() adds three
// of these to the open time, and the Statistics page shows that as "3 min".
constexpr std::uint64_t kMinute = 600000000ULL;

// Finds the control by its accessible name, not its object name, among all descendants, and takes
// the first match. When none matches it records a non-fatal failure and returns null.
template <class T> T* named(QWidget* window, const char* name) {
    for (T* w : window->findChildren<T*>())
        if (w->accessibleName() == QLatin1String(name)) return w;
    ADD_FAILURE() << "no control named " << name;
    return nullptr;
}

QPushButton* button(QWidget* window, const char* name) {
    return named<QPushButton>(window, name);
}

// Clicks the tab's own rectangle so the tab bar's mouse handling is exercised. The ASSERT confirms
// the page actually changed.
void showPage(SummarySheetDialog* sheet, int index) {
    QTabBar* bar = sheet->tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(sheet->tabs()->currentIndex(), index);
}

// Clicks into a box and types, as a user does.
void typeInto(QWidget* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    // The click gives the box focus before typing, as a user would.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, text);
}

// A new promissory note, as the New command makes it.
class SummarySheetWindow : public ::testing::Test {
  protected:
    // The folder name joins the test's name and the process id, so runs of the same test in
    // separate processes do not share files.
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("ui_summary_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        fs::create_directories(dir_);
        testing::writeFile(dir_ / "PMNOTE.CSI", testing::bundledTemplateBytes("PMNOTE"));
        Document::Settings settings;
        settings.templateFolders = {dir_.string()};
        doc_ = std::make_unique<Document>(notifier_, host_, settings);
        ASSERT_TRUE(doc_->NewDocument((dir_ / "PMNOTE.CSI").string()));
        // The new document must start unmodified. A later isModified() result can then only come
        // from the sheet.
        ASSERT_FALSE(doc_->isModified());
    }
    void TearDown() override {
        // The document is released before its folder is removed.
        doc_.reset();
        fs::remove_all(dir_);
    }

    // No parent window is given. The time passed is three minutes after the document was opened.
    // The tests show the result is true only when the sheet changed the document: true after OK
    // with typing, false after Cancel or after OK with nothing typed.
    bool run() { return RunSummarySheet(nullptr, *doc_, doc_->openedAt() + 3 * kMinute); }

    fs::path dir_;
    testing::RecordingNotifier notifier_;
    DocumentHost host_;
    std::unique_ptr<Document> doc_;
};

TEST_F(SummarySheetWindow, OkKeepsTheTypedAuthorAndSigningDateWithTheDocument) {
    whenModal<SummarySheetDialog>([](SummarySheetDialog* sheet) {
        EXPECT_EQ(sheet->tabs()->currentIndex(), 0);
        typeInto(named<QLineEdit>(sheet, "Author"), "Ann Author");
        showPage(sheet, 1);
        typeInto(named<QLineEdit>(sheet, "Date this document was signed"), "June 1, 2024");
        showPage(sheet, 2);
        typeInto(named<QPlainTextEdit>(sheet, "I have given a copy of this document to"), "Bob");
        QTest::mouseClick(button(sheet, "OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(run());

    const DocumentContents& contents = doc_->contents();
    EXPECT_EQ(contents.summary.author, "Ann Author");
    EXPECT_EQ(contents.summary.dateSigned, "June 1, 2024");
    EXPECT_EQ(contents.summary.copyRecipients, "Bob");
    // Each typed value is also copied into its own slot of safeKeeping, matching the summary
    // field.
    EXPECT_EQ(contents.safeKeeping[2], "Ann Author");
    EXPECT_EQ(contents.safeKeeping[17], "June 1, 2024");
    EXPECT_EQ(contents.safeKeeping[21], "Bob");
    // The revision number stays "0" because the sheet does not let the user set statistics.
    EXPECT_EQ(contents.summary.revisionNumber, "0") << "the statistics are the program's";
    EXPECT_TRUE(doc_->isModified());
    EXPECT_FALSE(doc_->text()->control().modified()) << "the text itself was not edited";
}

TEST_F(SummarySheetWindow, CancelLeavesTheDocumentAsItWas) {
    const DocumentContents before = doc_->contents();
    whenModal<SummarySheetDialog>([](SummarySheetDialog* sheet) {
        typeInto(named<QLineEdit>(sheet, "Author"), "Ann Author");
        showPage(sheet, 1);
        typeInto(named<QLineEdit>(sheet, "Date this document was signed"), "June 1, 2024");
        // Cancel drops what was typed on both pages, so the summary and the safeKeeping slots
        // compare equal to the copy taken before.
        QTest::mouseClick(button(sheet, "Cancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(run());
    EXPECT_EQ(doc_->contents().summary, before.summary);
    EXPECT_EQ(doc_->contents().safeKeeping, before.safeKeeping);
    EXPECT_FALSE(doc_->isModified());
}

TEST_F(SummarySheetWindow, OkWithNothingTypedLeavesTheDocumentUnchanged) {
    whenModal<SummarySheetDialog>(
        [](SummarySheetDialog* sheet) { QTest::mouseClick(button(sheet, "OK"), Qt::LeftButton); });
    // OK with no edits counts as no change: run() returns false and the document stays unmodified.
    EXPECT_FALSE(run());
    EXPECT_FALSE(doc_->isModified());
}

TEST_F(SummarySheetWindow, TheSigningDateTakesThirtyFiveOfFortyCharactersTyped) {
    whenModal<SummarySheetDialog>([](SummarySheetDialog* sheet) {
        showPage(sheet, 1);
        QLineEdit* date = named<QLineEdit>(sheet, "Date this document was signed");
        // Forty characters are typed, but the box keeps only 35. OK then stores those 35.
        typeInto(date, QString(40, QLatin1Char('9')));
        EXPECT_EQ(date->text().size(), 35);
        QTest::mouseClick(button(sheet, "OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(run());
    EXPECT_EQ(doc_->contents().summary.dateSigned, std::string(35, '9'));
}

TEST_F(SummarySheetWindow, ALongerSigningDateFromTheFileIsShownWholeAndRefused) {
    // A 36-character date from the file is shown whole, one over the limit. OK is refused with a
    // message, and the sheet returns to page 1 at that field.
    doc_->contents().summary.dateSigned = std::string(36, '1');
    whenModal<SummarySheetDialog>([](SummarySheetDialog* sheet) {
        EXPECT_EQ(named<QLineEdit>(sheet, "Date this document was signed")->text().size(), 36);
        // Registered once, for the first OK only. After End and Backspace the date is 35
        // characters and the second OK is accepted.
        whenModal<QMessageBox>([](QMessageBox* box) {
            EXPECT_EQ(box->text(), "Please enter no more than 35 characters.");
            box->accept();
        });
        QTest::mouseClick(button(sheet, "OK"), Qt::LeftButton);
        EXPECT_TRUE(sheet->isVisible()) << "the sheet stays open";
        EXPECT_EQ(sheet->tabs()->currentIndex(), 1) << "at the signing date";
        QLineEdit* date = named<QLineEdit>(sheet, "Date this document was signed");
        QTest::keyClick(date, Qt::Key_End);
        QTest::keyClick(date, Qt::Key_Backspace);
        QTest::mouseClick(button(sheet, "OK"), Qt::LeftButton);
    });
    EXPECT_TRUE(run());
    EXPECT_EQ(doc_->contents().summary.dateSigned, std::string(35, '1'));
}

TEST_F(SummarySheetWindow, EnterMakesANewLineInCommentsAndConfirmsTheSheetElsewhere) {
    whenModal<SummarySheetDialog>([](SummarySheetDialog* sheet) {
        QPlainTextEdit* comments = named<QPlainTextEdit>(sheet, "Comments");
        typeInto(comments, "First line");
        // In the multi-line Comments box, plain Return adds a line and does not close the sheet.
        QTest::keyClick(comments, Qt::Key_Return);
        QTest::keyClicks(comments, "Second line");
        EXPECT_TRUE(sheet->isVisible());
        showPage(sheet, 1);
        QPlainTextEdit* location = named<QPlainTextEdit>(sheet, "The original document is located");
        typeInto(location, "Bank box 7");
        // In the location box a line break takes Ctrl+Return, and the plain Return afterwards
        // confirms the sheet. Both fields are stored with CR LF line ends.
        QTest::keyClick(location, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(location, "First National");
        QTest::keyClick(location, Qt::Key_Return);
    });
    EXPECT_TRUE(run());
    EXPECT_EQ(doc_->contents().summary.comments, "First line\r\nSecond line");
    EXPECT_EQ(doc_->contents().summary.originalLocation, "Bank box 7\r\nFirst National");
    EXPECT_EQ(doc_->contents().safeKeeping[4], "First line\r\nSecond line");
}

TEST_F(SummarySheetWindow, PrintThenCancelPrintsNothingAndTheDocumentKeepsItsValues) {
    const DocumentContents before = doc_->contents();
    whenModal<SummarySheetDialog>([](SummarySheetDialog* sheet) {
        typeInto(named<QLineEdit>(sheet, "Author"), "Ann Author");
        bool asked = false;
        whenModal<QPrintDialog>([&asked](QPrintDialog* print) {
            asked = true;
            print->reject();
        });
        QTest::mouseClick(sheet->printButton(), Qt::LeftButton);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(sheet->isVisible()) << "the sheet stays open";
        // The sheet keeps the typed author in its own copy while printing. The document itself
        // only changes on OK, so Cancel leaves it as before.
        EXPECT_EQ(sheet->sheet().summary.author, "Ann Author");
        QTest::mouseClick(button(sheet, "Cancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(run());
    EXPECT_EQ(doc_->contents().summary, before.summary);
    EXPECT_EQ(doc_->contents().safeKeeping, before.safeKeeping);
    EXPECT_FALSE(doc_->isModified());
}

TEST_F(SummarySheetWindow, PrintWritesTheSummaryAndTheDocumentKeepsItsValues) {
    const fs::path pdf = dir_ / "summary.pdf";
    whenModal<SummarySheetDialog>([&pdf](SummarySheetDialog* sheet) {
        typeInto(named<QLineEdit>(sheet, "Author"), "Ann Author");
        whenModal<QPrintDialog>([&pdf](QPrintDialog* print) {
            // A failed ASSERT returns from this handler without answering the print dialog.
            ASSERT_TRUE(testing::printToFile(print, pdf.string()));
        });
        QTest::mouseClick(sheet->printButton(), Qt::LeftButton);
        EXPECT_TRUE(sheet->isVisible()) << "the sheet stays open";
        QTest::mouseClick(button(sheet, "Cancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(run());
    // The summary reached the PDF even though the sheet was cancelled, so the document's author is
    // still empty.
    EXPECT_GT(fs::file_size(pdf), 0u);
    EXPECT_EQ(doc_->contents().summary.author, "");
}

TEST_F(SummarySheetWindow, PagesLabelsAndStatisticsAsTheSheetShowsThem) {
    whenModal<SummarySheetDialog>([](SummarySheetDialog* sheet) {
        EXPECT_EQ(sheet->windowTitle(), "Summary Information");
        QStringList captions;
        for (int i = 0; i < sheet->tabs()->count(); ++i)
            captions << sheet->tabs()->tabText(i);
        EXPECT_EQ(captions, QStringList({"Summary", "Safekeeping", "Copies", "Statistics"}));

        EXPECT_EQ(named<QLabel>(sheet, "Application")->text(), "Lawcrate");
        QLineEdit* templateName = named<QLineEdit>(sheet, "Template");
        EXPECT_EQ(templateName->text(), "PMNOTE.CSI");
        // The template name is filled in but hidden on the sheet, and Keywords cannot be edited.
        EXPECT_FALSE(templateName->isVisibleTo(sheet));
        EXPECT_FALSE(named<QLineEdit>(sheet, "Keywords")->isEnabled());

        showPage(sheet, 3);
        EXPECT_EQ(named<QLabel>(sheet, "Revision number")->text(), "0");
        EXPECT_EQ(named<QLabel>(sheet, "Total Editing Time")->text(), "3 min");
        EXPECT_EQ(named<QLabel>(sheet, "Last Printed")->text(), "");
        EXPECT_EQ(named<QLabel>(sheet, "Last Saved")->text(), "");
        EXPECT_NE(named<QLabel>(sheet, "Created")->text(), "");
        QStringList labels;
        // Only labels without an accessible name are collected, that is, the captions. The named
        // labels hold the values checked above.
        for (QLabel* label : sheet->findChildren<QLabel*>())
            if (label->accessibleName().isEmpty()) labels << label->text();
        for (const char* text :
             {"Application:", "Author:", "Comments:", "Date this document was signed:",
              "The original document is located:", "I plan to review this document:",
              "My copies of this document are located:", "I have given a copy of this document to:",
              "Last Saved By:", "Revision number:", "Total Editing Time:", "Last Printed:",
              "Created:", "Last Saved:"})
            EXPECT_TRUE(labels.contains(QLatin1String(text))) << text;

        // Every control that takes the keyboard has a name a screen reader can say.
        int controls = 0;
        for (QWidget* w : sheet->findChildren<QWidget*>()) {
            if (w->focusPolicy() == Qt::NoFocus) continue;
            // Children of a scroll area, such as the viewport of a multi-line box, are skipped.
            // Only the box itself must carry the accessible name.
            if (qobject_cast<QAbstractScrollArea*>(w->parentWidget())) continue;
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
            ++controls;
        }
        // At least 15 controls must take focus, and every one of them must have a name.
        EXPECT_GE(controls, 15) << "eleven boxes, the page tabs and four buttons";
        QTest::mouseClick(button(sheet, "Cancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(run());
}

} // namespace
} // namespace lawcrate
