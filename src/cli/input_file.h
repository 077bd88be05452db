#pragma once
// The tool's inputs read whole: a source, a table, a dictionary.

#include <filesystem>
#include <optional>
#include <string>

namespace lawcrate {

// The file's bytes; none when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

} // namespace lawcrate
