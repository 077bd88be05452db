// Printing, Save as PDF and export from the real main window: the warning
// before an unfinished document leaves the program, its three answers, and
// files that carry the document while the document itself stays as it was.

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "app/document_session.h"
#include "app/preferences.h"
#include "app/send_document.h"
#include "document/document.h"
#include "document/document_text.h"
#include "modal_windows.h"
#include "support/olefile.h"
#include "support/recording_notifier.h"
#include "ui/help_topic_dialog.h"
#include "window_test_folder.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;
using testing::Folder;
using testing::startIn;
using testing::whenModal;

// Answers the unfinished-document warning with the button of that text,
// after checking what it says.
void answerWarning(const char* button, bool* shown) {
    // whenModal arms a handler for the next QMessageBox shown modally and runs it inside that
    // box's event loop, so it must be armed before the action that raises the warning. The title
    // check is stored in shown rather than asserted, so the caller can check it once the action
    // returns.
    whenModal<QMessageBox>([button, shown](QMessageBox* box) {
        *shown = box->windowTitle() == QStringLiteral("Unfinished Document Warning ");
        // Choosing by button text lets one helper give any of the three answers: Cancel, Print or
        // Interview.
        EXPECT_TRUE(box->text().startsWith("You have chosen to print this document before"));
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QLatin1String(button)) b->click();
    });
}

// Three answers in turn on one window. Only the Print pass writes note.pdf, so the Cancel pass can
// check that the file does not exist yet.
TEST(DocumentOutput, AnUnfinishedDocumentIsPrintedOnlyWhenTheUserSaysSo) {
    const Folder folder;
    MainWindow window(folder.settings());
    startIn(window);
    ASSERT_TRUE(window.newDocument(folder.bundled("PMNOTE")));
    ASSERT_EQ(window.mode(), ApplicationMode::Interview);
    Document& doc = window.session().document();
    const std::string pdf = (folder.dir / "note.pdf").string();
    // Taken before any output, so the Print pass can show that writing the PDF leaves the
    // document's text as it was.
    const std::string textBefore = doc.text()->control().text();

    // In the interview, Cancel stays in it and nothing is written.
    bool shown = false;
    answerWarning("Cancel", &shown);
    // No file answer is queued for this pass: with Cancel, SaveAsPdf stops at the warning and
    // never reaches the file dialog.
    window.action(Command::SaveAsPdf)->trigger();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(window.mode(), ApplicationMode::Interview);

    // Print goes on to the file.
    shown = false;
    answerWarning("Print", &shown);
    // Queued before the trigger: after Print, the file dialog asks for a path, and this answer
    // gives it note.pdf.
    testing::answerFileDialog(pdf);
    window.action(Command::SaveAsPdf)->trigger();
    EXPECT_TRUE(shown);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_NE(doc.contents().summary.lastPrinted, 0u) << "a file printed counts as printed";
    // at() throws if safeKeeping has fewer than ten entries, so a short list fails the test as
    // well as an empty entry does.
    EXPECT_FALSE(doc.contents().safeKeeping.at(9).empty());
    EXPECT_EQ(doc.text()->control().text(), textBefore);
    // pdftotext is optional. The content check runs only when the shell finds it, so the test
    // still passes on machines without it.
    if (std::system("command -v pdftotext > /dev/null 2>&1") == 0) {
        const std::string text = testing::RunAndCapture("pdftotext '" + pdf + "' -");
        EXPECT_NE(text.find("PROMISSORY NOTE"), std::string::npos) << text;
    }

    // From the preview, Interview goes back to the interview.
    window.showDocumentIn(ApplicationMode::Preview);
    ASSERT_EQ(window.mode(), ApplicationMode::Preview);
    shown = false;
    answerWarning("Interview", &shown);
    window.action(Command::SaveAsPdf)->trigger();
    // Runs the events queued by the Interview answer before the mode is read.
    QApplication::processEvents();
    EXPECT_TRUE(shown);
    EXPECT_EQ(window.mode(), ApplicationMode::Interview);
}

// The bundled help file for SINGEL is written into the test folder before the window starts, with
// ViewSigning on, so printing can open the Signing Instructions topic.
TEST(DocumentOutput, PrintingShowsTheSigningInstructionsWhenThePreferencesSay) {
    const Folder folder;
    const QString will = folder.bundled("SINGEL");
    testing::writeFile(folder.dir / "SINGEL.lhf", testing::bundledHelpFile("SINGEL"));
    MainWindow window(folder.settings());
    startIn(window);
    window.preferences().setOn(Preference::ViewSigning, true);
    ASSERT_TRUE(window.newDocument(will));
    window.showDocumentIn(ApplicationMode::Preview);
    Document& doc = window.session().document();

    const std::string pdf = (folder.dir / "will.pdf").string();
    bool warned = false, signingShown = false;
    answerWarning("Print", &warned);
    // Print, unlike SaveAsPdf, goes through a QPrintDialog. printToFile points it at will.pdf
    // instead of a printer. The handlers are armed in the order the windows appear: warning, print
    // dialog, help topic.
    whenModal<QPrintDialog>(
        [&pdf](QPrintDialog* print) { ASSERT_TRUE(testing::printToFile(print, pdf)); });
    // Passes only when the title and the phrase "two witnesses" both match. Rejecting the help
    // dialog closes it so that printing goes on.
    whenModal<HelpTopicDialog>([&signingShown](HelpTopicDialog* dialog) {
        signingShown = dialog->windowTitle() == QStringLiteral("Signing Instructions") &&
                       dialog->findChild<QTextBrowser*>()->toPlainText().contains(
                           QStringLiteral("two witnesses"));
        dialog->reject();
    });
    window.action(Command::Print)->trigger();
    EXPECT_TRUE(warned);
    EXPECT_TRUE(signingShown);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_NE(doc.contents().summary.lastPrinted, 0u);
    if (std::system("command -v pdftotext > /dev/null 2>&1") == 0) {
        const std::string text = testing::RunAndCapture("pdftotext -layout '" + pdf + "' -");
        // With -layout the text follows page order. If the instructions come before the will's
        // heading, they were printed ahead of it. A missing instructions heading gives npos, which
        // is not less than anything, so the check fails.
        EXPECT_LT(text.find("Signing Instructions"), text.find("LAST WILL AND TESTAMENT"));
        EXPECT_NE(text.find("Initials:"), std::string::npos) << "on by default";
    }
}

