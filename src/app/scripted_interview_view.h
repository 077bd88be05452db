#pragma once
// An interview view without a window: each page it is shown is answered
// from a script of typed answers, field token to one text per instance, the
// way a user would type them, through the page model's input rules. It
// records the pages it was shown, so that the command-line tool can trace an
// interview and tests can check one.

#include <map>
#include <string>
#include <vector>

#include "app/interview_page_view.h"
#include "app/page_model.h"

namespace lawcrate {

class DocumentAnswers;
class Template;

// Field token -> what is typed (UTF-8) at instance 0, 1, 2 ...: text, a number, a
// date in any form the date entry reads, yes/no (or 1/0) for check boxes and
// the chosen option. An instance without a text is left as the page shows it.
using TypedAnswers = std::map<std::string, std::vector<std::string>>;

struct ShownPage {
    std::string code; // the page code (its template's first four characters)
    std::string templateName;
    std::uint16_t instance = 0;
    std::vector<std::string> fields; // tokens
};

class ScriptedInterviewView : public InterviewPageView {
  public:
    ScriptedInterviewView(const Template& t, DocumentAnswers& answers, Notifier& notifier);

    // The model the interview flow runs against.
    PageModel& model() { return model_; }

    void setAnswers(TypedAnswers answers) { script_ = std::move(answers); }
    // The answer to the review prompt ("Yes" shows incomplete pages again).
    void setReviewAnswer(bool yes) { model_.answerReviewPrompt(yes); }

    const std::vector<ShownPage>& shownPages() const { return shown_; }
    bool showsClosingPanel() const { return model_.panel() == PageModel::Panel::ClosingPanel; }
    bool showsReviewPrompt() const { return model_.panel() == PageModel::Panel::ReviewPrompt; }
    bool previewRequested() const { return model_.previewRequested(); }
    bool closeRequested() const { return model_.closeRequested(); }
    bool backEnabled() const { return model_.backEnabled(); }
    bool deleteInstanceEnabled() const { return model_.deleteShown() && model_.deleteEnabled(); }
    const std::string& information() const { return model_.information(); }
    // Whether the script typed something a control refused (after saying
    // why, naming the field: nobody sees the page).
    bool inputRefused() const { return refused_; }

    // Types into the control of a field on the page on screen.
    bool type(const std::string& token, const std::string& text);

    void pageShown(const PageModel& model) override;
    void informationShown(const std::string& text) override;
    // How many information pages the run passed through.
    std::size_t informationPagesShown() const { return informationPages_; }

  private:
    bool typeInto(std::size_t index, const std::string& utf8);

    PageModel model_;
    Notifier& notifier_;
    TypedAnswers script_;
    std::vector<ShownPage> shown_;
    bool refused_ = false;
    std::size_t informationPages_ = 0;
};

} // namespace lawcrate
