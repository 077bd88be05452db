#pragma once
// `lawcrate-cli dump FILE.CSI [--json]`: describes a template, or says why it
// does not load.

#include <ostream>
#include <string>
#include <vector>

namespace lawcrate {

int runDump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lawcrate
