/*
 * Holds one open document: its template, the compound file, the answer store over that file, the
 * answers, the logic machine and the composed text, all torn down together by freeDocument.
 * NewDocument builds one in memory from a template, and OpenDocument classifies, locks and reads a
 * saved file; both then pick an application mode and start autosave. Saving goes through
 * writeStreams, which updates the records, writes the streams and flushes the answers, and is then
 * committed in place or under a new name. WriteCopy and autosave use the same writing but put the
 * records and modified state back afterwards. The modified state is spread over a flag, the text
 * control's own flag and the answer store's change counter.
 */
#include "document/document.h"

#include <sys/statvfs.h>

#include <filesystem>
#include <new>

#include "answers/field_defaults.h"
#include "document/document_classification.h"
#include "document/document_password.h"
#include "document/document_streams.h"
#include "document/document_text.h"
#include "document/storage_messages.h"
#include "logic/logic_machine.h"
#include "platform/clock.h"
#include "platform/compound_file.h"
#include "platform/encoding.h"
#include "platform/file_identity.h"
#include "platform/notifier.h"
#include "richtext/rtf_reader.h"
#include "template/template_file.h"
#include "template/template_folders.h"

namespace lawcrate {

namespace fs = std::filesystem;

namespace {

std::uint64_t now() {
    return FileTimeOf(std::chrono::system_clock::now());
}

std::string fileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

// Shows the busy indication for one scope; EndBusy runs on every way out, including early returns
// and exceptions.
struct BusyIndication {
    BusyIndication(DocumentHost& host, const char* text) : host(host) { host.ShowBusy(text); }
    ~BusyIndication() { host.EndBusy(); }
    DocumentHost& host;
};

} // namespace

// An empty folder means the current one. When statvfs fails the result is UINT64_MAX, so a folder
// whose space cannot be measured never blocks a save. For example, 1000 free blocks of 4096 bytes
// give 4000 KB.
std::uint64_t DocumentHost::FreeKilobytes(const std::string& folder) {
    struct statvfs st {};
    if (::statvfs(folder.empty() ? "." : folder.c_str(), &st) != 0) return UINT64_MAX;
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize / 1024;
}

Document::Document(Notifier& notifier, DocumentHost& host, Settings settings)
    : notifier_(notifier), host_(host), settings_(std::move(settings)),
      autosave_(settings_.autosave.minutes) {}

// The autosave timer is stopped only while a document is loaded; backups in the backup folder are
// removed whenever that folder is set.
Document::~Document() {
    if (isLoaded()) host_.StopAutosaveTimer();
    freeDocument();
    if (!settings_.backupFolder.empty()) RemoveBackups(settings_.backupFolder);
}

void Document::freeDocument() {
    // The host is told to release only when a template is held, which is how a loaded document is
    // recognised here.
    if (t_) host_.ReleaseDocument();
    // Listeners and users of the answers go before the answers, the answers
    // before their store, the store before its file.
    text_.reset();
    machine_.reset();
    answers_.reset();
    store_.reset();
    file_.reset();
    t_.reset();
    templatePath_.clear();
    contents_ = DocumentContents{};
    savedInterview_.reset();
    path_.clear();
    title_ = "Untitled";
    saved_ = false;
    fresh_ = false;
    modified_ = false;
    savedAnswerChanges_ = 0;
}

// Needs t_ to be set, because the logic machine and the text are built over it. On failure store_
// stays set, and callers free the document themselves.
bool Document::openAnswers(CompoundFile& file) {
    store_ = std::make_unique<AnswerStore>();
    // Every answer the index lists must be readable, or the document would
    // open with answers silently missing.
    int code = store_->OpenStore(file.root());
    if (code == kStoreOk) code = store_->VerifyAll();
    if (code != kStoreOk) {
        notifier_.notify(AnswerStoreMessage(code, file.path()), kApplicationTitle,
                         NotifyButtons::Ok, NotifyIcon::Error);
        return false;
    }
    // The answers read through the store, and the machine and text keep references to the answers,
    // which fixes this order and the reverse order in freeDocument.
    answers_ = std::make_unique<DocumentAnswers>(*store_);
    machine_ = std::make_unique<LogicMachine>(*t_, *answers_);
    text_ = std::make_unique<DocumentText>(*t_, *answers_, settings_.composition);
    return true;
}

// Any of three things counts as a change: the flag, the text control's flag, or a store change
// count that differs from the one recorded at the last save. For example, if the document was
// saved at count 7 and two answers then changed, 9 differs from 7.
bool Document::isModified() const {
    return modified_ || (text_ && text_->control().modified()) ||
           (store_ && store_->changeCount() != savedAnswerChanges_);
}

// Only clearing records the store's current count as the new baseline; setting the flag leaves the
// baseline alone, because the flag alone then reports the change.
void Document::setModified(bool modified) {
    modified_ = modified;
    if (text_) text_->control().setModified(modified);
    if (store_ && !modified) savedAnswerChanges_ = store_->changeCount();
}

void Document::setMode(ApplicationMode mode) {
    mode_ = mode;
    const bool preview = mode == ApplicationMode::Preview;
    // The text is recoloured only when entering or leaving Preview, not on every mode change.
    if (text_ && text_->previewColouring() != preview) text_->RecolourForPreview(preview);
    // Only the user's own edits can be undone, and only in the editor: what
    // composition did is undone by restoring the document.
    if (text_) text_->control().setUndoEnabled(mode == ApplicationMode::Editor);
}

void Document::RefreshForPreferences(const CompositionSettings& settings) {
    settings_.composition = settings;
    if (!text_) return;
    // The editor's text is the user's own: it keeps its look, and the new
    // preferences serve the next composition (Restore Document).
    if (mode_ == ApplicationMode::Editor)
        text_->UseSettings(settings);
    else
        text_->RefreshForPreferences(settings);
}

// ---- new and open ------------------------------------------------------

bool Document::NewDocument(const std::string& templatePath) {
    // The host is asked before anything is freed, so declining keeps the open document as it was.
    if (!host_.AgreeToNewDocument()) return false;
    mode_ = ApplicationMode::MainScreen;
    freeDocument();
    BusyIndication busy(host_, "Loading selected document.\nPlease Wait...");

    // LoadTemplate may report a problem itself and return null; a thrown exception is reported
    // here as a corrupted file.
    std::unique_ptr<Template> t;
    try {
        t = LoadTemplate(templatePath, notifier_);
    } catch (const std::exception&) {
        notifier_.notify(CorruptedFileMessage(templatePath), kApplicationTitle, NotifyButtons::Ok,
                         NotifyIcon::Error);
    }
    if (!t) return false;
    t_ = std::move(t);
    templatePath_ = templatePath;
    // A new document lives in memory and has no path until it is first saved.
    file_ = CompoundFile::createInMemory();
    if (!openAnswers(*file_)) {
        freeDocument();
        return false;
    }
    openedAt_ = now();
    contents_ = NewDocumentContents(*t_, templatePath, settings_.profileName, openedAt_);
    // Answers get their starting values before the first full composition, so the composed text
    // shows them.
    StoreNewDocumentAnswers(*t_, *answers_, systemClock());
    text_->ComposeFull();

    mode_ = ApplicationMode::Interview;
    host_.EnterInterview();
    // Cleared after composing and storing the defaults, so none of that counts as an unsaved
    // change and the store's baseline includes those answers.
    setModified(false);
    title_ = cp1252ToUtf8(contents_.header.documentType);
    fresh_ = true;
    cancelClose_ = false;
    // The countdown restarts for each document.
    autosave_ = AutosaveCounter(settings_.autosave.minutes);
    if (settings_.autosave.enabled) startAutosave();
    return true;
}

bool Document::askOpenPassword(const std::string& stored) {
    // Cancelling the dialog ends the attempts at once; each wrong entry is warned about and uses
    // one attempt.
    for (int attempt = 0; attempt < kPasswordAttempts; ++attempt) {
        const std::optional<std::string> entered = host_.AskOpenPassword();
        if (!entered) return false;
        if (DocumentPasswordMatches(stored, *entered)) return true;
        notifier_.notify(kIncorrectPassword, kApplicationTitle, NotifyButtons::Ok,
                         NotifyIcon::Warning);
    }
    return false;
}

void Document::reportStorageFailure(const std::exception& e, const std::string& path) {
    // Storage errors get their own message and out-of-memory gets the insufficient-memory one;
    // anything else is reported as a corrupted file.
    const auto* storage = dynamic_cast<const StorageError*>(&e);
    std::string text;
    if (storage)
        text = StorageMessage(storage->code(), path);
    else if (dynamic_cast<const std::bad_alloc*>(&e))
        text = StorageMessage(StorageErrorCode::InsufficientMemory, path);
    else
        text = CorruptedFileMessage(path);
    notifier_.notify(text, kApplicationTitle, NotifyButtons::Ok, NotifyIcon::Error);
}

bool Document::OpenDocument(const std::string& path) {
    std::unique_ptr<Template> checkedTemplate;
    // Classification can load and check the template itself and hand it back, so it need not be
    // loaded twice.
    const DocumentClassification c =
        ClassifyDocument(path, path_, settings_.templateFolders, &checkedTemplate);
    // The password bit is dropped, so a password alone does not stop the open.
    const std::uint16_t flags = c.withoutPassword();
    if (flags & kClassAlreadyOpen) return true;
    if (NeedsConversion(c)) {
        // The match ignores case and can fall anywhere in the template's file name.
        if (asciiLower(c.templateFileName).find("pmnote.csi") != std::string::npos) {
            notifier_.notify("The Promissory Note cannot be converted. You should create a new "
                             "Promissory Note with the data from the existing document.",
                             kApplicationTitle, NotifyButtons::Ok, NotifyIcon::Information);
            return false;
        }
        // The prompt is skipped at the main screen. The result is false even when conversion
        // proceeds, because the host opens the converted document, not this call.
        if (isLoaded() && mode_ != ApplicationMode::MainScreen &&
            SaveChangesPrompt() == SaveChangesAnswer::Cancel)
            return false;
        host_.ConvertDocument(path);
        return false;
    }
    // The editor-file flag alone is allowed; any other flag refuses the file with a message
    // describing the classification.
    if (flags != 0 && flags != kClassEditorFile) {
        notifier_.notify(CannotOpenMessage(c, path), kApplicationTitle, NotifyButtons::Ok,
                         NotifyIcon::Error);
        return false;
    }
    // A file that cannot be held for writing, or whose header cannot be
    // read, is reported while the open document stays as it is.
    std::unique_ptr<CompoundFile> file;
    std::optional<DocumentHeader> header;
    try {
        // The file is opened exclusively before the user is asked to save, so a file that cannot
        // be locked costs the open document nothing.
        file = CompoundFile::open(path, CompoundFile::Mode::ReadWriteExclusive);
        header = ReadHeader(file->root());
        if (!header) throw DamagedDocumentError(kHeaderStream);
    } catch (const std::exception& e) {
        reportStorageFailure(e, path);
        return false;
    }
    // Nothing of the open document is lost without the user's word.
    if (isLoaded() && SaveChangesPrompt() == SaveChangesAnswer::Cancel) return false;
    if (!host_.AgreeToOpenDocument()) return false;
    if (isLoaded()) host_.StopAutosaveTimer();
    freeDocument();
    mode_ = ApplicationMode::MainScreen;
    // The old document is already freed here, so a refused or cancelled password leaves no
    // document loaded; the new file closes when its pointer goes out of scope.
    if (!header->password.empty() && !askOpenPassword(header->password)) return false;

    const std::string templatePath =
        FindTemplateFile(header->templateName, settings_.templateFolders);
    // The template classification checked against this document serves,
    // unless the file has since come to name another.
    std::unique_ptr<Template> t;
    if (checkedTemplate && templatePath == c.templatePath) t = std::move(checkedTemplate);
    try {
        // A load failure is not reported on its own; it falls through to the missing-template
        // message below.
        if (!t && !templatePath.empty()) t = LoadTemplate(templatePath, notifier_);
    } catch (const std::exception&) {
    }
    if (!t) {
        DocumentClassification missing = c;
        // The classification is reused with only the template-missing flag, so the message names
        // the template file.
        missing.flags = kClassTemplateMissing;
        notifier_.notify(CannotOpenMessage(missing, path), kApplicationTitle, NotifyButtons::Ok,
                         NotifyIcon::Error);
        return false;
    }

    openedAt_ = now();
    t_ = std::move(t);
    templatePath_ = templatePath;
    // Once t_ is set, any failure frees everything before the failure is reported, so no
    // half-opened document remains.
    try {
        CompoundStorage& root = file->root();
        const CompoundStream* contents = root.openStream(kContentsStream);
        if (!contents) throw DamagedDocumentError(kContentsStream);
        contents_.rtf.assign(contents->data().begin(), contents->data().end());
        contents_.header = *header;
        if (auto summary = ReadSummaryInformation(root)) contents_.summary = *summary;
        if (auto keep = ReadSafeKeeping(root)) contents_.safeKeeping = *keep;
        // Trims or pads the list to exactly kSafeKeepingStrings entries, whatever the stream held.
        contents_.safeKeeping.resize(kSafeKeepingStrings);
        try {
            LoadInterviewState(t_->info().ruleBase, root);
        } catch (const InterviewStateError& e) {
            // A document saved without its interview starts the interview
            // afresh; a damaged one is refused below.
            if (e.reason() != InterviewStateError::Reason::Missing) throw;
        }
        if (root.openStream(kPersistentInterviewStream))
            savedInterview_ = LoadPersistentInterview(root, *t_);
        // The file is moved into file_ before openAnswers, which opens the store on it, and so
        // that freeDocument can release it on failure.
        file_ = std::move(file);
        if (!openAnswers(*file_)) {
            freeDocument();
            return false;
        }
        if (!ReadRtf(contents_.rtf, text_->control())) throw DamagedDocumentError(kContentsStream);
        // Layout version 1 carries no preview state. Later versions restore margins and position
        // tables, and treat the text as composed unless it was saved in the Editor.
        if (header->layoutVersion != 1) {
            const bool composed = header->applicationMode() != ApplicationMode::Editor;
            if (auto margins =
                    ReadPreviewState(*t_, text_->control().length(), file_->root(), composed))
                contents_.margins = *margins;
            text_->PositionTablesReplaced();
        }
    } catch (const std::exception& e) {
        freeDocument();
        reportStorageFailure(e, path);
        return false;
    }

    bool agreed = true;
    // A pending refresh forces the interview and is cleared, so the next save records none. A
    // document saved at the main screen matches no branch and stays there.
    if (contents_.header.refresh != 0) {
        agreed = host_.EnterInterview();
        mode_ = ApplicationMode::Interview;
        contents_.header.refresh = 0;
    } else if (contents_.header.applicationMode() == ApplicationMode::Interview) {
        agreed = host_.EnterInterview();
        mode_ = ApplicationMode::Interview;
    } else if (contents_.header.applicationMode() == ApplicationMode::Editor) {
        host_.EnterEditor();
        setMode(ApplicationMode::Editor);
    } else if (contents_.header.applicationMode() == ApplicationMode::Preview) {
        agreed = host_.EnterPreview();
        setMode(ApplicationMode::Preview);
    }
    // The host may refuse to enter the interview or preview; the document is then closed again
    // rather than left with no view.
    if (!agreed) {
        freeDocument();
        mode_ = ApplicationMode::MainScreen;
        return false;
    }

    contents_.header.templateTime = t_->info().templateDate;
    // Loading itself is not a change, and the store's baseline is taken from the answers as read.
    setModified(false);
    saved_ = true;
    fresh_ = true;
    cancelClose_ = false;
    path_ = path;
    title_ = fileNameOf(path);
    autosave_ = AutosaveCounter(settings_.autosave.minutes);
    if (settings_.autosave.enabled) startAutosave();
    return true;
}

// ---- saving ------------------------------------------------------------

SaveChangesAnswer Document::SaveChangesPrompt() {
    // With no document, callers may go on as if the user said No.
    if (!isLoaded()) return SaveChangesAnswer::No;
    if (saved_ && !isModified()) return SaveChangesAnswer::No;
    const std::string question = "Save changes to " + utf8ToCp1252(title_) + "?";
    switch (notifier_.notify(question, kApplicationTitle, NotifyButtons::YesNoCancel,
                             NotifyIcon::Question)) {
    case NotifyAnswer::Yes:
        // A failed or cancelled save turns into Cancel, so the caller stops instead of discarding
        // changes.
        return Save() ? SaveChangesAnswer::Yes : SaveChangesAnswer::Cancel;
    case NotifyAnswer::No:
        return SaveChangesAnswer::No;
    default:
        return SaveChangesAnswer::Cancel;
    }
}

bool Document::Save() {
    if (!isLoaded()) return true;
    // A document that was never saved always goes through Save As; an unchanged saved one is not
    // rewritten.
    if (!saved_) return SaveAs();
    if (!isModified()) return true;
    return SaveDocument(path_);
}

std::string Document::ProposedSaveAsPath(const std::string& folder) const {
    const std::string extension = mode_ == ApplicationMode::Editor ? ".pef" : ".lcr";
    // A saved document keeps its own file extension when it has one; otherwise the extension
    // follows the mode: .pef in the Editor, .lcr elsewhere.
    if (saved_) {
        const fs::path name = fs::path(path_).filename();
        return FreeNumberedName(folder, name.stem().string(),
                                name.has_extension() ? name.extension().string() : extension);
    }
    // A title is not a path: its slashes become dashes.
    std::string stem = title_;
    for (char& c : stem)
        if (c == '/') c = '-';
    return FreeNumberedName(folder, stem, extension);
}

bool Document::SaveAs() {
    if (!isLoaded()) return false;
    // A saved document is proposed in its own folder; an unsaved one in the backup folder.
    const std::string folder =
        saved_ ? fs::path(path_).parent_path().string() : settings_.backupFolder;
    const std::optional<std::string> chosen = host_.AskSaveAsPath(ProposedSaveAsPath(folder));
    if (!chosen) return false;
    return SaveDocument(*chosen);
}

void Document::writeStreams() {
    // The host's live interview wins; without one the interview read from the file is written back
    // unchanged.
    if (std::optional<PersistentInterview> interview = host_.InterviewForSave())
        contents_.interview = std::move(interview);
    else
        contents_.interview = savedInterview_;
    contents_.rtf = text_->control().toRtf();
    const std::uint64_t at = now();
    // The saving time is recorded, and the next save measures from it.
    UpdateForSave(contents_, *t_, templatePath_, {at, openedAt_, mode_, settings_.profileName});
    openedAt_ = at;
    // Position tables are brought up to date with the text before the streams that hold them are
    // written.
    text_->SyncPositionTables();
    WriteDocumentStreams(contents_, *t_, file_->root());
    // A failed flush throws, so the caller restores the records as they were before the save.
    if (const int code = store_->Flush(); code != kStoreOk)
        throw std::runtime_error("answers: " + AnswerStoreMessage(code, file_->path()));
}

bool Document::SaveDocument(const std::string& path) {
    if (!isLoaded()) return false;
    // Saving over the template would turn it into a document.
    if (IsSameFile(path, templatePath_)) {
        notifier_.notify(utf8ToCp1252(path) +
                             " is the template this document is made from.\n\nSave the "
                             "document under another name.",
                         "Unable to save document", NotifyButtons::Ok, NotifyIcon::Error);
        return false;
    }
    const std::string folder = fs::path(path).parent_path().string();
    // An empty folder stands for the current one; the same rule is applied again inside
    // FreeKilobytes.
    if (host_.FreeKilobytes(folder.empty() ? "." : folder) < kMinimumFreeKilobytes) {
        notifier_.notify("Not enough disk space exists to save document.",
                         "Unable to save document", NotifyButtons::Ok, NotifyIcon::Error);
        return false;
    }
    // The records change only when the file does: a failed save leaves them,
    // and the document's file, as they were.
    const DocumentContents before = contents_;
    const std::uint64_t openedBefore = openedAt_;
    bool inPlace = false;
    try {
        writeStreams();
        // The document's own file, however the path is spelled, is
        // committed in place (it is held locked) and keeps its own name.
        inPlace = SameDocumentPath(file_->path(), path);
        if (inPlace)
            file_->commit();
        else
            file_->commitAs(path);
    } catch (const std::exception& e) {
        // The records and the opening time return to their state before writeStreams, which
        // changed both.
        contents_ = before;
        openedAt_ = openedBefore;
        const auto* storage = dynamic_cast<const StorageError*>(&e);
        // Errors other than storage errors are reported with the unknown-storage-error message.
        notifier_.notify(storage ? StorageMessage(storage->code(), path)
                                 : StorageMessage(StorageErrorCode::Unknown, path),
                         kApplicationTitle, NotifyButtons::Ok, NotifyIcon::Error);
        return false;
    }
    // The written interview becomes the one to fall back on only once the commit has succeeded.
    savedInterview_ = contents_.interview;
    setModified(false);
    saved_ = true;
    // An in-place save keeps path_ as it is already spelled; only a save under a new name, or a
    // first save, changes it.
    if (!inPlace || path_.empty()) path_ = path;
    title_ = fileNameOf(path_);
    return true;
}

// ---- closing -----------------------------------------------------------

bool Document::Close() {
    // cancelClose_ lets callers see that the user cancelled the close.
    if (SaveChangesPrompt() == SaveChangesAnswer::Cancel) {
        cancelClose_ = true;
        return false;
    }
    cancelClose_ = false;
    setModified(false);
    mode_ = ApplicationMode::MainScreen;
    freeDocument();
    title_ = "Untitled";
    fresh_ = false;
    // The timer is stopped and backups are removed even when autosave never ran.
    host_.StopAutosaveTimer();
    if (!settings_.backupFolder.empty()) RemoveBackups(settings_.backupFolder);
    host_.ShowMainScreen();
    return true;
}

// ---- password ----------------------------------------------------------

bool Document::RestoreDocument() {
    if (!isLoaded()) return false;
    // The user is asked only when the text has edits; otherwise the document is recomposed without
    // a question.
    if (text_->control().modified() &&
        notifier_.notify("Restoring this document will return it to the state it was in when "
                         "the Editor was opened.  Any changes you have made while in the Editor "
                         "will be lost.\n\nPress OK to restore this document now or Cancel to "
                         "keep this document in its current state.",
                         "Restore Document?", NotifyButtons::OkCancel,
                         NotifyIcon::Question) != NotifyAnswer::Ok)
        return false;
    {
        // The busy indication ends with the composition, before the undo history is cleared.
        BusyIndication busy(host_, "");
        text_->ComposeFull();
    }
    text_->control().clearUndoHistory(); // the restored text is where undo starts
    // The file may hold the edited text: the restored one is saved next time.
    if (saved_) modified_ = true;
    return true;
}

bool Document::ChangePassword() {
    if (!isLoaded()) return false;
    const bool had = hasPassword();
    // attempt grows only after the dialog's own checks pass, so at most kPasswordAttempts wrong
    // current passwords are accepted.
    for (int attempt = 0; attempt < kPasswordAttempts;) {
        const std::optional<PasswordEntries> entries = host_.AskPasswordChange(had);
        if (!entries) return false;
        // The dialog's own checks keep it open without using up an attempt.
        if (DocumentPasswordsEqual(entries->newPassword, entries->current)) {
            notifier_.notify("The New and Current Passwords are not different.", kApplicationTitle,
                             NotifyButtons::Ok, NotifyIcon::Warning);
            continue;
        }
        if (entries->confirm != entries->newPassword) {
            notifier_.notify(
                "The Confirm Password does not match the New Password.  Please try again.",
                kApplicationTitle, NotifyButtons::Ok, NotifyIcon::Warning);
            continue;
        }
        ++attempt;
        // A document without a password does not check the current entry.
        if (had && !DocumentPasswordMatches(contents_.header.password, entries->current)) {
            notifier_.notify(kIncorrectPassword, kApplicationTitle, NotifyButtons::Ok,
                             NotifyIcon::Warning);
            continue;
        }
        // An empty new password removes protection; otherwise only the hash is kept. The file
        // keeps its old password until the next save.
        contents_.header.password = entries->newPassword.empty()
                                        ? std::string{}
                                        : HashDocumentPassword(entries->newPassword);
        modified_ = true;
        // The message depends on what happens: a password is added, removed, or changed.
        const char* message = !had ? "The password will become permanent\nwhen this document is "
                                     "saved."
                              : entries->newPassword.empty()
                                  ? "The password will be permanently\nremoved when you save the "
                                    "document."
                                  : "Changes to the password will become\npermanent when you "
                                    "save the document.";
        notifier_.notify(message, kApplicationTitle, NotifyButtons::Ok, NotifyIcon::Information);
        return true;
    }
    return false;
}

// ---- backups -----------------------------------------------------------

std::string Document::BackupPath() const {
    // Backups share one fixed name per extension, so each autosave overwrites the previous copy of
    // the same kind.
    const char* extension = mode_ == ApplicationMode::Editor ? ".pef" : ".lcr";
    return (fs::path(settings_.backupFolder) / (std::string(kAutoBackName) + extension)).string();
}

// Autosave could not be set up, or its copy could not be written: the user
// is told to save.
void Document::notifyAutosaveFailure() {
    notifier_.notify("The program was not able to save your document with the Autosave "
                     "feature.  \n\nPress the Save button on the toolbar or select Save "
                     "under the File menu if you wish to save your document at this time.",
                     "Autosave", NotifyButtons::Ok, NotifyIcon::Warning);
}

void Document::startAutosave() {
    if (!host_.StartAutosaveTimer()) notifyAutosaveFailure();
}

void Document::AutosaveTick() {
    // The counter decides whether this tick is due; copies are made only in the Interview and the
    // Editor, and only when a backup folder is set.
    if (!isLoaded() || !autosave_.tick()) return;
    if (mode_ != ApplicationMode::Interview && mode_ != ApplicationMode::Editor) return;
    if (settings_.backupFolder.empty()) return;
    // A copy of the document as it is now; the document keeps its own file,
    // its records and its unsaved state.
    std::error_code ec;
    // Errors creating the folder are ignored here; if the folder is missing, WriteCopy throws and
    // the user is told.
    fs::create_directories(settings_.backupFolder, ec);
    try {
        WriteCopy(BackupPath());
    } catch (const std::exception&) {
        notifyAutosaveFailure();
    }
}

// Uses the same writing as a save, then writes a copy of the file to path. The records, the
// opening time and the modified state are put back whether or not the copy succeeds; a failure is
// then rethrown.
void Document::WriteCopy(const std::string& path) {
    if (!isLoaded()) throw std::logic_error("no document to copy");
    // The document keeps its own file, its records and its unsaved state.
    const DocumentContents before = contents_;
    const std::uint64_t openedBefore = openedAt_;
    const bool wasModified = isModified();
    try {
        writeStreams();
        file_->writeCopy(path);
    } catch (...) {
        contents_ = before;
        openedAt_ = openedBefore;
        setModified(wasModified);
        throw;
    }
    contents_ = before;
    openedAt_ = openedBefore;
    setModified(wasModified);
}

} // namespace lawcrate
