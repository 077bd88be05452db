#pragma once
// Template files made for catalog tests: a heading chosen by the test, either
// alone (the catalog reads nothing else) or on a whole bundled template, so
// that a new document can be started from it.

#include <filesystem>
#include <string>

#include "template/template_heading.h"

namespace lawcrate::testing {

// Writes a template file at path with this heading. With base, the rest of
// the template is the bundled template of that name; without, the file holds
// the document information only.
void writeCatalogTemplate(const std::filesystem::path& path, const TemplateHeading& heading,
                          const std::string& base = "");

} // namespace lawcrate::testing
