#pragma once
// Where the program keeps what it writes for the user: settings in the XDG
// config folder, the user's own templates in the data folder, rebuildable
// files in the cache folder. $LAWCRATE_HOME, when set, holds all of them
// (tests point it at a scratch folder). An XDG variable that is unset, empty
// or not an absolute path is taken at its default under $HOME.

#include <string>

namespace lawcrate {

// The folder, without a trailing slash. It may not exist yet.
std::string userFolder();

// The program's settings file, lawcrate.ini in userFolder().
std::string settingsFilePath();

// Where the user's own data lives: templates he adds, for one.
// $XDG_DATA_HOME/lawcrate ($HOME/.local/share/lawcrate), or $LAWCRATE_HOME.
std::string userDataFolder();

// Where the program keeps what it can build again, such as the document
// catalog: $XDG_CACHE_HOME/lawcrate ($HOME/.cache/lawcrate), or $LAWCRATE_HOME.
std::string userCacheFolder();

} // namespace lawcrate
