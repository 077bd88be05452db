/*
 * Binds one Document to the interview that runs on it. The constructor installs two callbacks in
 * the host, so that a save can pull the interview's state and a release can drop the interview
 * first; the destructor removes them. The interview's state comes either from a running
 * InterviewFlow or from a finished state set from outside, and interviewState prefers the finished
 * one. Loading a document drops both.
 */
#include "app/document_session.h"

#include "app/page_model.h"
#include "interview/interview_persistence.h"
#include "platform/encoding.h"

namespace lawcrate {

DocumentSession::DocumentSession(Notifier& notifier, SessionDocumentHost& host,
                                 Document::Settings settings)
    : host_(host), doc_(notifier, host, std::move(settings)) {
    // Both lambdas capture this; the destructor clears them so that the host never calls into a
    // destroyed session.
    host_.interviewForSave = [this] { return interviewState(); };
    host_.releaseInterview = [this] {
        // Runs from the host's ReleaseDocument, before the views are released.
        flow_.reset();
        finished_.reset();
    };
}

DocumentSession::~DocumentSession() {
    host_.interviewForSave = nullptr;
    host_.releaseInterview = nullptr;
}

bool DocumentSession::newDocument(const std::string& templatePath) {
    // The flow was built over the previous document's template, answers and machine, so it goes
    // before those are replaced.
    flow_.reset();
    finished_.reset();
    return doc_.NewDocument(templatePath);
}

bool DocumentSession::openDocument(const std::string& path) {
    flow_.reset();
    finished_.reset();
    return doc_.OpenDocument(path);
}

bool DocumentSession::save(const std::string& path) {
    // With no path, saving needs a file already; && keeps Save from running when there is none.
    if (path.empty()) return doc_.hasFile() && doc_.Save();
    return doc_.SaveDocument(path);
}

InterviewFlow& DocumentSession::startInterview(PageModel& model, bool resume) {
    flow_ = std::make_unique<InterviewFlow>(tmpl(), answers(), *doc_.machine(), model);
    // A new running flow supersedes any state set by setFinishedInterview.
    finished_.reset();
    if (resume && doc_.savedInterview())
        flow_->StartInterview(InterviewFlow::ResumeVisible, &*doc_.savedInterview());
    else
        flow_->StartInterview(InterviewFlow::NewInterview);
    return *flow_;
}

void DocumentSession::switchMode(ApplicationMode mode) {
    doc_.setMode(mode);
    if (mode == ApplicationMode::Editor && doc_.isLoaded())
        doc_.setModified(asciiLower(doc_.path()).find(".lcr") != std::string::npos);
}

bool DocumentSession::takePreviewNotice() {
    // Clearing the flag makes this true only the first time it is asked.
    if (doc_.mode() != ApplicationMode::Preview || !doc_.isFresh()) return false;
    doc_.clearFresh();
    return true;
}

InterviewFlow& DocumentSession::goToQuestion(PageModel& model, const CcsiField& field,
                                             std::uint16_t instance) {
    // With no flow, the saved interview is resumed when there is one, else a new one starts.
    if (!flow_) startInterview(model, true);
    switchMode(ApplicationMode::Interview);
    flow_->JumpToField(field, instance);
    return *flow_;
}

std::optional<PersistentInterview> DocumentSession::interviewState() {
    // A finished state wins over a running flow.
    if (finished_) return finished_;
    if (!flow_) return std::nullopt;
    flow_->StoreShownPage();
    return flow_->SaveState();
}

bool DocumentSession::interviewUnfinished() {
    if (flow_) return !flow_->IsInterviewFinished();
    const std::optional<PersistentInterview> state = interviewState();
    // With no state at all, nothing counts as unfinished.
    return state && state->interviewFinished == 0;
}

std::vector<DocumentSession::ListedPage> DocumentSession::listedPages() const {
    std::vector<ListedPage> out;
    if (!flow_) return out;
    for (const auto& p : flow_->pages())
        out.push_back({p->templateName, p->instance, p->complete != 0});
    return out;
}

bool DocumentSession::jumpToListedPage(std::size_t k) {
    // k counts from 1: with three pages, k=3 shows index 2, while k=0 or k=4 returns false.
    if (!flow_ || k < 1 || k > flow_->pages().size()) return false;
    flow_->ShowPageAt(k - 1, flow_->pages()[k - 1]->instance, nullptr);
    return true;
}

} // namespace lawcrate
