/*
 * Compares two paths by device and inode, and finds which input an output path would overwrite.
 */
#include "platform/file_identity.h"

#include <sys/stat.h>

namespace lawcrate {

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string InputOverwrittenBy(const std::string& output, const std::vector<std::string>& inputs) {
    // Empty inputs are skipped, and an output that does not exist yet matches nothing because its
    // stat fails.
    for (const std::string& input : inputs)
        if (!input.empty() && IsSameFile(output, input)) return input;
    return {};
}

} // namespace lawcrate
