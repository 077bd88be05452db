#pragma once
// The application's side of one open document: what a user does with it,
// whatever shows it. It creates, opens and saves through the document, runs
// its interview against a page model, and keeps the application mode. The
// command-line tool is one client; the windows are another.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "interview/interview_flow.h"

namespace lawcrate {

class PageModel;

// The document's host as the session needs it: the interview's state for a
// save comes from the session.
class SessionDocumentHost : public DocumentHost {
  public:
    std::optional<PersistentInterview> InterviewForSave() override {
        return interviewForSave ? interviewForSave() : std::nullopt;
    }
    // The interview goes before the document it runs on, then what shows them.
    void ReleaseDocument() final {
        if (releaseInterview) releaseInterview();
        releaseViews();
    }
    std::function<std::optional<PersistentInterview>()> interviewForSave;
    std::function<void()> releaseInterview;

  protected:
    virtual void releaseViews() {}
};

class DocumentSession {
  public:
    DocumentSession(Notifier& notifier, SessionDocumentHost& host, Document::Settings settings);
    ~DocumentSession();
    DocumentSession(const DocumentSession&) = delete;
    DocumentSession& operator=(const DocumentSession&) = delete;

    // A new document from a template file, or a saved document; false when
    // it cannot be had (the document has said why).
    bool newDocument(const std::string& templatePath);
    bool openDocument(const std::string& path);
    // Saves to path (the document's own file when empty); false when it
    // cannot (the document has said why), or when there is no file to save to.
    bool save(const std::string& path = "");

    // The password dialog; true when the password was changed.
    bool changePassword() { return doc_.ChangePassword(); }

    Document& document() { return doc_; }
    Template& tmpl() { return *doc_.tmpl(); }
    DocumentAnswers& answers() { return *doc_.answers(); }
    ApplicationMode mode() const { return doc_.mode(); }
    // The frame's switch between interview, editor and preview. A document
    // file that goes to the editor counts as changed, so that leaving the
    // editor offers to save it as an editor file; an editor file does not.
    void switchMode(ApplicationMode mode);
    // Before the editor: the text must be on file first.
    bool mustSaveBeforeEditor() const { return !doc_.hasFile() || doc_.isModified(); }
    // True once after the document was made or opened, when it is in the
    // preview: the time to explain the preview.
    bool takePreviewNotice();

    // The interview, shown through model: a new one, or the saved one
    // resumed where it stopped when there is one and resume is asked for.
    InterviewFlow& startInterview(PageModel& model, bool resume);
    InterviewFlow* interview() { return flow_.get(); }
    // The interview at a field's page and instance, in interview mode, as a
    // click on an answer in the preview asks; resumed first when none runs.
    InterviewFlow& goToQuestion(PageModel& model, const CcsiField& field, std::uint16_t instance);
    // The interview's state as it stands, the page on screen stored first.
    std::optional<PersistentInterview> interviewState();
    // The interview ran elsewhere (answered from a file): its state at the end.
    void setFinishedInterview(PersistentInterview state) { finished_ = std::move(state); }

    // Whether the interview has questions left unanswered, as printing
    // warns: the running interview's view, else the saved one's.
    bool interviewUnfinished();

    // Pages asked so far, for the page list: name, instance, complete.
    struct ListedPage {
        std::string templateName;
        std::uint16_t instance = 0;
        bool complete = false;
    };
    std::vector<ListedPage> listedPages() const;
    // Shows page k (from 1) of the list again; false when there is none.
    bool jumpToListedPage(std::size_t k);

  private:
    SessionDocumentHost& host_;
    Document doc_;
    std::unique_ptr<InterviewFlow> flow_;
    std::optional<PersistentInterview> finished_;
};

} // namespace lawcrate