// What Send hands to the mail program: a copy in a private folder, named
// from the title, written from the document as it is now, the document's own
// file and state untouched.
TEST(DocumentOutput, TheMailedCopyIsPrivateCurrentAndLeavesTheDocumentAlone) {
    const Folder folder;
    MainWindow window(folder.settings());
    startIn(window);
    ASSERT_TRUE(window.newDocument(folder.bundled("PMNOTE")));
    Document& doc = window.session().document();
    // After newDocument the focus is in the first interview box, so the typed answer reaches the
    // document's text before the send.
    QTest::keyClicks(QApplication::focusWidget(), "Lena Lender");
    ASSERT_NE(doc.text()->control().text().find("Lena Lender"), std::string::npos);
    // The path and the modified flag are taken before the send, so the send can be shown to change
    // neither.
    const std::string pathBefore = doc.path();
    const bool modifiedBefore = doc.isModified();

    SendFolder sendFolder;
    std::string error;
    // writeAttachment returns the written file's path. It returns an empty path on failure and
    // puts the reason in error, which the assertion prints.
    const std::string copy = sendFolder.writeAttachment(doc, SendFormat::Document, {}, error);
    ASSERT_FALSE(copy.empty()) << error;
    const std::string rtf = sendFolder.writeAttachment(doc, SendFormat::Rtf, {}, error);
    ASSERT_FALSE(rtf.empty()) << error;
    EXPECT_EQ(fs::path(copy).filename().string(), SafeFileName(doc.title()) + ".lcr");
    EXPECT_EQ(fs::path(rtf).extension(), ".rtf");
    EXPECT_NE(fs::path(copy).parent_path(), fs::path(rtf).parent_path())
        << "each send has a folder of its own";
    // The grandparent is the folder that holds each send's own folder. Every group and others
    // permission bit on it must be clear.
    const fs::perms folderMode =
        fs::status(fs::path(copy).parent_path().parent_path()).permissions();
    EXPECT_EQ(folderMode & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    EXPECT_EQ(doc.path(), pathBefore);
    EXPECT_EQ(doc.isModified(), modifiedBefore);
    EXPECT_NE(testing::readFile(rtf).find("Lena Lender"), std::string::npos);

    // The copy opens as a document with the answer typed.
    testing::RecordingNotifier notifier;
    // A separate session opens the copy from disk, so the check reads what was written, not the
    // window's document in memory.
    SessionDocumentHost host;
    DocumentSession reader(notifier, host, folder.settings());
    ASSERT_TRUE(reader.openDocument(copy));
    EXPECT_NE(reader.document().text()->control().text().find("Lena Lender"), std::string::npos);
}

TEST(DocumentOutput, ExportWritesTheChosenFormatAndLeavesTheDocumentAlone) {
    const Folder folder;
    MainWindow window(folder.settings());
    startIn(window);
    ASSERT_TRUE(window.newDocument(folder.bundled("PMNOTE")));
    window.showDocumentIn(ApplicationMode::Preview);
    Document& doc = window.session().document();
    const bool modifiedBefore = doc.isModified();
    // The control's RTF is taken before the export so that formatting, not only text, can be
    // compared afterwards.
    const std::string rtfBefore = doc.text()->control().toRtf();

    const std::string text = (folder.dir / "note.txt").string();
    // The second argument picks the dialog's file-type filter as a user would. Each export queues
    // its own answer before its trigger.
    testing::answerFileDialog(text, QStringLiteral("Text Only(*.txt)"));
    window.action(Command::Export)->trigger();
    ASSERT_TRUE(fs::exists(text));
    // rfind with start 0 can match only at position 0, so this checks that the file begins with
    // the cover-page heading and a blank line.
    EXPECT_EQ(testing::readFile(text).rfind("DOCUMENT DISCLAIMER COVER PAGE\n\n", 0), 0u);
    EXPECT_NE(testing::readFile(text).find("PROMISSORY NOTE"), std::string::npos);

    const std::string rtf = (folder.dir / "note.rtf").string();
    testing::answerFileDialog(rtf, QStringLiteral("Rich Text Format(*.rtf)"));
    window.action(Command::Export)->trigger();
    ASSERT_TRUE(fs::exists(rtf));
    // The same start-of-file check: the exported file must begin with {\rtf1.
    EXPECT_EQ(testing::readFile(rtf).rfind("{\\rtf1", 0), 0u);

    EXPECT_EQ(doc.text()->control().toRtf(), rtfBefore) << "the preview keeps its colours";
    EXPECT_EQ(doc.isModified(), modifiedBefore);
    EXPECT_EQ(window.mode(), ApplicationMode::Preview);
}

} // namespace
} // namespace lawcrate
