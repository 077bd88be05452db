#pragma once
// Where the program keeps what it writes for the user. Everything lives in one
// folder: $LAWCRATE_HOME when that is set (tests point it at a scratch
// folder), otherwise $XDG_CONFIG_HOME/lawcrate, with XDG_CONFIG_HOME taken as
// $HOME/.config when it is unset, empty or not an absolute path.

#include <string>

namespace lawcrate {

// The folder, without a trailing slash. It may not exist yet.
std::string userFolder();

// The program's settings file, lawcrate.ini in userFolder().
std::string settingsFilePath();

} // namespace lawcrate
