// The document's lifecycle as the program's windows drive it: new, save,
// save as, reopen, close with its prompt, passwords, backups, and files that
// cannot be opened.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "app/scripted_interview_view.h"
#include "document/composition.h"
#include "document/document.h"
#include "document/document_classification.h"
#include "document/document_streams.h"
#include "document/document_text.h"
#include "document/legacy_data_file.h"
#include "document/storage_messages.h"
#include "interview/interview_flow.h"
#include "interview/interview_persistence.h"
#include "platform/compound_file.h"
#include "platform/file_faults.h"
#include "richtext/rich_text_document.h"
#include "support/bundled_templates.h"
#include "support/recording_notifier.h"
#include "template/fields.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

using testing::readFile;
using testing::writeFile;

// Compiles a bundled template into folder as NAME.CSI (as installedName
// when given, with its title replaced when title is given).
void installTemplate(const fs::path& folder, const std::string& name,
                     const std::string& installedName = "", const std::string& title = "") {
    // The file is named NAME.CSI, or installedName.CSI when one is given, in the folder given.
    const fs::path path = folder / ((installedName.empty() ? name : installedName) + ".CSI");
    // Without a new title, the bundled template's compiled bytes are copied as they are.
    if (title.empty()) return writeFile(path, testing::bundledTemplateBytes(name));
    std::string text = testing::bundledTemplateSource(name);
    // The search includes the leading newline, so only a line that begins with "title " counts.
    const std::size_t at = text.find("\ntitle ");
    const std::size_t end = text.find('\n', at + 1);
    // at+1 skips that newline and the length stops before the next one, so only the title line's
    // own text is replaced. For example, a title line given "Will/Testament" becomes "title
    // Will/Testament".
    text.replace(at + 1, end - at - 1, "title " + title);
    // The edited source is compiled with the bundled dictionary of the same name, since the
    // changed text has no compiled bytes of its own.
    writeFile(path, testing::compileWithBundledDictionary(text, name + ".lct"));
}

// The program around the document, scripted: it records what it was asked
// and answers from queues.
class ScriptedHost : public DocumentHost {
  public:
    // The interview can always be entered. Each host call is appended to calls, so tests can check
    // the order in which the document drove them.
    bool EnterInterview() override {
        calls.push_back("interview");
        return true;
    }
    // allowPreview lets a test refuse the preview; the call is recorded either way.
    bool EnterPreview() override {
        calls.push_back("preview");
        return allowPreview;
    }
    void EnterEditor() override { calls.push_back("editor"); }
    void ShowMainScreen() override { calls.push_back("main screen"); }
    void ConvertDocument(const std::string& path) override { converted.push_back(path); }
    // Each prompt is counted, even one answered with Cancel. Answers come off the front of
    // openPasswords, and an empty queue returns no value, which fails the open.
    std::optional<std::string> AskOpenPassword() override {
        ++passwordPrompts;
        if (openPasswords.empty()) return std::nullopt;
        std::string p = openPasswords.front();
        openPasswords.erase(openPasswords.begin());
        return p;
    }
    // hasPassword is recorded per prompt, so a test can tell whether the dialog offered a
    // current-password entry; entries are queued like the open passwords.
    std::optional<PasswordEntries> AskPasswordChange(bool hasPassword) override {
        currentFieldOpen.push_back(hasPassword);
        if (passwordChanges.empty()) return std::nullopt;
        PasswordEntries e = passwordChanges.front();
        passwordChanges.erase(passwordChanges.begin());
        return e;
    }
    // Every proposal is recorded, and the same saveAsPath is returned each time; while it is
    // unset, no value is returned.
    std::optional<std::string> AskSaveAsPath(const std::string& proposed) override {
        proposedPaths.push_back(proposed);
        return saveAsPath;
    }
    // With no figure set, the base class's own answer for the folder is used, so only tests that
    // set one see a faked amount of free space.
    std::uint64_t FreeKilobytes(const std::string& folder) override {
        return freeKilobytes ? *freeKilobytes : DocumentHost::FreeKilobytes(folder);
    }
    // Setting timerAvailable to false makes starting the timer fail, which the document must
    // report to the user.
    bool StartAutosaveTimer() override {
        calls.push_back("timer on");
        return timerAvailable;
    }
    void StopAutosaveTimer() override { calls.push_back("timer off"); }

    std::vector<std::string> calls, converted, proposedPaths, openPasswords;
    std::vector<PasswordEntries> passwordChanges;
    std::vector<bool> currentFieldOpen;
    std::optional<std::string> saveAsPath;
    bool timerAvailable = true;
    std::optional<std::uint64_t> freeKilobytes;
    int passwordPrompts = 0;
    bool allowPreview = true;
};

class DocumentLifecycle : public ::testing::Test {
  protected:
    // Templates are installed once per process and shared by every test in the suite. remove_all
    // clears anything left by an earlier process with the same id. Tests that install extra
    // templates add them to this same folder, where they stay for later tests.
    static void SetUpTestSuite() {
        // One folder per process: the tests run as parallel processes.
        templates_ =
            fs::path(::testing::TempDir()) / ("lifecycle_templates_" + std::to_string(::getpid()));
        fs::remove_all(templates_);
        fs::create_directories(templates_);
        installTemplate(templates_, "SINGEL");
        installTemplate(templates_, "PMNOTE");
    }
    static void TearDownTestSuite() { fs::remove_all(templates_); }

    // Each test gets its own folder, named after the test, emptied and recreated with a backups
    // folder. The document is made only after those folders exist, since its settings point into
    // them.
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / "lifecycle" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "backups");
        doc_ = makeDocument();
    }

    // The document is built on the fixture's notifier and host, so everything it shows or asks
    // lands in notifier_ and host_. The only template folder is the suite's, and backups go to
    // this test's folder.
    std::unique_ptr<Document> makeDocument(AutosaveSettings autosave = {}) {
        Document::Settings s;
        s.templateFolders = {templates_.string()};
        s.backupFolder = (dir_ / "backups").string();
        s.autosave = autosave;
        return std::make_unique<Document>(notifier_, host_, s);
    }

    // Gives the path where installTemplate put a template of that name.
    std::string templatePath(const std::string& name) const {
        return (templates_ / (name + ".CSI")).string();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A will with the testator's name answered, as the interview would.
    void newWill(const std::string& testator = "Mary Jane Smith") {
        // An ASSERT inside a void helper ends only the helper; the calling test carries on with
        // the failure recorded.
        ASSERT_TRUE(doc_->NewDocument(templatePath("SINGEL")));
        answer("TNAM", testator);
    }

    // The answer goes in at instance 0 through the field found by its token; a token the template
    // lacks fails here before SetAnswer is reached.
    void answer(const char* token, const std::string& text) {
        const CcsiField* f = doc_->tmpl()->FindFieldByToken(tokenFromText(token));
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(doc_->answers()->SetAnswer(AnswerValue::text(text), *f, 0, true));
    }

    // Returns the document's whole current text, from position 0 to the control's length.
    std::string text() { return doc_->text()->control().text(0, doc_->text()->control().length()); }

    // The text a full composition of the document's answers gives. It fills
    // the template's tables, which the document's text is then told of.
    std::string composedAnew(const CompositionSettings& settings = {}) {
        // Repeat instances must be sized from the answers before composing. Composing rewrites the
        // template's position tables, so the document's text is told they were replaced before
        // anything reads them again.
        SizeRepeatInstances(*doc_->tmpl(), *doc_->answers());
        std::string composed = ComposeDocument(*doc_->tmpl(), *doc_->answers(), settings).text;
        doc_->text()->PositionTablesReplaced();
        return composed;
    }

    // A saved will at name, closed again.
    std::string savedWill(const std::string& name) {
        // Leaves doc_ closed, with the will saved at the path given. The host is given the path in
        // advance, so Save's question is answered.
        newWill();
        host_.saveAsPath = path(name);
        EXPECT_TRUE(doc_->Save());
        EXPECT_TRUE(doc_->Close());
        return path(name);
    }

    // Static, so the template folder made in SetUpTestSuite serves every test; it needs the
    // definition outside the class.
    static fs::path templates_;
    fs::path dir_;
    testing::RecordingNotifier notifier_;
    ScriptedHost host_;
    std::unique_ptr<Document> doc_;
};

