#pragma once
// lawcrate-cli interview TEMPLATE.CSI [--dictionary AppData.dat]
// lawcrate-cli interview TEMPLATE.CSI --answers A.json [--trace]

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace lawcrate {

int runInterview(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err);

} // namespace lawcrate
