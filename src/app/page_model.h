#pragma once
// The page of the interview on screen, as every view shows it: the question
// with its dictionary links, one control per field with its label, hint and
// current text, the buttons, and the panels. The interview flow reads and
// clears the controls through InterviewView; views change them only through
// enter(), which applies the one set of input rules.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/input_rules.h"
#include "app/page_layout.h"
#include "interview/interview_view.h"
#include "interview/question_text.h"
#include "template/fields.h"

namespace lawcrate {

class DocumentAnswers;
class InterviewPageView;
class Template;

struct PageControl {
    const CcsiField* field = nullptr;
    FieldKind kind = FieldKind::Text;
    std::uint16_t instance = 0;
    std::string label; // Windows-1252, as the screen layout gives it
    std::string hint;
    std::string text;     // what a text, date, number or list box holds
    bool checked = false; // a check box's mark, or the option chosen
};

// The control's label without its closing colon, or the field's token when
// it has none: how messages name the field.
std::string ControlName(const PageControl& c);

class PageModel : public InterviewView {
  public:
    enum class Panel { None, Question, Information, ReviewPrompt, ClosingPanel };

    PageModel(const Template& t, DocumentAnswers& answers, Notifier& notifier);

    void setView(InterviewPageView* view) { view_ = view; }

    // What views show.
    Panel panel() const { return panel_; }
    const InterviewPage& page() const { return page_; }
    const ShownText& question() const { return question_; }
    const std::string& information() const { return information_; }
    const std::vector<PageControl>& pageControls() const { return controls_; }
    // How the window arranges the page's controls, and what each one is.
    const PageArrangement& arrangement() const { return arrangement_; }
    // Whether control index shows its amount with a dollar sign: its field
    // is money, or a layout has placed it so since the document was opened.
    bool showsDollarSign(std::size_t index) const;
    bool backEnabled() const { return back_; }
    bool deleteShown() const { return deleteShown_; }
    bool deleteEnabled() const { return deleteEnabled_; }
    bool previewRequested() const { return preview_; }
    bool closeRequested() const { return close_; }
    // The request, once: true the first time after the flow made it.
    bool takePreviewRequest() { return std::exchange(preview_, false); }
    bool takeCloseRequest() { return std::exchange(close_, false); }
    const Template& tmpl() const { return t_; }
    // The hint of a control: its own, or the page's first.
    std::string hint(std::size_t index) const;
    // Whether that hint offers the template's help on the question ("[HELP]").
    bool hintOffersHelp(std::size_t index) const;

    // The user's input into control index, as typed (Windows-1252): a text, a
    // date, a number, a list entry; for a check box yes or no, or nothing to
    // turn it over; for an option yes or nothing to choose it (the others of
    // its page are cleared), no to clear it. Longer texts than the field
    // takes (MaxAnswerLength) are refused.
    EnteredValue enter(std::size_t index, std::string_view typed);
    void answerReviewPrompt(bool yes) { reviewYes_ = yes; }

    // InterviewView, for the flow.
    void showPage(const InterviewPage& page) override;
    void showInformation(const std::string& text) override;
    void showReviewPrompt() override;
    bool reviewAnswerIsYes() override { return reviewYes_; }
    void showClosingPanel() override;
    void setBackEnabled(bool enabled) override;
    void setNextEnabled(bool) override {}
    void setDeleteInstance(bool shown, bool enabled) override;
    std::vector<InterviewControl> controls() override;
    void focusControl(std::size_t index) override;
    void clearControl(std::size_t index) override;
    bool numberControlIsValid(std::size_t index) override;
    void setBusy(bool busy, int afterMilliseconds) override;
    void requestPreview() override { preview_ = true; }
    void requestClose() override { close_ = true; }
    Notifier& notifier() override { return notifier_; }

  private:
    // What the control of f shows before anything is typed: the answer.
    void fillFromAnswer(PageControl& c) const;
    void clearPanels(Panel panel);

    const Template& t_;
    DocumentAnswers& answers_;
    Notifier& notifier_;
    InterviewPageView* view_ = nullptr;
    Panel panel_ = Panel::None;
    InterviewPage page_;
    ShownText question_;
    std::string information_;
    std::vector<PageControl> controls_;
    PageArrangement arrangement_;
    std::set<const CcsiField*> moneyFields_;
    std::vector<std::string> hints_;
    bool back_ = false, deleteShown_ = false, deleteEnabled_ = false;
    bool reviewYes_ = false, preview_ = false, close_ = false;
};

} // namespace lawcrate
