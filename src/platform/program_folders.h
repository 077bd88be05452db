#pragma once
// Where the program's own read-only files are (templates/, data/AppData.dat,
// help): <prefix>/share/lawcrate when the program is installed under
// <prefix>/bin, otherwise the build folder it was built in, so that it runs
// from the build tree as it does installed. Nothing here is ever written.

#include <string>

namespace lawcrate {

// The folder without a trailing slash; empty when neither layout is found.
std::string ProgramDataFolder();

} // namespace lawcrate
