#pragma once
// The document's lifecycle in the desktop program: passwords and file names
// are asked in dialogs over the main window, and the window hears of every
// change of mode and of the text it shows.

#include <functional>

#include "app/document_session.h"

class QWidget;

namespace lawcrate {

class WindowDocumentHost : public SessionDocumentHost {
  public:
    explicit WindowDocumentHost(QWidget* parent) : parent_(parent) {}

    bool EnterInterview() override { return enter(ApplicationMode::Interview); }
    bool EnterPreview() override { return enter(ApplicationMode::Preview); }
    void EnterEditor() override { enter(ApplicationMode::Editor); }
    void ShowMainScreen() override { enter(ApplicationMode::MainScreen); }
    std::optional<std::string> AskOpenPassword() override;
    std::optional<std::string> AskSaveAsPath(const std::string& proposed) override;

    // The window lets go of the document's text, which is about to be freed.
    std::function<void()> onReleaseText;
    // The document enters a mode; false refuses it.
    std::function<bool(ApplicationMode)> onEnterMode;

  protected:
    void releaseViews() override {
        if (onReleaseText) onReleaseText();
    }

  private:
    bool enter(ApplicationMode mode) { return onEnterMode ? onEnterMode(mode) : true; }
    QWidget* parent_;
};

} // namespace lawcrate
