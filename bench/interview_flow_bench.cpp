// NextPage on a bundled template: the commit of the page on screen, the
// rules it sets off, and the search and run of the screens up to the next
// page, with a window that shows nothing.

#include <benchmark/benchmark.h>

#include "answers/field_defaults.h"
#include "interview/interview_flow.h"
#include "platform/compound_file.h"
#include "support/bundled_templates.h"
#include "template/template_file.h"

namespace lawcrate {
namespace {

// Answers Ok to every notice, so no message waits for a user.
class NullNotifier : public Notifier {
  public:
    NotifyAnswer notify(const std::string&, const std::string&, NotifyButtons,
                        NotifyIcon) override {
        return NotifyAnswer::Ok;
    }
};

// Shows nothing; every page's controls hold the answers already stored.
class NullView : public InterviewView {
  public:
    // Showing a page rebuilds the controls with one entry per field on it. It also clears
    // closing_, so a new page ends any earlier closing state.
    void showPage(const InterviewPage& page) override {
        controls_.clear();
        for (const CcsiField* f : page.fields)
            controls_.push_back({f, "", false, true});
        closing_ = false;
    }
    void showInformation(const std::string&) override { controls_.clear(); }
    // The review prompt, the closing panel, the preview request and the close request each set
    // closing_. nextPage reads this flag to learn that the interview has run out of pages.
    void showReviewPrompt() override { closing_ = true; }
    // The review is always declined.
    bool reviewAnswerIsYes() override { return false; }
    void showClosingPanel() override { closing_ = true; }
    void setBackEnabled(bool) override {}
    void setNextEnabled(bool) override {}
    void setDeleteInstance(bool, bool) override {}
    std::vector<InterviewControl> controls() override { return controls_; }
    void focusControl(std::size_t) override {}
    void clearControl(std::size_t) override {}
    // Every number control counts as valid, so no commit is held back by input checks.
    bool numberControlIsValid(std::size_t) override { return true; }
    void setBusy(bool, int) override {}
    void requestPreview() override { closing_ = true; }
    void requestClose() override { closing_ = true; }
    Notifier& notifier() override { return notifier_; }
    bool closing_ = false;

  private:
    std::vector<InterviewControl> controls_;
    NullNotifier notifier_;
};

// The member order matters, because members are built in declaration order. The store comes after
// storage, answers after the store, and flow after the machine and the view. Destruction runs in
// reverse, so flow goes first.
struct Document {
    explicit Document(const std::vector<std::uint8_t>& bytes) {
        auto file = CompoundFile::fromBytes(Bytes(bytes.begin(), bytes.end()));
        t = LoadTemplate(file->root());
        store.OpenStore(storage->root());
        StoreNewDocumentAnswers(*t, answers, systemClock());
        machine = std::make_unique<LogicMachine>(*t, answers);
        flow = std::make_unique<InterviewFlow>(*t, answers, *machine, view);
        // The interview is started here, so the first timed NextPage already has a page on screen
        // to commit.
        flow->StartInterview(InterviewFlow::NewInterview);
    }
    std::unique_ptr<Template> t;
    std::unique_ptr<CompoundFile> storage = CompoundFile::createInMemory();
    AnswerStore store;
    DocumentAnswers answers{store};
    std::unique_ptr<LogicMachine> machine;
    NullView view;
    std::unique_ptr<InterviewFlow> flow;
};

void nextPage(benchmark::State& state, const char* name) {
    const std::vector<std::uint8_t>& bytes = testing::bundledTemplateBytes(name);
    auto doc = std::make_unique<Document>(bytes);
    for (auto _ : state) {
        // Once the interview has ended, a fresh document and interview are built with timing
        // paused. Only NextPage calls are measured.
        if (doc->view.closing_) {
            state.PauseTiming();
            doc = std::make_unique<Document>(bytes);
            state.ResumeTiming();
        }
        doc->flow->NextPage();
    }
    // The label counts the screens of the last document built.
    state.SetLabel(std::to_string(doc->t->info().ruleBase.screenCount()) + " screens");
}

BENCHMARK_CAPTURE(nextPage, GENPOA, "GENPOA")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(nextPage, SINGEL, "SINGEL")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(nextPage, RLEASE, "RLEASE")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(nextPage, PMNOTE, "PMNOTE")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lawcrate
