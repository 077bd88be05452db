#pragma once
// The user's runtime folder: a private folder for sockets, such as the one by
// which a second start of the program hands its command line to the first.
// It is $XDG_RUNTIME_DIR when that is a folder of ours that only we may
// enter; otherwise a folder of our own under the temporary folder, made with
// mode 0700 and used only when it is ours and private.

#include <string>

namespace lawcrate {

// The folder, without a trailing slash; empty when no private folder can be had.
std::string runtimeFolder();

// Before Qt starts: when XDG_RUNTIME_DIR is unset or unusable, points it at
// runtimeFolder(), so that Qt finds a private folder and has nothing to warn
// about.
void prepareRuntimeFolder();

} // namespace lawcrate
