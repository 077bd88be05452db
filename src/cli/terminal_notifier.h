#pragma once
// Messages of the core, printed for a person at a terminal.

#include <ostream>

#include "platform/encoding.h"
#include "platform/notifier.h"

namespace lawcrate {

class TerminalNotifier : public Notifier {
  public:
    explicit TerminalNotifier(std::ostream& out) : out_(out) {}
    NotifyAnswer notify(const std::string& text, const std::string& caption, NotifyButtons,
                        NotifyIcon) override {
        if (!caption.empty()) out_ << cp1252ToUtf8(caption) << ": ";
        out_ << cp1252ToUtf8(text) << "\n";
        return NotifyAnswer::Ok;
    }

  private:
    std::ostream& out_;
};

} // namespace lawcrate
