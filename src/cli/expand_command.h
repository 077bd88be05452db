#pragma once
// lawcrate-cli expand SOURCE --table STATES.tsv --row CODE [-o OUT]
// A document written once for every state, with one state's values put in:
// the source to compile for that state (a template or its help file).

#include <ostream>
#include <string>
#include <vector>

namespace lawcrate {

int runExpand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lawcrate
