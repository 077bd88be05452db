#pragma once
// Whether two paths name the same file, by device and inode (links and other
// spellings of a path are seen through). Used to refuse an output that would
// overwrite one of the inputs.

#include <string>
#include <vector>

namespace lawcrate {

// False when either path names nothing.
bool IsSameFile(const std::string& a, const std::string& b);

// The first of inputs that output would overwrite, or empty.
std::string InputOverwrittenBy(const std::string& output, const std::vector<std::string>& inputs);

} // namespace lawcrate
