#pragma once
// What the interview flow needs from the window that shows it: the page's
// controls and their values, showing pages and panels, the buttons, and
// messages. The desktop dialog, the terminal interview and the tests each
// implement it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/notifier.h"

namespace lawcrate {

class CcsiField;

// One entry control of the page on screen, as the flow reads it. A choice
// has one control per option.
struct InterviewControl {
    const CcsiField* field = nullptr;
    // What the control shows: the typed text of text, date and number
    // boxes, the masked text of masked boxes, the chosen entry of a pick list.
    std::string text;
    // A check box's mark, or whether this option is the selected one.
    bool checked = false;
    // Whether an empty control counts against the page's completeness.
    bool checkedForCompleteness = true;
};

// A page for the window to show.
struct InterviewPage {
    std::string templateName; // the question template (its question, layout, hints)
    std::vector<const CcsiField*> fields;
    std::uint16_t instance = 0;
    bool seriesPage = false;
};

class InterviewView {
  public:
    virtual ~InterviewView() = default;

    // Builds the page's controls from its fields, filled from the answers
    // at the page's instance.
    virtual void showPage(const InterviewPage& page) = 0;
    // An information page: the text after its template's "[DIALOG]".
    virtual void showInformation(const std::string& text) = 0;
    virtual void showReviewPrompt() = 0;
    // Whether "Yes" is chosen on the review prompt.
    virtual bool reviewAnswerIsYes() = 0;
    virtual void showClosingPanel() = 0;

    virtual void setBackEnabled(bool enabled) = 0;
    virtual void setNextEnabled(bool enabled) = 0;
    virtual void setDeleteInstance(bool shown, bool enabled) = 0;

    // The controls of the page on screen, in the page's order.
    virtual std::vector<InterviewControl> controls() = 0;
    virtual void focusControl(std::size_t index) = 0;
    virtual void clearControl(std::size_t index) = 0;
    // A number control checks its own text; false after it has shown its error.
    virtual bool numberControlIsValid(std::size_t index) = 0;

    // The busy indication around a commit: the window shows it when the
    // commit takes long (two seconds, or half a second for one answer).
    virtual void setBusy(bool busy, int afterMilliseconds) = 0;

    // Requests to the main frame.
    virtual void requestPreview() = 0;
    virtual void requestClose() = 0;

    virtual Notifier& notifier() = 0;
};

} // namespace lawcrate