fs::path DocumentLifecycle::templates_;

TEST_F(DocumentLifecycle, NewSaveReopenKeepsAnswersTextAndMode) {
    newWill();
    EXPECT_EQ(doc_->title(), "Last Will and Testament");
    EXPECT_EQ(doc_->mode(), ApplicationMode::Interview);
    // A new document is fresh and has no file, yet counts as modified once an answer has changed
    // its text.
    EXPECT_TRUE(doc_->isFresh());
    EXPECT_FALSE(doc_->hasFile());
    EXPECT_TRUE(doc_->isModified()) << "an answer changes the text";
    const std::string composed = text();
    ASSERT_NE(composed.find("Mary Jane Smith"), std::string::npos);

    // Save without a file asks where, proposing the title in the user's folder.
    host_.saveAsPath = path("will.lcr");
    // With no file, Save asks the host for a path, proposing the template's title with .lcr. After
    // saving, the title becomes the file's name.
    ASSERT_TRUE(doc_->Save());
    ASSERT_EQ(host_.proposedPaths.size(), 1u);
    EXPECT_EQ(fs::path(host_.proposedPaths[0]).filename(), "Last Will and Testament.lcr");
    EXPECT_TRUE(doc_->hasFile());
    EXPECT_FALSE(doc_->isModified());
    EXPECT_EQ(doc_->title(), "will.lcr");
    EXPECT_EQ(doc_->path(), path("will.lcr"));

    // Nothing changed: Save writes nothing and succeeds.
    const std::string bytes = readFile(path("will.lcr"));
    // A second Save with nothing changed must leave the file's bytes exactly as they were.
    ASSERT_TRUE(doc_->Save());
    EXPECT_EQ(readFile(path("will.lcr")), bytes);

    // Closing an unchanged document does not ask.
    ASSERT_TRUE(doc_->Close());
    // An unmodified document closes without a prompt, resets its title to Untitled and hands
    // control back to the main screen.
    EXPECT_TRUE(notifier_.messages.empty());
    EXPECT_FALSE(doc_->isLoaded());
    EXPECT_EQ(doc_->title(), "Untitled");
    EXPECT_EQ(host_.calls.back(), "main screen");

    host_.calls.clear();
    ASSERT_TRUE(doc_->OpenDocument(path("will.lcr")));
    // Reopening enters only the interview, the mode the document was saved in; neither the preview
    // nor the editor is asked for.
    EXPECT_EQ(host_.calls, std::vector<std::string>{"interview"});
    EXPECT_EQ(doc_->mode(), ApplicationMode::Interview);
    EXPECT_EQ(text(), composed);
    EXPECT_FALSE(doc_->isModified());
    const CcsiField* name = doc_->tmpl()->FindFieldByToken(tokenFromText("TNAM"));
    EXPECT_EQ(doc_->answers()->GetAnswer(name->token(), 0)->asText(), "Mary Jane Smith");
    // The first save records revision 1 and the application's name in the summary; the save made
    // later in this test gives revision 2.
    EXPECT_EQ(doc_->contents().summary.revisionNumber, "1");
    EXPECT_EQ(doc_->contents().summary.applicationName, "Lawcrate");

    // Opening the document already open changes nothing.
    EXPECT_TRUE(doc_->OpenDocument(path("will.lcr")));
    // Opening the path already open succeeds and leaves the document on the same path.
    EXPECT_EQ(doc_->path(), path("will.lcr"));

    // A change saved in place, then seen on the next open.
    answer("TNAM", "Mary J. Smith");
    ASSERT_TRUE(doc_->Save());
    // The host was asked for a path only once: a document that already has a file saves to it.
    EXPECT_TRUE(host_.proposedPaths.size() == 1u) << "a document with a file is not asked where";
    ASSERT_TRUE(doc_->Close());
    ASSERT_TRUE(doc_->OpenDocument(path("will.lcr")));
    EXPECT_NE(text().find("Mary J. Smith"), std::string::npos);
    EXPECT_EQ(doc_->contents().summary.revisionNumber, "2");
}

// Save As writes the changed document to the new path and moves the document there, while the
// first file keeps its bytes.
TEST_F(DocumentLifecycle, SaveAsMovesTheDocumentAndKeepsTheOldFile) {
    const std::string first = savedWill("first.lcr");
    const std::string before = readFile(first);
    ASSERT_TRUE(doc_->OpenDocument(first));
    answer("TNAM", "Someone Else");
    host_.saveAsPath = path("second.lcr");
    ASSERT_TRUE(doc_->SaveAs());
    EXPECT_EQ(doc_->path(), path("second.lcr"));
    EXPECT_EQ(readFile(first), before);
    ASSERT_TRUE(doc_->Close());
    ASSERT_TRUE(doc_->OpenDocument(path("second.lcr")));
    EXPECT_NE(text().find("Someone Else"), std::string::npos);
}

// Proposals skip names already taken: with the plain name and number 1 present, number 2 is
// proposed.
TEST_F(DocumentLifecycle, SaveAsProposesAFreeNumberedName) {
    newWill();
    writeFile(path("Last Will and Testament.lcr"), "x");
    writeFile(path("Last Will and Testament 1.lcr"), "x");
    EXPECT_EQ(doc_->ProposedSaveAsPath(dir_.string()), path("Last Will and Testament 2.lcr"));

    // A document with a file proposes its own name, numbered in the folder given.
    host_.saveAsPath = path("mine.lcr");
    ASSERT_TRUE(doc_->Save());
    // Once saved as mine.lcr, the document proposes its own file name. In its own folder that name
    // is taken, so "mine 1" is proposed; in the backups folder the plain name is free.
    EXPECT_EQ(doc_->ProposedSaveAsPath(dir_.string()), path("mine 1.lcr"));
    EXPECT_EQ(doc_->ProposedSaveAsPath((dir_ / "backups").string()),
              (dir_ / "backups" / "mine.lcr").string());

    // A title's slashes cannot make folders of the name.
    installTemplate(templates_, "SINGEL", "SLASHED", "Will/Testament");
    // The will is installed again as SLASHED.CSI with a title holding a slash, and the proposal
    // turns that slash into a hyphen.
    ASSERT_TRUE(doc_->NewDocument(templatePath("SLASHED")));
    EXPECT_EQ(doc_->ProposedSaveAsPath(dir_.string()), path("Will-Testament.lcr"));
}

