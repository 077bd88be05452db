#pragma once
// The one document of the program: made from a template, opened, saved,
// saved under another name, closed, backed up, protected by a password.
// The same object serves every document in turn; between documents it is
// empty. It owns the template, the answers with their logic machine, the
// text kept current by composition, and the file's own records.
//
// The windows around it answer through DocumentHost (which file, which
// password, entering the interview or the preview); messages go through the
// Notifier. Nothing here needs a window, so the command-line tool and the
// tests use it exactly as the desktop program does.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "answers/answer_store.h"
#include "answers/document_answers.h"
#include "document/composition_settings.h"
#include "document/document_backups.h"
#include "document/document_file.h"
#include "interview/interview_persistence.h"

namespace lawcrate {

class LogicMachine;
class CompoundFile;
class DocumentText;
class Notifier;
class Template;

enum class SaveChangesAnswer { Yes, No, Cancel };

struct PasswordEntries {
    std::string current, newPassword, confirm;
};

// What the document asks of the program around it. The defaults suit a
// program without windows: everything is agreed to, nothing is asked.
class DocumentHost {
  public:
    virtual ~DocumentHost() = default;
    virtual bool AgreeToNewDocument() { return true; }
    virtual bool AgreeToOpenDocument() { return true; }
    // Requests to the main frame; false when it refuses.
    virtual bool EnterInterview() { return true; }
    virtual bool EnterPreview() { return true; }
    virtual void EnterEditor() {}
    virtual void ShowMainScreen() {}
    // The document's text and everything made from the template are about
    // to be freed: whatever shows them lets go now.
    virtual void ReleaseDocument() {}
    // A file that must be converted before it can be opened.
    virtual void ConvertDocument(const std::string& /*path*/) {}
    // Commits the question on screen; the interview's state while its window
    // exists (it is saved with the document).
    virtual std::optional<PersistentInterview> InterviewForSave() { return std::nullopt; }
    // The password of a protected document, as typed (UTF-8); nothing on Cancel.
    virtual std::optional<std::string> AskOpenPassword() { return std::nullopt; }
    // The password dialog's three entries, as typed (UTF-8); nothing on Cancel. hasPassword
    // says whether the Current entry is open.
    virtual std::optional<PasswordEntries> AskPasswordChange(bool /*hasPassword*/) {
        return std::nullopt;
    }
    // The path to save under, proposed first; nothing on Cancel.
    virtual std::optional<std::string> AskSaveAsPath(const std::string& /*proposed*/) {
        return std::nullopt;
    }
    // Free space of the folder in kilobytes.
    virtual std::uint64_t FreeKilobytes(const std::string& folder);
    // A once-a-minute timer calling AutosaveTick; false when none could be made.
    virtual bool StartAutosaveTimer() { return true; }
    virtual void StopAutosaveTimer() {}
    // Long work: a busy dialog with the text, or only the wait indicator
    // when the text is empty; until EndBusy.
    virtual void ShowBusy(const std::string& /*text*/) {}
    virtual void EndBusy() {}
};

class Document {
  public:
    // Saving needs this much free space (kilobytes) in the file's folder.
    static constexpr std::uint64_t kMinimumFreeKilobytes = 250;
    static constexpr int kPasswordAttempts = 3;

    struct Settings {
        std::vector<std::string> templateFolders;
        std::string backupFolder; // the user's own folder
        AutosaveSettings autosave;
        CompositionSettings composition;
        std::string profileName;
    };

    Document(Notifier& notifier, DocumentHost& host, Settings settings);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // A new document from the template file; false when it cannot be made.
    bool NewDocument(const std::string& templatePath);
    // Opens a saved document; files that need converting go to the host.
    bool OpenDocument(const std::string& path);
    // Saves to the document's file, or asks for one when it has none.
    bool Save();
    bool SaveAs();
    // Writes the document to path in one commit; the path becomes the
    // document's file on success.
    bool SaveDocument(const std::string& path);
    SaveChangesAnswer SaveChangesPrompt();
    // False when the user cancelled (cancelledClose() is then set).
    bool Close();
    // The password dialog; true when the password was changed.
    bool ChangePassword();
    // Composes the text anew from the answers, dropping what was edited in
    // it, after asking when the text has changed; false when the user
    // cancelled.
    bool RestoreDocument();
    // The autosave timer's minute: writes the backup when it is due.
    void AutosaveTick();
    // A copy of the document as it is now, answers and text, in a file of
    // its own; the document keeps its file and its unsaved state. Throws
    // when the copy cannot be written.
    void WriteCopy(const std::string& path);

