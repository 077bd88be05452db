#pragma once
// lawcrate-cli compile SRC.lct -o OUT.CSI [--dictionary ENTRIES.txt]

#include <ostream>
#include <string>
#include <vector>

namespace lawcrate {

int runCompile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lawcrate