// The limit lies between 249 and 250 kilobytes. Below it the save is refused with one message and
// caption, and neither a file nor a document path is made; at it the save goes ahead.
TEST_F(DocumentLifecycle, FreeSpaceBelowTheMinimumRefusesTheSave) {
    newWill();
    host_.freeKilobytes = 249;
    EXPECT_FALSE(doc_->SaveDocument(path("full.lcr")));
    ASSERT_EQ(notifier_.messages.size(), 1u);
    EXPECT_EQ(notifier_.messages[0], "Not enough disk space exists to save document.");
    EXPECT_EQ(notifier_.captions[0], "Unable to save document");
    EXPECT_FALSE(fs::exists(path("full.lcr")));
    EXPECT_FALSE(doc_->hasFile());

    host_.freeKilobytes = 250;
    EXPECT_TRUE(doc_->SaveDocument(path("full.lcr")));
}

// A path in a folder that does not exist fails with a message naming that path. The document keeps
// its old path, its changes and its revision, and the file on disk stays untouched.
TEST_F(DocumentLifecycle, AFailedSaveKeepsTheDocumentAsItWas) {
    const std::string will = savedWill("will.lcr");
    const std::string before = readFile(will);
    ASSERT_TRUE(doc_->OpenDocument(will));
    answer("TNAM", "Changed");
    EXPECT_FALSE(doc_->SaveDocument(path("no/such/folder/will.lcr")));
    ASSERT_EQ(notifier_.messages.size(), 1u);
    EXPECT_EQ(notifier_.messages[0],
              "The path " + path("no/such/folder/will.lcr") + " could not be found.");
    EXPECT_EQ(doc_->path(), will);
    EXPECT_TRUE(doc_->isModified());
    EXPECT_EQ(doc_->contents().summary.revisionNumber, "1");
    EXPECT_EQ(readFile(will), before);
}

// Every file operation of a save, failing in turn: the document on disk is
// the old one, the user reads the storage message, and the document stays
// open with its changes. Only the last step, the folder sync after the new
// file is in place, cannot undo the save.
TEST_F(DocumentLifecycle, EachFailingStepOfASaveKeepsTheOldDocumentAndSaysSo) {
    // Two children are answered, so the saved document also holds answers for repeated instances.
    newWill();
    answer("KIDS", "1");
    const CcsiField* child = doc_->tmpl()->FindFieldByToken(tokenFromText("CNAM"));
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(doc_->answers()->SetAnswer(AnswerValue::text("Amy"), *child, 0, true));
    ASSERT_TRUE(doc_->answers()->SetAnswer(AnswerValue::text("Ben"), *child, 1, true));
    host_.saveAsPath = path("will.lcr");
    ASSERT_TRUE(doc_->Save());
    ASSERT_TRUE(doc_->Close());
    const std::string will = path("will.lcr");
    const std::string before = readFile(will);

    // n is the file operation planned to fail, counted from 1. Each pass reopens the saved will,
    // changes it, and tries to save with that fault in place.
    std::size_t n = 1;
    for (;; ++n) {
        SCOPED_TRACE(n);
        notifier_.messages.clear();
        ASSERT_TRUE(doc_->OpenDocument(will));
        answer("TNAM", "Changed Name");
        // Even passes fail with a full disk and odd ones with an input/output error, so both
        // storage messages are checked.
        const bool full = n % 2 == 0;
        PlanFileFault(n, full ? ENOSPC : EIO);
        const bool saved = doc_->Save();
        // The count of file operations the save performed is read before the plan is cleared.
        // Clearing it at once keeps the checks and the next open from meeting the fault.
        const std::size_t steps = FileOperationsSoFar();
        PlanFileFault(0, 0);
        // A save that succeeds despite the plan ends the loop. That is allowed only when the
        // planned operation was at or past the last one counted; in a save of four operations, a
        // fault planned for the fourth still leaves it saved.
        if (saved) {
            EXPECT_GE(n, steps) << "only the folder sync may fail and leave the save done";
            break;
        }
        EXPECT_EQ(readFile(will), before);
        ASSERT_EQ(notifier_.messages.size(), 1u);
        EXPECT_EQ(notifier_.messages[0],
                  full ? "There is insufficient disk space to complete operation."
                       : "A disk error occurred during a write operation.");
        EXPECT_TRUE(doc_->isModified()) << "the changes are still there to save";
        // The flag is cleared so that Close does not ask to save a change that could not be saved.
        doc_->setModified(false);
        ASSERT_TRUE(doc_->Close());
    }
    // The loop must have passed at least four operations. The final save changed the file, and no
    // temporary file starting with ".will.lcr." is left in the folder.
    EXPECT_GE(n, 4u) << "a save writes, flushes, renames and syncs its folder";
    EXPECT_NE(readFile(will), before);
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().rfind(".will.lcr.", 0), std::string::npos)
            << "no temporary file remains";
}

// The template is refused both by its own path and through a symbolic link to it, so the check
// cannot rest on how the path is spelled. The template stays byte for byte the same and the
// document stays modified.
TEST_F(DocumentLifecycle, ADocumentIsNeverSavedOverItsTemplate) {
    newWill();
    const std::string before = readFile(templatePath("SINGEL"));
    fs::create_symlink(templatePath("SINGEL"), path("link.CSI"));
    for (const std::string& target : {templatePath("SINGEL"), path("link.CSI")}) {
        SCOPED_TRACE(target);
        notifier_.messages.clear();
        EXPECT_FALSE(doc_->SaveDocument(target));
        ASSERT_EQ(notifier_.messages.size(), 1u);
        EXPECT_NE(notifier_.messages[0].find("is the template this document is made from"),
                  std::string::npos);
    }
    EXPECT_EQ(readFile(templatePath("SINGEL")), before);
    EXPECT_TRUE(doc_->isModified());
}

// The guardian's answer leaves the text unchanged, yet it marks the document modified, is saved,
// and is read back on the next open. Saving follows the answers, not only the text.
TEST_F(DocumentLifecycle, AnAnswerNoTextShowsIsStillSaved) {
    const std::string will = savedWill("will.lcr");
    ASSERT_TRUE(doc_->OpenDocument(will));
    // The guardian's article shows only when a child is a minor.
    const std::string before = text();
    answer("GNAM", "Gus Guardian");
    ASSERT_EQ(text(), before);
    EXPECT_TRUE(doc_->isModified());
    ASSERT_TRUE(doc_->Save());
    EXPECT_FALSE(doc_->isModified());
    ASSERT_TRUE(doc_->Close());
    ASSERT_TRUE(doc_->OpenDocument(will));
    const CcsiField* guardian = doc_->tmpl()->FindFieldByToken(tokenFromText("GNAM"));
    ASSERT_TRUE(doc_->answers()->GetAnswer(guardian->token(), 0));
    EXPECT_EQ(doc_->answers()->GetAnswer(guardian->token(), 0)->asText(), "Gus Guardian");
}

