#pragma once
// Python's olefile, a reader of compound files written by others, as the
// tests run it to check what we write; and the output of a command.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lawcrate::testing {

inline bool OlefileAvailable() {
    return std::system("test -x /usr/bin/python3 && "
                       "/usr/bin/python3 -c 'import olefile' >/dev/null 2>&1") == 0;
}

// What command writes on its standard output; its wait status in status
// (-1 when it could not be started).
inline std::string RunAndCapture(const std::string& command, int* status = nullptr) {
    std::string out;
    if (status) *status = -1;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    const int result = ::pclose(pipe);
    if (status) *status = result;
    return out;
}

} // namespace lawcrate::testing
