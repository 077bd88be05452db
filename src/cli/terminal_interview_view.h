#pragma once
// The interview at a terminal: each page of the page model printed with its
// question, its fields and their answers; what the user types goes to the
// model, which says what it refuses.

#include <ostream>
#include <string>
#include <vector>

#include "app/interview_page_view.h"
#include "app/page_model.h"

namespace lawcrate {

class DocumentAnswers;
class Template;

class TerminalInterviewView : public InterviewPageView {
  public:
    TerminalInterviewView(const Template& t, DocumentAnswers& answers, std::ostream& out,
                          Notifier& notifier);

    PageModel& model() { return model_; }

    // Enters what was typed into field n (from 1); false (after saying why)
    // when the field refuses it.
    bool enter(std::size_t n, const std::string& typedUtf8);
    // Field n (from 0) with its answer on the page.
    void printField(std::size_t n) const;
    void printHint(std::size_t n) const;
    // The terms the question text links to the legal dictionary.
    std::vector<std::string> linkedTerms() const;
    bool atClosingPanel() const { return model_.panel() == PageModel::Panel::ClosingPanel; }
    bool atReviewPrompt() const { return model_.panel() == PageModel::Panel::ReviewPrompt; }
    void answerReviewPrompt(bool yes) { model_.answerReviewPrompt(yes); }
    bool previewRequested() const { return model_.previewRequested(); }

    void pageShown(const PageModel& model) override;
    void informationShown(const std::string& text) override;
    void reviewPromptShown() override;
    void closingPanelShown() override;

  private:
    void printPage() const;

    const Template& t_;
    PageModel model_;
    std::ostream& out_;
};

} // namespace lawcrate