// Cancel at the prompt makes Close return false, marks the close as cancelled and keeps the
// document loaded; the prompt names the file by its title.
TEST_F(DocumentLifecycle, CloseAsksAndCancelKeepsTheDocumentOpen) {
    const std::string will = savedWill("will.lcr");
    const std::string before = readFile(will);
    ASSERT_TRUE(doc_->OpenDocument(will));
    answer("TNAM", "Changed");

    notifier_.answer = NotifyAnswer::Cancel;
    EXPECT_FALSE(doc_->Close());
    EXPECT_TRUE(doc_->cancelledClose());
    EXPECT_TRUE(doc_->isLoaded());
    ASSERT_EQ(notifier_.messages.size(), 1u);
    EXPECT_EQ(notifier_.messages[0], "Save changes to will.lcr?");

    // No closes without writing anything, while Yes saves before closing, and the next open shows
    // the saved change.
    notifier_.answer = NotifyAnswer::No;
    EXPECT_TRUE(doc_->Close());
    EXPECT_FALSE(doc_->isLoaded());
    EXPECT_EQ(readFile(will), before) << "No leaves the file exactly as it was";

    ASSERT_TRUE(doc_->OpenDocument(will));
    answer("TNAM", "Saved At Closing");
    notifier_.answer = NotifyAnswer::Yes;
    EXPECT_TRUE(doc_->Close());
    ASSERT_TRUE(doc_->OpenDocument(will));
    EXPECT_NE(text().find("Saved At Closing"), std::string::npos);
}

