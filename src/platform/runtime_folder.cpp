#include "platform/runtime_folder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace lawcrate {
namespace {

// A folder (not a link to one) owned by us that nobody else may enter.
bool isPrivateFolder(const std::string& path) {
    struct stat st {};
    if (path.empty() || path.front() != '/' || lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 0077) == 0;
}

std::string temporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp && tmp[0] == '/' ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

std::string runtimeFolder() {
    if (const char* own = std::getenv("XDG_RUNTIME_DIR"); own && isPrivateFolder(own)) return own;
    const std::string folder = temporaryFolder() + "/lawcrate-runtime-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    // Someone else may have made it first: use it only when it is ours alone.
    return isPrivateFolder(folder) ? folder : "";
}

void prepareRuntimeFolder() {
    if (const char* own = std::getenv("XDG_RUNTIME_DIR"); own && isPrivateFolder(own)) return;
    const std::string folder = runtimeFolder();
    if (!folder.empty()) setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

} // namespace lawcrate
