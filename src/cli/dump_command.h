#pragma once
// `lawcrate-cli dump FILE.CSI [--json] [--code]`: describes a template, with
// the disassembly of its rule base on request, or says why it does not load.

#include <ostream>
#include <string>
#include <vector>

namespace lawcrate {

// A protected document's answers, interview and saved strings are shown
// only after its password is given on in.
int runDump(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
            std::ostream& err);

} // namespace lawcrate