// The dialog is answered three times: an empty new password equal to the empty current one, then a
// confirmation that differs, then a valid change that takes effect only once saved.
TEST_F(DocumentLifecycle, PasswordIsAddedCheckedAndRemoved) {
    newWill();
    // The dialog's own checks do not use up an attempt.
    host_.passwordChanges = {{"", "", ""}, {"", "Secret", "Secrit"}, {"", "Secret", "Secret"}};
    ASSERT_TRUE(doc_->ChangePassword());
    // No password exists yet, so none of the three prompts offered a current-password entry.
    EXPECT_EQ(host_.currentFieldOpen, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(notifier_.messages,
              (std::vector<std::string>{
                  "The New and Current Passwords are not different.",
                  "The Confirm Password does not match the New Password.  Please try again.",
                  "The password will become permanent\nwhen this document is saved."}));
    // Setting a password marks the document modified even though its text is unchanged.
    EXPECT_TRUE(doc_->isModified());
    host_.saveAsPath = path("secret.lcr");
    ASSERT_TRUE(doc_->Save());
    ASSERT_TRUE(doc_->Close());

    // The stored form is not the password.
    {
        // The saved header is read directly; its stored form must contain the password in neither
        // spelling.
        auto file = CompoundFile::open(path("secret.lcr"), CompoundFile::Mode::ReadShared);
        const auto header = ReadHeader(file->root());
        ASSERT_TRUE(header);
        EXPECT_EQ(header->password.find("Secret"), std::string::npos);
        EXPECT_EQ(header->password.find("secret"), std::string::npos);
    }

    // Three wrong entries end the open without a fourth prompt.
    notifier_.messages.clear();
    // Three wrong entries fail the open after exactly three prompts and one message each; the
    // fourth queued entry, the right one, is never asked for.
    host_.openPasswords = {"one", "two", "three", "Secret"};
    EXPECT_FALSE(doc_->OpenDocument(path("secret.lcr")));
    EXPECT_EQ(host_.passwordPrompts, 3);
    EXPECT_EQ(notifier_.messages.size(), 3u);
    EXPECT_FALSE(doc_->isLoaded());

    // Case does not matter; Cancel fails the open.
    host_.passwordPrompts = 0;
    // An empty queue answers the prompt with no value and the open fails. The upper-case entry
    // then opens the document, since matching ignores case.
    host_.openPasswords = {};
    EXPECT_FALSE(doc_->OpenDocument(path("secret.lcr")));
    host_.openPasswords = {"SECRET"};
    ASSERT_TRUE(doc_->OpenDocument(path("secret.lcr")));

    // A wrong current password clears nothing; the right one removes it.
    notifier_.messages.clear();
    // The wrong current password only produces a message. The right one with empty new entries
    // removes the password, again only once saved.
    host_.passwordChanges = {{"wrong", "", ""}, {"secret", "", ""}};
    ASSERT_TRUE(doc_->ChangePassword());
    // With a password in place, the dialog now offers the current-password entry.
    EXPECT_EQ(host_.currentFieldOpen.back(), true);
    EXPECT_EQ(notifier_.messages,
              (std::vector<std::string>{
                  "An incorrect password has been entered.  Please enter the correct password.",
                  "The password will be permanently\nremoved when you save the document."}));
    ASSERT_TRUE(doc_->Save());
    ASSERT_TRUE(doc_->Close());
    host_.passwordPrompts = 0;
    ASSERT_TRUE(doc_->OpenDocument(path("secret.lcr")));
    // The removal was saved, so the next open asks for nothing.
    EXPECT_EQ(host_.passwordPrompts, 0);
    EXPECT_FALSE(doc_->hasPassword());
}

TEST_F(DocumentLifecycle, AutosaveWritesAPrivateCopyWhenDue) {
    // Autosave is enabled here with a count of 3; opening the document starts the host's timer.
    doc_ = makeDocument({true, 3});
    const std::string will = savedWill("will.lcr");
    const std::string before = readFile(will);
    ASSERT_TRUE(doc_->OpenDocument(will));
    EXPECT_EQ(host_.calls.back(), "timer on");
    answer("TNAM", "Unsaved Change");
    const fs::path backup = dir_ / "backups" / "AutoBack.lcr";

    // The backup is written on the third tick, not before, as AutoBack.lcr in the backups folder.
    // Its permissions, 0600, let only its owner read and write it.
    doc_->AutosaveTick();
    doc_->AutosaveTick();
    EXPECT_FALSE(fs::exists(backup));
    doc_->AutosaveTick();
    ASSERT_TRUE(fs::exists(backup));
    struct stat st {};
    ASSERT_EQ(::stat(backup.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The document keeps its own file and its unsaved state.
    EXPECT_EQ(doc_->path(), will);
    // Writing the backup leaves the document's own file, title, unsaved state and revision as they
    // were.
    EXPECT_EQ(doc_->title(), "will.lcr");
    EXPECT_TRUE(doc_->isModified());
    EXPECT_EQ(readFile(will), before);
    EXPECT_EQ(doc_->contents().summary.revisionNumber, "1");

    // The backup is a whole document with the change.
    {
        // A second document opens the backup as a whole document and finds the unsaved change in
        // its text. Its modified flag is cleared before it goes out of scope.
        auto other = makeDocument();
        ASSERT_TRUE(other->OpenDocument(backup.string()));
        const std::string backupText =
            other->text()->control().text(0, other->text()->control().length());
        EXPECT_NE(backupText.find("Unsaved Change"), std::string::npos);
        other->setModified(false);
    }

    // In preview no backup is written.
    fs::remove(backup);
    // Six ticks in preview, twice the count, write no backup.
    doc_->setMode(ApplicationMode::Preview);
    for (int i = 0; i < 6; ++i)
        doc_->AutosaveTick();
    EXPECT_FALSE(fs::exists(backup));

    // Closing removes the backups.
    doc_->setMode(ApplicationMode::Interview);
    // Back in the interview, three ticks write the backup again; closing without saving removes it
    // and returns to the main screen.
    for (int i = 0; i < 3; ++i)
        doc_->AutosaveTick();
    ASSERT_TRUE(fs::exists(backup));
    notifier_.answer = NotifyAnswer::No;
    ASSERT_TRUE(doc_->Close());
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(host_.calls.back(), "main screen");
}

// A save makes the header current whatever the file held, and records the
// profile in use; saving onto the document's own file under another
// spelling saves it in place.
TEST_F(DocumentLifecycle, ASaveMakesTheHeaderCurrent) {
    // The header is rewritten by hand with values a save must not keep: another header version,
    // zeroed reserved fields, a lower-case template name, an old title and a profile name.
    const std::string will = savedWill("will.lcr");
    {
        auto file = CompoundFile::open(will, CompoundFile::Mode::ReadWriteExclusive);
        auto header = ReadHeader(file->root());
        header->headerVersion = 4;
        header->reservedA = header->reservedB = 0;
        header->templateName = "singel";
        header->documentType = "Old Title";
        header->profileName = "Ann";
        WriteHeader(*header, file->root());
        file->commit();
    }
    // Opens the file on disk afresh on each call and returns its header.
    auto headerOf = [&] {
        auto file = CompoundFile::open(will, CompoundFile::Mode::ReadShared);
        return *ReadHeader(file->root());
    };
    // One pass runs with no profile in use and one with a profile. Each builds a new document with
    // that setting and saves onto the same file.
    for (const char* profile : {"", "Bob"}) {
        SCOPED_TRACE(std::string("profile in use: \"") + profile + "\"");
        Document::Settings settings;
        settings.templateFolders = {templates_.string()};
        settings.profileName = profile;
        doc_ = std::make_unique<Document>(notifier_, host_, settings);
        ASSERT_TRUE(doc_->OpenDocument(will)) << notifier_.messages.back();
        answer("TNAM", std::string("Changed for ") + profile);
        // The "." folder spells the document's own path differently; the save must go in place and
        // the document keep its path.
        const std::string sameFile = (dir_ / "." / "will.lcr").string();
        ASSERT_TRUE(doc_->SaveDocument(sameFile)) << notifier_.messages.back();
        EXPECT_EQ(doc_->path(), will) << "the document keeps its own name";
        ASSERT_TRUE(doc_->Close());
        // After each save, the header carries the current versions, reserved values 1 and 2, and
        // the template's installed name and title. It also carries the profile in use, or the
        // file's own profile when none is in use.
        const DocumentHeader h = headerOf();
        EXPECT_EQ(h.headerVersion, 3);
        EXPECT_EQ(h.layoutVersion, 2);
        EXPECT_EQ(h.reservedA, 1);
        EXPECT_EQ(h.reservedB, 2);
        EXPECT_EQ(h.templateName, "SINGEL");
        EXPECT_EQ(h.documentType, "Last Will and Testament");
        // *profile is nonzero only for a non-empty name.
        EXPECT_EQ(h.profileName, *profile ? profile : "Ann") << "no profile keeps the file's";
    }
}

// Restoring gives the text a full composition of the answers gives,
// dropping edits, after asking when the text has changed.
TEST_F(DocumentLifecycle, RestoreComposesTheTextAnewAfterAsking) {
    // Restoring an unchanged text needs no question.
    const std::string will = savedWill("will.lcr");
    ASSERT_TRUE(doc_->OpenDocument(will));
    const std::string composed = text();
    EXPECT_TRUE(doc_->RestoreDocument()) << "an unchanged text is restored without asking";
    EXPECT_TRUE(notifier_.messages.empty());

    // An edit, as the editor makes one.
    doc_->text()->control().replace(0, 0, "EDITED ", CharFormatSpec{});
    // After the insertion at position 0, Cancel at the "Restore Document?" prompt keeps the edit.
    notifier_.answer = NotifyAnswer::Cancel;
    EXPECT_FALSE(doc_->RestoreDocument());
    ASSERT_EQ(notifier_.captions.size(), 1u);
    EXPECT_EQ(notifier_.captions[0], "Restore Document?");
    EXPECT_EQ(text().rfind("EDITED ", 0), 0u) << "Cancel keeps the edit";

    // Ok replaces the edited text with a full composition of the answers, the same text the
    // document opened with.
    notifier_.answer = NotifyAnswer::Ok;
    EXPECT_TRUE(doc_->RestoreDocument());
    EXPECT_EQ(text(), composed);
    EXPECT_EQ(text(), composedAnew());
    EXPECT_TRUE(doc_->isModified()) << "the file may hold the edited text";
    // The restored text is saved and comes back on the next open.
    ASSERT_TRUE(doc_->Save());
    ASSERT_TRUE(doc_->Close());
    ASSERT_TRUE(doc_->OpenDocument(will));
    EXPECT_EQ(text(), composed);
}

// When the host cannot start the autosave timer, the new document still opens, and exactly one
// message tells the user that autosave could not save the document.
TEST_F(DocumentLifecycle, AutosaveWithoutATimerTellsTheUserToSave) {
    doc_ = makeDocument({true, 3});
    host_.timerAvailable = false;
    ASSERT_TRUE(doc_->NewDocument(templatePath("SINGEL")));
    ASSERT_EQ(notifier_.messages.size(), 1u);
    EXPECT_EQ(notifier_.messages[0].rfind("The program was not able to save your document with "
                                          "the Autosave feature.",
                                          0),
              0u);
}

// The interview drives the text answer by answer; at its end the text must
// be what a full composition of the answers gives, and the saved document
// must open again (its position tables fit its text).
TEST_F(DocumentLifecycle, AnInterviewLeavesTheTextOfAFullComposition) {
    // Each case names a template and its interview's answers by token, with one value per instance
    // for repeated fields.
    struct Case {
        const char* templateName;
        TypedAnswers answers;
    } cases[] = {
        {"SINGEL",
         {{"TNAM", {"Tess Testator"}},
          {"KIDS", {"1"}},
          {"CNAM", {"Amy", "Ben"}},
          {"CBRT", {"1/2/2015", "3/4/1990"}}}},
        {"PMNOTE", {{"INST", {"1"}}, {"HCOS", {"1"}}, {"CNAM", {"Carl", "Dora"}}}},
        {"RLEASE", {{"TNAM", {"Tina", "Tom", "Tess"}}}},
    };
    // RLEASE is installed into the shared template folder before its case is reached.
    installTemplate(templates_, "RLEASE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        ASSERT_TRUE(doc_->NewDocument(templatePath(c.templateName)));
        // The scripted view answers each page from the case's answers, while the flow drives the
        // document's template, answers and machine through the pages.
        ScriptedInterviewView view(*doc_->tmpl(), *doc_->answers(), notifier_);
        view.setAnswers(c.answers);
        InterviewFlow flow(*doc_->tmpl(), *doc_->answers(), *doc_->machine(), view.model());
        flow.StartInterview(InterviewFlow::NewInterview);
        // Pages advance until the flow fails, reaches its closing panel or asks for the preview.
        // The bound of 500 stops a flow that never ends, and the assertion after it tells such a
        // stop or a failure apart from a real end.
        for (int guard = 0;
             guard < 500 && !flow.failed() && !view.showsClosingPanel() && !view.previewRequested();
             ++guard)
            flow.NextPage();
        ASSERT_TRUE(view.showsClosingPanel() || view.previewRequested());

        // The text built answer by answer must equal a full composition of the same answers.
        const std::string incremental = text();
        EXPECT_EQ(incremental, composedAnew());

        // Saving and reopening must give back the same text, which needs the saved position tables
        // to fit it.
        const std::string saved = path(std::string(c.templateName) + ".lcr");
        ASSERT_TRUE(doc_->SaveDocument(saved));
        ASSERT_TRUE(doc_->Close());
        ASSERT_TRUE(doc_->OpenDocument(saved)) << notifier_.messages.back();
        EXPECT_EQ(text(), incremental);
    }
}

TEST_F(DocumentLifecycle, PreviewColoursAnswersAndLegalTerms) {
    // The answer is set and the flag then cleared, so the later check shows that entering the
    // preview by itself marks the document modified.
    ASSERT_TRUE(doc_->NewDocument(templatePath("PMNOTE")));
    const CcsiField* amount = doc_->tmpl()->FindFieldByToken(tokenFromText("AMNT"));
    ASSERT_TRUE(doc_->answers()->SetAnswer(AnswerValue::number(5000), *amount, 0, true));
    doc_->setModified(false);
    const RichTextDocument& control = doc_->text()->control();
    // Positions are sampled one character into each run, inside its formatting rather than at its
    // edge; both strings must be found in the interview text.
    const std::int64_t answerAt = static_cast<std::int64_t>(text().find("5,000.00"));
    const std::int64_t termAt = static_cast<std::int64_t>(text().find("principal amount"));
    ASSERT_GE(answerAt, 0);
    ASSERT_GE(termAt, 0);
    // In the interview, neither the answer nor the term carries formatting.
    EXPECT_FALSE(control.charFormatAt(answerAt + 1).colour);
    EXPECT_FALSE(control.charFormatAt(termAt + 1).underline);

    // In preview, the answer takes colour 0x0000FF and the term an underline with colour 0x00B900,
    // as compared here.
    doc_->setMode(ApplicationMode::Preview);
    EXPECT_EQ(control.charFormatAt(answerAt + 1).colour, std::optional<std::uint32_t>(0x0000FF));
    EXPECT_TRUE(control.charFormatAt(termAt + 1).underline);
    EXPECT_EQ(control.charFormatAt(termAt + 1).colour, std::optional<std::uint32_t>(0x00B900));
    EXPECT_TRUE(doc_->isModified());

    // An answer changed in the preview keeps its colour; a new colour is applied.
    ASSERT_TRUE(doc_->answers()->SetAnswer(AnswerValue::number(7000), *amount, 0, true));
    const std::int64_t changedAt = static_cast<std::int64_t>(text().find("7,000.00"));
    EXPECT_EQ(control.charFormatAt(changedAt + 1).colour, std::optional<std::uint32_t>(0x0000FF));
    CompositionSettings blue;
    blue.highlightColour = 0xFF0000;
    doc_->RefreshForPreferences(blue);
    EXPECT_EQ(control.charFormatAt(changedAt + 1).colour, std::optional<std::uint32_t>(0xFF0000));

    // Returning to the interview takes the colour and underline off again.
    doc_->setMode(ApplicationMode::Interview);
    EXPECT_FALSE(control.charFormatAt(changedAt + 1).colour);
    EXPECT_FALSE(control.charFormatAt(termAt + 1).underline);
}

// The fee is a tiny nonzero amount, and zerosShown is the text before any zero preference is
// applied.
TEST_F(DocumentLifecycle, ZeroAsUnderlineRefreshMatchesAFullComposition) {
    ASSERT_TRUE(doc_->NewDocument(templatePath("PMNOTE")));
    const CcsiField* fee = doc_->tmpl()->FindFieldByToken(tokenFromText("LFEE"));
    ASSERT_TRUE(doc_->answers()->SetAnswer(AnswerValue::number(0.000000005), *fee, 0, true));
    const std::string zerosShown = text();

    // Both settings are applied in turn. Each refresh must match a full composition with the same
    // settings, and only the setting switched on changes the text from zerosShown.
    for (const bool underline : {true, false}) {
        SCOPED_TRACE(underline ? "switched on" : "switched off");
        CompositionSettings settings;
        settings.zeroAsUnderline = underline;
        doc_->RefreshForPreferences(settings);
        const std::string refreshed = text();
        EXPECT_EQ(refreshed, composedAnew(settings));
        EXPECT_EQ(refreshed == zerosShown, !underline);
    }

    // The editor's text is the user's own: preferences leave it alone, and
    // serve the text composed anew when the document is restored.
    doc_->setMode(ApplicationMode::Editor);
    // In the editor, a refresh with the setting on leaves the text as it was. Restoring with Ok
    // then composes it with those settings, which differs from zerosShown.
    CompositionSettings on;
    on.zeroAsUnderline = true;
    doc_->RefreshForPreferences(on);
    EXPECT_EQ(text(), zerosShown);
    notifier_.answer = NotifyAnswer::Ok;
    ASSERT_TRUE(doc_->RestoreDocument());
    EXPECT_NE(text(), zerosShown);
    EXPECT_EQ(text(), composedAnew(on));
}

// Each leftover AutoBack file is renamed to the first free "Backup N" name for its extension,
// keeping its content. The call returns the new paths, here .lcr before .pef.
TEST(DocumentBackups, LeftoverBackupsAreKeptUnderFreeNumbers) {
    const fs::path dir = fs::path(::testing::TempDir()) / "leftover_backups";
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeFile(dir / "AutoBack.lcr", "first");
    EXPECT_EQ(KeepLeftoverBackups(dir.string()),
              std::vector<std::string>{(dir / "Backup 1.lcr").string()});
    // Backup 1.lcr exists now, so the second .lcr leftover becomes Backup 2.lcr, while the first
    // .pef still gets number 1.
    writeFile(dir / "AutoBack.lcr", "second");
    writeFile(dir / "AutoBack.pef", "editor");
    EXPECT_EQ(KeepLeftoverBackups(dir.string()),
              (std::vector<std::string>{(dir / "Backup 2.lcr").string(),
                                        (dir / "Backup 1.pef").string()}));
    EXPECT_EQ(readFile(dir / "Backup 1.lcr"), "first");
    EXPECT_EQ(readFile(dir / "Backup 2.lcr"), "second");
    EXPECT_FALSE(fs::exists(dir / "AutoBack.lcr"));
    // With no AutoBack file left, nothing is kept and the list is empty.
    EXPECT_TRUE(KeepLeftoverBackups(dir.string()).empty());
}

// Created with 10, the counter is due on the tenth tick and then counts again, so over 30 ticks it
// is due at 10, 20 and 30.
TEST(DocumentBackups, CounterIsDueEveryGivenMinutes) {
    AutosaveCounter counter(10);
    std::vector<int> due;
    for (int minute = 1; minute <= 30; ++minute)
        if (counter.tick()) due.push_back(minute);
    EXPECT_EQ(due, (std::vector<int>{10, 20, 30}));
}

// Each file that cannot be opened gives exactly one message, naming the path where the message
// text has one, and leaves no document loaded.
TEST_F(DocumentLifecycle, FilesThatCannotBeOpenedSayWhy) {
    writeFile(path("notes.txt"), "just some text");
    writeFile(path("letter.TBF"), "an edited letter of an earlier program");
    {
        // Creates a compound file holding only a header, whose template name is not installed.
        auto file = CompoundFile::create(path("other.lcr"));
        DocumentHeader header;
        header.templateName = "NOSUCH";
        WriteHeader(header, file->root());
        file->commit();
    }
    struct Case {
        std::string file;
        std::string message;
    } cases[] = {
        {"notes.txt", path("notes.txt") + " is not a Lawcrate data file."},
        {"letter.TBF",
         "This document cannot be opened in this program.  It has been created in the Editor of "
         "the previous version of Tradebrief or Lawcrate.\n\nBefore the Editor could be opened  "
         "in the earlier programs, the file this edited .TBF document is based on was saved with "
         "an .LDC file extension.  This .LDC file can be opened  by this program."},
        {"missing.lcr", path("missing.lcr") + " could not be found."},
        {"other.lcr",
         "The requested document cannot be found or has been damaged.\nYou must run this "
         "program's Setup utility again and \nselect the \"Re-install\" option to install the "
         "necessary files."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        notifier_.messages.clear();
        EXPECT_FALSE(doc_->OpenDocument(path(c.file)));
        ASSERT_EQ(notifier_.messages.size(), 1u);
        EXPECT_EQ(notifier_.messages[0], c.message);
        EXPECT_FALSE(doc_->isLoaded());
    }
}

// The editor's text is the user's own: it may be shorter or longer than
// the composition whose positions the document still keeps for restoring.
TEST_F(DocumentLifecycle, AnEditedTextOfAnyLengthOpensAgain) {
    for (const bool shorter : {true, false}) {
        SCOPED_TRACE(shorter ? "shortened" : "lengthened");
        const std::string name = shorter ? "short.lcr" : "long.lcr";
        newWill();
        doc_->setMode(ApplicationMode::Editor);
        RichTextDocument& control = doc_->text()->control();
        // Shortening deletes the first half of the text, and lengthening inserts a sentence at its
        // start; either way the text no longer matches the composition's positions.
        if (shorter)
            control.replace(0, control.length() / 2, "", CharFormatSpec{});
        else
            control.replace(0, 0, "A much longer beginning. ", CharFormatSpec{});
        host_.saveAsPath = path(name);
        ASSERT_TRUE(doc_->Save());
        const std::string saved = text();
        ASSERT_TRUE(doc_->Close());
        ASSERT_TRUE(doc_->OpenDocument(path(name))) << ::testing::PrintToString(notifier_.messages);
        EXPECT_EQ(text(), saved);
        ASSERT_TRUE(doc_->Close());
    }
}

TEST_F(DocumentLifecycle, DamagedDocumentsAreRefusedWithTheirPath) {
    // Each damage is one that used to open: answers silently missing, or
    // positions that no longer describe the text.
    auto cut = [](CompoundStorage& root, const std::string& stream) {
        // Keeps the first half of a stream's bytes and writes them back under the same name.
        Bytes bytes = root.openStream(stream)->data();
        bytes.resize(bytes.size() / 2);
        root.createStream(stream).replace(bytes);
    };
    // Each entry pairs a name for the trace with the damage done to the saved file's root storage.
    const std::pair<const char*, std::function<void(CompoundStorage&)>> damages[] = {
        {"positions cut short", [&](CompoundStorage& root) { cut(root, kPreviewStateStream); }},
        {"answer page missing", [](CompoundStorage& root) { ASSERT_TRUE(root.remove("CVDXM#0")); }},
        {"answer page cut short", [&](CompoundStorage& root) { cut(root, "CVDXM#0"); }},
        {"answer page emptied",
         [](CompoundStorage& root) {
             root.createStream("CVDXM#0").replace({0, 0});
         }},
        {"index names a page that does not exist",
         [](CompoundStorage& root) {
             // The index's bytes are edited in place through the reference that data() returns.
             Bytes& index = root.openStream("DATAINDEX")->data();
             index[2 + 6] = 9; // the first entry's page
         }},
        {"text longer than its positions",
         [](CompoundStorage& root) {
             Bytes& rtf = root.openStream(kContentsStream)->data();
             const std::string more = "Added outside the program.\\par ";
             // Searching from the end finds the last '}'. base() minus one turns the reverse
             // iterator into a forward one at that brace, so the text goes in just before the
             // final closing brace.
             const auto end = std::find(rtf.rbegin(), rtf.rend(), '}').base() - 1;
             rtf.insert(end, more.begin(), more.end());
         }},
    };
    // Each damage is applied to a freshly saved will and committed before the open is tried.
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        const std::string will = savedWill(std::string(what) + ".lcr");
        {
            auto file = CompoundFile::open(will, CompoundFile::Mode::ReadWriteExclusive);
            damage(file->root());
            file->commit();
        }
        // Opening it in place of a good document leaves no document at all.
        ASSERT_TRUE(doc_->OpenDocument(savedWill("good.lcr")));
        // Messages from opening the good document are cleared, so the count below holds only the
        // refusal. The failed open must leave no document, the title Untitled and no file.
        notifier_.messages.clear();
        EXPECT_FALSE(doc_->OpenDocument(will));
        ASSERT_EQ(notifier_.messages.size(), 1u);
        // Every damage gives the same message, naming the file's path.
        EXPECT_EQ(notifier_.messages[0], "Corrupted file encountered\n * " + will + " *");
        EXPECT_FALSE(doc_->isLoaded());
        EXPECT_EQ(doc_->title(), "Untitled");
        EXPECT_FALSE(doc_->hasFile());
    }
}

TEST_F(DocumentLifecycle, InterviewStateMissingOrDamaged) {
    const std::string will = savedWill("will.lcr");
    // The interview state's bytes are kept, so a damaged copy can be written back later.
    Bytes state;
    {
        auto file = CompoundFile::open(will, CompoundFile::Mode::ReadWriteExclusive);
        state = file->root().openStream(kInterviewStateStream)->data();
        ASSERT_TRUE(file->root().remove(kInterviewStateStream));
        file->commit();
    }
    // Without it the interview starts afresh.
    ASSERT_TRUE(doc_->OpenDocument(will)) << notifier_.messages.back();
    ASSERT_TRUE(doc_->Close());

    // A damaged one is refused.
    {
        auto file = CompoundFile::open(will, CompoundFile::Mode::ReadWriteExclusive);
        // The kept bytes, cut to half, are written back as the interview state.
        state.resize(state.size() / 2);
        file->root().createStream(kInterviewStateStream).replace(state);
        file->commit();
    }
    EXPECT_FALSE(doc_->OpenDocument(will));
    ASSERT_EQ(notifier_.messages.size(), 1u);
    EXPECT_EQ(notifier_.messages[0], "Corrupted file encountered\n * " + will + " *");
}

TEST_F(DocumentLifecycle, ADocumentInUseIsNotOpenedTwice) {
    const std::string will = savedWill("will.lcr");
    // This handle holds the file with exclusive access until the end of the test.
    auto holder = CompoundFile::open(will, CompoundFile::Mode::ReadWriteExclusive);
    // The document open now stays open, unchanged, and nobody is asked to save it.
    newWill("Open Now");
    // The share violation is the only message. The document already open keeps its changes, text
    // and title, and no save prompt appears.
    EXPECT_FALSE(doc_->OpenDocument(will));
    ASSERT_EQ(notifier_.messages.size(), 1u);
    EXPECT_EQ(notifier_.messages[0], "A share violation has occurred.");
    EXPECT_TRUE(doc_->isModified());
    EXPECT_NE(text().find("Open Now"), std::string::npos);
    EXPECT_EQ(doc_->title(), "Last Will and Testament");
}

TEST_F(DocumentLifecycle, FilesNeedingConversionGoToConversion) {
    // A document whose template has changed since it was saved.
    const std::string will = savedWill("will.lcr");
    {
        auto file = CompoundFile::open(will, CompoundFile::Mode::ReadWriteExclusive);
        auto header = ReadHeader(file->root());
        // Moving the template time by one is enough to classify the document as made from a
        // changed template.
        header->templateTime += 1;
        WriteHeader(*header, file->root());
        file->commit();
    }
    std::unique_ptr<Template> checked;
    // With a changed template, nothing is handed back through checked.
    EXPECT_EQ(ClassifyDocument(will, "", {templates_.string()}, &checked).flags,
              kClassTemplateChanged);
    EXPECT_FALSE(checked) << "a template that does not fit is not handed over";
    // The open fails and hands the path to the host's conversion instead.
    EXPECT_FALSE(doc_->OpenDocument(will));
    EXPECT_EQ(host_.converted, std::vector<std::string>{will});

    // Except a promissory note, which is never converted.
    ASSERT_TRUE(doc_->NewDocument(templatePath("PMNOTE")));
    host_.saveAsPath = path("note.lcr");
    ASSERT_TRUE(doc_->Save());
    ASSERT_TRUE(doc_->Close());
    {
        auto file = CompoundFile::open(path("note.lcr"), CompoundFile::Mode::ReadWriteExclusive);
        auto header = ReadHeader(file->root());
        // Only layoutVersion is lowered, to 1, on a saved promissory note.
        header->layoutVersion = 1;
        WriteHeader(*header, file->root());
        file->commit();
    }
    notifier_.messages.clear();
    // The note is not handed to conversion; converted still holds only the will, and the user is
    // told to make a new note.
    EXPECT_FALSE(doc_->OpenDocument(path("note.lcr")));
    EXPECT_EQ(host_.converted.size(), 1u);
    ASSERT_EQ(notifier_.messages.size(), 1u);
    EXPECT_EQ(notifier_.messages[0],
              "The Promissory Note cannot be converted. You should create a new Promissory Note "
              "with the data from the existing document.");
}

TEST_F(DocumentLifecycle, ClassificationOfFiles) {
    const std::string will = savedWill("will.lcr");
    writeFile(path("notes.txt"), "just some text");

    // A legacy data file names its template by its key prefix.
    std::string legacy(256, '\0');
    // The legacy file is 256 zero bytes with the signature at the start and "SINGEL" at offset 86;
    // bytes 80 to 82 get fixed values.
    const std::string_view signature = LegacyDataFile::kSignature;
    legacy.replace(0, signature.size(), signature);
    legacy[80] = 0x00;
    legacy[81] = 0x07;
    legacy[82] = 8;
    legacy.replace(86, 6, "SINGEL");
    // The last two bytes hold the 16-bit sum of bytes 0 to 253, wrapping past 65535, low byte
    // first: a sum of 0x1234 stores 0x34 then 0x12.
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < 254; ++i)
        sum = static_cast<std::uint16_t>(sum + static_cast<std::uint8_t>(legacy[i]));
    legacy[254] = static_cast<char>(sum & 0xFF);
    legacy[255] = static_cast<char>(sum >> 8);
    writeFile(path("old.ldf"), legacy);

    const std::vector<std::string> folders = {templates_.string()};
    std::unique_ptr<Template> checked;
    // A good will gives no flags, and the template it checked is handed over.
    EXPECT_EQ(ClassifyDocument(will, "", folders, &checked).flags, 0);
    ASSERT_TRUE(checked) << "the template checked is handed over for opening";
    EXPECT_EQ(checked->info().title, "Last Will and Testament");
    // Passing the same path as the open document gives kClassAlreadyOpen. An empty path cannot be
    // opened, a text file is not a document, and a missing file is not found. Without template
    // folders, the template is missing.
    EXPECT_EQ(ClassifyDocument(will, will, folders).flags, kClassAlreadyOpen);
    EXPECT_EQ(ClassifyDocument("", "", folders).flags, kClassCannotOpen);
    EXPECT_EQ(ClassifyDocument(path("notes.txt"), "", folders).flags, kClassNotADocument);
    EXPECT_EQ(ClassifyDocument(path("nothing.lcr"), "", folders).flags, kClassFileNotFound);
    EXPECT_EQ(ClassifyDocument(will, "", {}).flags, kClassTemplateMissing);
    // The legacy file is recognised by its signature, names SINGEL.CSI, finds it in the template
    // folder, and needs conversion.
    const DocumentClassification old = ClassifyDocument(path("old.ldf"), "", folders);
    EXPECT_EQ(old.flags, kClassLegacyDataFile);
    EXPECT_EQ(old.templateFileName, "SINGEL.CSI");
    EXPECT_EQ(old.templatePath, templatePath("SINGEL"));
    EXPECT_TRUE(NeedsConversion(old));

    // Opening hands it to conversion.
    EXPECT_FALSE(doc_->OpenDocument(path("old.ldf")));
    // The open fails, and the legacy file's path is what conversion receives.
    EXPECT_EQ(host_.converted, std::vector<std::string>{path("old.ldf")});
}

// The path goes only into messages whose text names a file; disk-full and unexpected errors leave
// it out.
TEST(StorageMessages, NameThePathWhereTheTextSaysSo) {
    const std::string p = "/home/ann/My Will.lcr";
    EXPECT_EQ(StorageMessage(StorageErrorCode::FileNotFound, p), p + " could not be found.");
    EXPECT_EQ(StorageMessage(StorageErrorCode::AccessDenied, p), "Access Denied - " + p + ".");
    EXPECT_EQ(StorageMessage(StorageErrorCode::InvalidFormat, p),
              "The file " + p + " is not a valid compound file.");
    EXPECT_EQ(StorageMessage(StorageErrorCode::DiskFull, p),
              "There is insufficient disk space to complete operation.");
    EXPECT_EQ(StorageMessage(StorageErrorCode::Unknown, p), "An unexpected error occurred.");
    // A read-only file system, and input/output errors while reading or writing.
    EXPECT_EQ(StorageMessage(StorageError::codeForErrno(EROFS), p), "Disk is write-protected.");
    // EIO gives a read error when the second argument is true, and a write error without it.
    EXPECT_EQ(StorageMessage(StorageError::codeForErrno(EIO, true), p),
              "A disk error occurred during a read operation.");
    EXPECT_EQ(StorageMessage(StorageError::codeForErrno(EIO), p),
              "A disk error occurred during a write operation.");
    // Answer-store failures have their own messages; bad data and a lock violation name the path.
    EXPECT_EQ(AnswerStoreMessage(kStoreBadData, p), "Corrupted file encountered\n * " + p + " *");
    EXPECT_EQ(AnswerStoreMessage(kStoreReadOnly, p), "Unable to perform requested operation.");
    EXPECT_EQ(AnswerStoreMessage(kStoreLockViolation, p), "File already in use - " + p + ".");
    EXPECT_EQ(AnswerStoreMessage(kStoreBadClass, p), "An unexpected error occurred.");
    // Paths reach the messages in the messages' own encoding.
    EXPECT_EQ(StorageMessage(StorageErrorCode::FileNotFound, "/tmp/caf\xC3\xA9"),
              "/tmp/caf\xE9 could not be found.");
}

} // namespace
} // namespace lawcrate
