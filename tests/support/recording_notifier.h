#pragma once
// A notifier for tests: remembers every message and answers with a fixed answer.

#include <string>
#include <vector>

#include "platform/notifier.h"

namespace lawcrate::testing {

class RecordingNotifier : public Notifier {
  public:
    NotifyAnswer notify(const std::string& text, const std::string& caption, NotifyButtons,
                        NotifyIcon) override {
        messages.push_back(text);
        captions.push_back(caption);
        return answer;
    }
    std::vector<std::string> messages;
    std::vector<std::string> captions;
    NotifyAnswer answer = NotifyAnswer::Ok;
};

} // namespace lawcrate::testing
