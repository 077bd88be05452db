#pragma once
// lawcrate-cli worksheet TEMPLATE.CSI [--pdf OUT.pdf | --text [OUT.txt]]
// The blank interview worksheet: every question of the template, as plain
// text (the default, to standard output) or as a PDF of Letter pages.

#include <ostream>
#include <string>
#include <vector>

namespace lawcrate {

int runWorksheet(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lawcrate
