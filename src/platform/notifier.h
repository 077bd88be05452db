#pragma once
// How core code tells the user things. The desktop program shows a message
// box, the command-line tool prints, tests record.

#include <string>

namespace lawcrate {

enum class NotifyButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class NotifyIcon { None, Information, Warning, Error, Question };
enum class NotifyAnswer { Ok, Cancel, Yes, No, Retry };

class Notifier {
  public:
    virtual ~Notifier() = default;
    // text and caption are Windows-1252, used exactly as given.
    virtual NotifyAnswer notify(const std::string& text, const std::string& caption,
                                NotifyButtons buttons = NotifyButtons::Ok,
                                NotifyIcon icon = NotifyIcon::None) = 0;
};

} // namespace lawcrate
