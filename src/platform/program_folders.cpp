#include "platform/program_folders.h"

#include <filesystem>

namespace lawcrate {

namespace fs = std::filesystem;

std::string ProgramDataFolder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // Installed: <prefix>/bin/lawcrate and <prefix>/share/lawcrate.
    const fs::path installed = self.parent_path().parent_path() / "share" / "lawcrate";
    if (fs::is_directory(installed / "templates", ec)) return installed.string();
    // Built: every program sits two folders below the build folder
    // (build/src/ui/lawcrate, build/tests/app/app_tests).
    const fs::path built = self.parent_path().parent_path().parent_path();
    if (fs::is_directory(built / "templates", ec)) return built.string();
    return {};
}

} // namespace lawcrate
