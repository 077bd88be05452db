#pragma once
// Changing values in the program's settings file while keeping everything
// else in it as it was: other sections, other keys, comments, the order of
// lines. The file is read as IniFile reads it (names ignore ASCII case; the
// first of two equal keys counts) and replaced atomically, new files with
// mode 0600.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lawcrate {

// The text with each key of section set to its value: the line of the key
// that counts is rewritten, a missing key is added at the end of the
// section's first occurrence, a missing section at the end of the text.
std::string WithIniValues(std::string_view text, std::string_view section,
                          const std::vector<std::pair<std::string, std::string>>& values);

// The same on the file at path (a missing file counts as empty). Throws
// StorageError when the file cannot be written; it is then unchanged.
void WriteIniValues(const std::string& path, std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& values);

} // namespace lawcrate
