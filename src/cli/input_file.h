#pragma once
// The tool's inputs read whole: a source, a table, a dictionary.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "dictionary/dictionary_source.h"

namespace lawcrate {

// The file's bytes; none when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// The legal dictionary's source (entries.txt), read and parsed; none, with
// "FILE: cannot be read" or "FILE:LINE: message" on err, when it cannot be
// read or holds a mistake.
std::optional<DictionarySource> ReadDictionarySource(const std::filesystem::path& path,
                                                     std::ostream& err);

// A file that another file names (a template's help file), read from the
// folder beside it. Only a plain file name is taken, never a path, and only
// a regular file of at most kMostBesideBytes; none otherwise.
inline constexpr std::uintmax_t kMostBesideBytes = 16u << 20;
std::optional<std::string> ReadFileBeside(const std::filesystem::path& folder,
                                          const std::string& name);

} // namespace lawcrate
