#pragma once
// lawcrate-cli assemble TEMPLATE.CSI --answers A.json [--rtf F.rtf] [--text F.txt]

#include <ostream>
#include <string>
#include <vector>

namespace lawcrate {

int runAssemble(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lawcrate
