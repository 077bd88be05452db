#pragma once
// `lawcrate-cli dump FILE.CSI [--json] [--code]`: describes a template, with
// the disassembly of its rule base on request, or says why it does not load.

#include <ostream>
#include <string>
#include <vector>

namespace lawcrate {

int runDump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lawcrate
