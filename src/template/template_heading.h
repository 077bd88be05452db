#pragma once
// What a template says about itself before anything else: its title, variant
// name, description, search keywords and catalog kind. The document catalog
// and the New Document window read only this, never the whole template.

#include <cstdint>
#include <string>

#include "platform/compound_file.h"

namespace lawcrate {

struct TemplateHeading {
    std::string title;
    std::string variantName;    // empty for a template that is no variant
    std::string description;    // in the formatted-text markup
    std::string searchKeywords; // words a search also finds it by
    std::string helpFile;
    std::uint16_t catalogKind = 0;
};

// Reads the heading from a template's root storage. Throws TemplateLoadError
// when the document information is missing or damaged.
TemplateHeading ReadTemplateHeading(const CompoundStorage& root);

// Opens the file read-only. Throws StorageError when it is no intact compound
// file and TemplateLoadError when its document information is damaged.
TemplateHeading ReadTemplateHeading(const std::string& path);

} // namespace lawcrate
