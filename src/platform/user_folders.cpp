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

} // namespace

std::string userFolder() {
    const std::string own = environment("LAWCRATE_HOME");
    if (!own.empty()) return withoutTrailingSlash(own);
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() || config.front() != '/')
        config = withoutTrailingSlash(homeFolder()) + "/.config";
    return withoutTrailingSlash(config) + "/lawcrate";
}

std::string settingsFilePath() {
    const std::string folder = userFolder();
    return (folder == "/" ? std::string() : folder) + "/lawcrate.ini";
}

} // namespace lawcrate
