#pragma once
// What a view of the interview shows: the desktop dialog, the terminal and
// the scripted interview each implement it. The page model tells it what
// changed; the view reads the model and shows it. Input goes the other way,
// through the model's enter() and the session's commands.

#include <cstddef>
#include <string>

namespace lawcrate {

class PageModel;

class InterviewPageView {
  public:
    virtual ~InterviewPageView() = default;

    // A question page, now in the model.
    virtual void pageShown(const PageModel& model) = 0;
    // An information page: the text after its template's "[DIALOG]".
    virtual void informationShown(const std::string& /*text*/) {}
    virtual void reviewPromptShown() {}
    virtual void closingPanelShown() {}
    // Back, Next and the delete-instance button changed.
    virtual void buttonsChanged(const PageModel& /*model*/) {}
    virtual void focusControl(std::size_t /*index*/) {}
    // The busy indication around a commit: shown when the commit takes long.
    virtual void setBusy(bool /*busy*/, int /*afterMilliseconds*/) {}
};

} // namespace lawcrate
