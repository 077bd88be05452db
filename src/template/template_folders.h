#pragma once
// Where template files are found. A document names its template by the file's
// base name; the file is NAME.CSI in one of the template folders, its case
// ignored, because names written on other systems differ in case.

#include <string>
#include <vector>

namespace lawcrate {

// The path of baseName + ".CSI" in the first folder that has it, comparing
// without regard to case; empty when none has it or the name is not a bare
// file name (a folder separator or ".." in it).
std::string FindTemplateFile(const std::string& baseName, const std::vector<std::string>& folders);

// The templates folder that comes with the program, when there is one:
// templates/ in ProgramDataFolder().
std::string BundledTemplatesFolder();

} // namespace lawcrate
