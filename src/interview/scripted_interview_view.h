#pragma once
// An interview window without a window: each page it is shown is answered
// from a script of typed answers, field token to one text per instance, the
// way a user would type them. It records the pages it was shown, so that the
// command-line tool can trace an interview and tests can check one.

#include <map>
#include <string>
#include <vector>

#include "answers/document_answers.h"
#include "interview/interview_view.h"

namespace lawcrate {

class Template;

// Field token -> what is typed (UTF-8) at instance 0, 1, 2 ...: text, a number, a
// date in any form the date reader takes, "1"/"0" (or "yes"/"no") for check
// boxes and the chosen option. An instance without a text is left as the
// page shows it.
using TypedAnswers = std::map<std::string, std::vector<std::string>>;

struct ShownPage {
    std::string code; // the page code (its template's first four characters)
    std::string templateName;
    std::uint16_t instance = 0;
    std::vector<std::string> fields; // tokens
};

class ScriptedInterviewView : public InterviewView {
  public:
    ScriptedInterviewView(const Template& t, DocumentAnswers& answers, Notifier& notifier);

    void setAnswers(TypedAnswers answers) { answers_ = std::move(answers); }
    // The answer to the review prompt ("Yes" shows incomplete pages again).
    void setReviewAnswer(bool yes) { reviewYes_ = yes; }

    const std::vector<ShownPage>& shownPages() const { return shown_; }
    bool closingPanelShown() const { return closing_; }
    bool reviewPromptShown() const { return reviewPrompt_; }
    bool previewRequested() const { return preview_; }
    bool closeRequested() const { return close_; }
    bool backEnabled() const { return back_; }
    bool deleteInstanceEnabled() const { return deleteEnabled_; }
    const std::string& information() const { return information_; }

    // Types into the control of a field on the page on screen.
    bool type(const std::string& token, const std::string& text);

    void showPage(const InterviewPage& page) override;
    void showInformation(const std::string& text) override;
    void showReviewPrompt() override;
    bool reviewAnswerIsYes() override { return reviewYes_; }
    void showClosingPanel() override;
    void setBackEnabled(bool enabled) override { back_ = enabled; }
    void setNextEnabled(bool) override {}
    void setDeleteInstance(bool shown, bool enabled) override { deleteEnabled_ = shown && enabled; }
    std::vector<InterviewControl> controls() override { return controls_; }
    void focusControl(std::size_t) override {}
    void clearControl(std::size_t index) override;
    bool numberControlIsValid(std::size_t index) override;
    void setBusy(bool, int) override {}
    void requestPreview() override { preview_ = true; }
    void requestClose() override { close_ = true; }
    Notifier& notifier() override { return notifier_; }

  private:
    // What the control of f shows before anything is typed: the answer.
    std::string shownText(const CcsiField& f, std::uint16_t instance);

    const Template& t_;
    DocumentAnswers& answers_store_;
    Notifier& notifier_;
    TypedAnswers answers_;
    std::vector<InterviewControl> controls_;
    std::vector<ShownPage> shown_;
    std::string information_;
    bool reviewYes_ = false;
    bool closing_ = false, reviewPrompt_ = false, preview_ = false, close_ = false;
    bool back_ = false, deleteEnabled_ = false;
};

} // namespace lawcrate
