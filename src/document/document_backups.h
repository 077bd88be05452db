#pragma once
// Automatic backups of the open document and the numbered names that keep
// one file from replacing another: "Backup 1.lcr", "Report 2.lcr".
//
// Backups live in the user's own folder (never beside the program, which a
// user may not be allowed to write) and are private to the user (0600).

#include <cstdint>
#include <string>
#include <vector>

namespace lawcrate {

class IniFile;

struct AutosaveSettings {
    bool enabled = false;
    std::uint16_t minutes = 10;

    // "AutoSave" and "AutoSaveMinutes" of "Application Preferences".
    static AutosaveSettings From(const IniFile& settings);
};

// Counts the autosave timer's minutes; due() says when a backup is to be
// written, every `minutes` ticks.
class AutosaveCounter {
  public:
    explicit AutosaveCounter(std::uint16_t minutes) : minutes_(minutes < 1 ? 1 : minutes) {}
    bool tick();
    void reset() { count_ = 0; }

  private:
    std::uint16_t minutes_;
    std::uint16_t count_ = 0;
};

inline constexpr const char* kAutoBackName = "AutoBack";

// folder/stem + extension when that is free, otherwise the first free
// "stem N" + extension (N = 1, 2, ...).
std::string FreeNumberedName(const std::string& folder, const std::string& stem,
                             const std::string& extension, bool tryPlainFirst = true);

// Moves AutoBack.lcr and AutoBack.pef left behind by a run that ended
// abnormally to "Backup N" with the same extension, so that a new run's
// backups do not replace them. Returns the names they were moved to.
std::vector<std::string> KeepLeftoverBackups(const std::string& folder);

// Removes AutoBack.lcr and AutoBack.pef (a document was closed normally).
void RemoveBackups(const std::string& folder);

} // namespace lawcrate
