#pragma once
// The tool's outputs: "-" is standard output; any other path is written
// through the platform's safe replacement (links followed, devices and pipes
// written in place, the old file kept whole on failure). An output that is
// the same file as one of the command's inputs is refused before any work.

#include <ostream>
#include <string>
#include <vector>

namespace lawcrate {

inline constexpr const char* kStandardOutput = "-";

// Throws StorageError (or the stream's failure) when the output cannot be written.
void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out);

// The message refusing the first output that would overwrite an input, or
// empty when there is none. Empty paths and "-" are skipped.
std::string OutputOverInputError(const std::vector<std::string>& outputs,
                                 const std::vector<std::string>& inputs);

} // namespace lawcrate
