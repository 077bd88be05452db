#pragma once
// Failures of the archive encoding. The cause numbers are part of the
// messages the program shows, so they keep their established values.

#include <stdexcept>
#include <string>

namespace lawcrate {

enum class ArchiveCause {
    None = 0,
    Generic = 1,
    ReadOnly = 2,
    EndOfFile = 3,
    WriteOnly = 4,
    BadIndex = 5,
    BadClass = 6,
    BadSchema = 7,
};

// "%s"-free text of a cause, as the central error report shows it.
std::string archiveCauseText(ArchiveCause cause);

class ArchiveError : public std::runtime_error {
  public:
    ArchiveError(ArchiveCause cause, const std::string& detail)
        : std::runtime_error(detail), cause_(cause) {}
    ArchiveCause cause() const { return cause_; }

  private:
    ArchiveCause cause_;
};

// A class whose schema marks it as not serializable was asked to store.
class NotSupportedError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

} // namespace lawcrate
