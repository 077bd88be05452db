#pragma once
// lawcrate-cli dictionary FILE.dat WORD|NUMBER: looks a term up in a legal
// dictionary file as a link in a document (NUMBER) or a question (WORD) would.

#include <ostream>
#include <string>
#include <vector>

namespace lawcrate {

// 0 when found, 1 when not (the user's message goes to err), 2 for a wrong command line.
int runDictionary(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lawcrate
