/*
 * Reads the autosave preferences, counts timer minutes until a backup is due, and finds file names
 * not yet taken, so that AutoBack files left by an earlier run are moved aside before new ones are
 * written. Removal deletes both AutoBack files.
 */
#include "document/document_backups.h"

#include <filesystem>

#include "platform/ini_file.h"

namespace lawcrate {

namespace fs = std::filesystem;

AutosaveSettings AutosaveSettings::From(const IniFile& settings) {
    AutosaveSettings s;
    s.enabled = settings.integer("Application Preferences", "AutoSave", 0) == 1;
    const long minutes = settings.integer("Application Preferences", "AutoSaveMinutes", 10);
    // Clamped to the range of the 16-bit field: 0 or a negative value becomes 1, and 70000 becomes
    // 65535.
    s.minutes = static_cast<std::uint16_t>(minutes < 1 ? 1 : minutes > 0xFFFF ? 0xFFFF : minutes);
    return s;
}

bool AutosaveCounter::tick() {
    // With minutes 3, the third tick returns true and restarts the count, so a backup is due on
    // every third call.
    if (++count_ < minutes_) return false;
    count_ = 0;
    return true;
}

std::string FreeNumberedName(const std::string& folder, const std::string& stem,
                             const std::string& extension, bool tryPlainFirst) {
    std::error_code ec;
    const fs::path dir(folder);
    if (tryPlainFirst) {
        const fs::path plain = dir / (stem + extension);
        // symlink_status does not follow links, so a dangling link still counts as a taken name.
        if (!fs::exists(fs::symlink_status(plain, ec))) return plain.string();
    }
    for (unsigned n = 1;; ++n) {
        const fs::path candidate = dir / (stem + " " + std::to_string(n) + extension);
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate.string();
    }
}

std::vector<std::string> KeepLeftoverBackups(const std::string& folder) {
    std::vector<std::string> kept;
    for (const char* extension : {".lcr", ".pef"}) {
        const fs::path leftover = fs::path(folder) / (std::string(kAutoBackName) + extension);
        std::error_code ec;
        if (!fs::is_regular_file(fs::symlink_status(leftover, ec))) continue;
        // Numbering starts at "Backup 1", never a plain "Backup"; a failed rename leaves the file
        // where it was, and it is not listed.
        const std::string target = FreeNumberedName(folder, "Backup", extension, false);
        fs::rename(leftover, target, ec);
        if (!ec) kept.push_back(target);
    }
    return kept;
}

void RemoveBackups(const std::string& folder) {
    for (const char* extension : {".lcr", ".pef"}) {
        std::error_code ec;
        fs::remove(fs::path(folder) / (std::string(kAutoBackName) + extension), ec);
    }
}

} // namespace lawcrate
