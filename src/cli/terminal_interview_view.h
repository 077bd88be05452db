#pragma once
// The interview at a terminal: each page printed with its question, its
// fields and their answers; what the user types changes the page's controls.

#include <ostream>
#include <string>
#include <vector>

#include "answers/document_answers.h"
#include "interview/interview_view.h"

namespace lawcrate {

class Template;

class TerminalInterviewView : public InterviewView {
  public:
    TerminalInterviewView(const Template& t, DocumentAnswers& answers, std::ostream& out,
                          Notifier& notifier);

    // Sets control n (from 1) to what was typed: text, a date, a number, a
    // pick-list entry by number or by the start of its text, yes/no for a
    // check box, anything for the option to choose. False (after saying
    // why) when the input does not fit the control.
    bool enter(std::size_t n, const std::string& typed);
    void printPage() const;
    // Field n (from 0) with its answer on the page.
    void printField(std::size_t n) const;
    void printHint(std::size_t n) const;
    // The terms the question text links to the legal dictionary.
    const std::vector<std::string>& linkedTerms() const { return terms_; }
    bool atClosingPanel() const { return closing_; }
    bool atReviewPrompt() const { return reviewPrompt_; }
    void answerReviewPrompt(bool yes) { reviewYes_ = yes; }
    bool previewRequested() const { return preview_; }
    bool closeRequested() const { return close_; }

    void showPage(const InterviewPage& page) override;
    void showInformation(const std::string& text) override;
    void showReviewPrompt() override;
    bool reviewAnswerIsYes() override { return reviewYes_; }
    void showClosingPanel() override;
    void setBackEnabled(bool enabled) override { back_ = enabled; }
    void setNextEnabled(bool) override {}
    void setDeleteInstance(bool shown, bool enabled) override {
        deleteShown_ = shown, deleteEnabled_ = enabled;
    }
    std::vector<InterviewControl> controls() override { return controls_; }
    void focusControl(std::size_t) override {}
    void clearControl(std::size_t index) override;
    bool numberControlIsValid(std::size_t index) override;
    void setBusy(bool, int) override {}
    void requestPreview() override { preview_ = true; }
    void requestClose() override { close_ = true; }
    Notifier& notifier() override { return notifier_; }

  private:
    std::string valueShown(const InterviewControl& c) const;

    const Template& t_;
    DocumentAnswers& answers_;
    std::ostream& out_;
    Notifier& notifier_;
    InterviewPage page_;
    std::vector<InterviewControl> controls_;
    std::vector<std::string> labels_;
    std::vector<std::string> hints_;
    std::vector<std::string> terms_;
    std::string question_;
    bool closing_ = false, reviewPrompt_ = false, reviewYes_ = false, preview_ = false,
         close_ = false;
    bool back_ = false, deleteShown_ = false, deleteEnabled_ = false;
};

} // namespace lawcrate
