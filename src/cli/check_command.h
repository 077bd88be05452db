#pragma once
// lawcrate-cli check TEMPLATE.lct|TEMPLATE.CSI... [--dictionary ENTRIES.txt] [--json]
// The static check of templates: a source is compiled first (a mistake the
// compiler refuses is the one finding), a compiled template is loaded; then
// the check reports what no answers can reach and what nothing uses.

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/template_check.h"

namespace lawcrate {

struct DictionarySource;

// Reads a file named by the template (its help file) from beside it.
using BesideReader = std::function<std::optional<std::string>(const std::string& name)>;

// Checks a template given as its source text or as the bytes of a compiled
// template (told apart by the compound file's signature).
TemplateCheckReport CheckTemplateBytes(std::string_view bytes, const DictionarySource* dictionary,
                                       const BesideReader& readBeside);

int runCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lawcrate
