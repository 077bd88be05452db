#pragma once
// lawcrate-cli catalog [--templates DIR]... [--cache FILE | --no-cache]
//                      [--search WORDS] [--json]
// The document catalog as the New Document window lists it: every title with
// its kind, file and variants, or what a word search finds. Without
// --templates it reads the installed and the user's templates and keeps the
// catalog cache in the user's cache folder, as the desktop program does.

#include <ostream>
#include <string>
#include <vector>

namespace lawcrate {

int runCatalog(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lawcrate
