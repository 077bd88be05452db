#pragma once
// The core's messages as message boxes over the main window.

#include "platform/notifier.h"

class QWidget;

namespace lawcrate {

class MessageBoxNotifier : public Notifier {
  public:
    explicit MessageBoxNotifier(QWidget* parent) : parent_(parent) {}
    NotifyAnswer notify(const std::string& text, const std::string& caption, NotifyButtons buttons,
                        NotifyIcon icon) override;

  private:
    QWidget* parent_;
};

} // namespace lawcrate
