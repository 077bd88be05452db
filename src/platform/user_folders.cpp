#include "platform/user_folders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace lawcrate {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeFolder() {
    std::string home = environment("HOME");
    if (!home.empty()) return home;
    // A login shell always sets HOME, but services and sudo may not.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    // No home anywhere: the working folder rather than a shared one such as /tmp.
    return ".";
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// The program's folder under the XDG base folder named by variable, or under
// $HOME/fallback; $LAWCRATE_HOME instead when it is set.
std::string xdgFolder(const char* variable, const char* fallback) {
    const std::string own = environment("LAWCRATE_HOME");
    if (!own.empty()) return withoutTrailingSlash(own);
    std::string base = environment(variable);
    if (base.empty() || base.front() != '/') base = withoutTrailingSlash(homeFolder()) + fallback;
    return withoutTrailingSlash(base) + "/lawcrate";
}

} // namespace

std::string userFolder() {
    return xdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string userDataFolder() {
    return xdgFolder("XDG_DATA_HOME", "/.local/share");
}

std::string userCacheFolder() {
    return xdgFolder("XDG_CACHE_HOME", "/.cache");
}

std::string settingsFilePath() {
    const std::string folder = userFolder();
    return (folder == "/" ? std::string() : folder) + "/lawcrate.ini";
}

} // namespace lawcrate