    // The name Save As proposes in folder: the document's file name, or its
    // title with the extension, numbered until it is free.
    std::string ProposedSaveAsPath(const std::string& folder) const;
    // Where the backup of the document in its present mode goes.
    std::string BackupPath() const;

    bool isLoaded() const { return t_ != nullptr; }
    bool isModified() const;
    void setModified(bool modified);
    // The document's own records (its properties) changed: it is due a save,
    // while its text counts as unedited, so that nothing offers to restore it.
    void markRecordsChanged() { modified_ = true; }
    bool hasFile() const { return saved_; }
    // The personal profile in use, whose name the next save writes into the
    // document; empty when none is.
    void setProfileName(std::string name) { settings_.profileName = std::move(name); }
    const std::string& profileName() const { return settings_.profileName; }

    bool isFresh() const { return fresh_; }
    void clearFresh() { fresh_ = false; }
    bool cancelledClose() const { return cancelClose_; }
    // When the document was opened, created or last saved (a FILETIME): the
    // editing time counts from there.
    std::uint64_t openedAt() const { return openedAt_; }
    const std::string& path() const { return path_; }
    const std::string& title() const { return title_; }
    ApplicationMode mode() const { return mode_; }
    // Entering or leaving the preview colours the answers and legal terms.
    void setMode(ApplicationMode mode);
    // The preferences changed ("ZeroAsUnderline", the highlight colour);
    // the editor's freely edited text is left as it is.
    void RefreshForPreferences(const CompositionSettings& settings);
    bool hasPassword() const { return !contents_.header.password.empty(); }

    Template* tmpl() { return t_.get(); }
    const Template* tmpl() const { return t_.get(); }
    // The template file the document was made from or opened with.
    const std::string& templatePath() const { return templatePath_; }
    DocumentAnswers* answers() { return answers_.get(); }
    LogicMachine* machine() { return machine_.get(); }
    DocumentText* text() { return text_.get(); }
    const DocumentContents& contents() const { return contents_; }
    DocumentContents& contents() { return contents_; }
    // The interview as it was saved in the file that was opened.
    const std::optional<PersistentInterview>& savedInterview() const { return savedInterview_; }

  private:
    void freeDocument();
    void startAutosave();
    void notifyAutosaveFailure();
    bool openAnswers(CompoundFile& file);
    bool askOpenPassword(const std::string& stored);
    void reportStorageFailure(const std::exception& e, const std::string& path);
    void writeStreams();

    Notifier& notifier_;
    DocumentHost& host_;
    Settings settings_;

    std::unique_ptr<Template> t_;
    std::string templatePath_;
    std::unique_ptr<CompoundFile> file_;
    std::unique_ptr<AnswerStore> store_;
    std::unique_ptr<DocumentAnswers> answers_;
    std::unique_ptr<LogicMachine> machine_;
    std::unique_ptr<DocumentText> text_;
    DocumentContents contents_;
    std::optional<PersistentInterview> savedInterview_;

    std::string path_;
    std::string title_ = "Untitled";
    ApplicationMode mode_ = ApplicationMode::MainScreen;
    bool saved_ = false;
    bool fresh_ = false;
    bool cancelClose_ = false;
    // One modified state: this flag (password, properties), the text's own
    // flag, and answers stored since the last save (even those no text shows).
    bool modified_ = false;
    std::uint64_t savedAnswerChanges_ = 0;
    std::uint64_t openedAt_ = 0;
    AutosaveCounter autosave_;
};

} // namespace lawcrate
