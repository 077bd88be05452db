#pragma once
// The document catalog: every installed template listed by its title, with
// the templates that share a title (a state's version, one of the wills)
// listed as that title's variants. It is built from the templates' headings
// and kept between runs in a cache (app/catalog_cache) so that templates
// already listed are not opened again (app/catalog_builder).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "template/template_heading.h"

namespace lawcrate {

// What an entry is, from the template's catalog kind.
namespace catalog_kind {
inline constexpr std::uint16_t kLivingWill = 0;
inline constexpr std::uint16_t kHealthCarePowerOfAttorney = 1;
inline constexpr std::uint16_t kAdvanceDirective = 2;
inline constexpr std::uint16_t kOrganDonation = 3;
inline constexpr std::uint16_t kOrdinary = 4; // one document, or a group of variants
inline constexpr std::uint16_t kWills = 5;    // the wills, which the Will Selector chooses among
inline constexpr std::uint16_t kStateDependent = 6;
} // namespace catalog_kind

// Kinds above 6 are ordinary documents.
std::uint16_t CatalogKindOf(std::uint16_t templateKind);

struct CatalogVariant {
    std::string name; // the template's variant name
    std::string fileName;
    std::uint16_t kind = catalog_kind::kOrdinary;
    bool operator==(const CatalogVariant&) const = default;
};

struct CatalogEntry {
    std::string title;
    std::string fileName;    // empty for an entry that holds variants
    std::string variantText; // the variant name of the template that made the entry
    std::uint16_t kind = catalog_kind::kOrdinary;
    std::vector<CatalogVariant> variants; // sorted by name
    bool hasVariants() const { return !variants.empty(); }
    // The entry's own file, else its first variant's; empty when it has neither.
    const std::string& firstFile() const;
    bool operator==(const CatalogEntry&) const = default;
};

// Where a template file was seen in this run.
enum class SeenIn : std::uint16_t { NotSeen = 0, InstalledFolder = 1, UserFolder = 2 };

struct CatalogFile {
    std::string name;
    SeenIn seen = SeenIn::NotSeen;
    bool operator==(const CatalogFile&) const = default;
};

struct DocumentCatalog {
    std::vector<CatalogEntry> entries; // sorted by title, byte by byte
    std::vector<CatalogFile> files;    // sorted by name
    // Each file's search keywords, kept with the catalog so that a search
    // never opens a template.
    std::map<std::string, std::string> keywords;

    // The file's record, or null.
    CatalogFile* findFile(const std::string& name);
    const CatalogFile* findFile(const std::string& name) const;
    // The wills group, or null.
    const CatalogEntry* wills() const;
};

// Lists a template by its heading: as a variant of the entry of its title
// when it has a variant name (making that entry when there is none), else as
// a plain entry that takes the place of any entry of the same title. Records
// the file as seen in where, and its keywords. Titles and variant names are
// trimmed of white space at both ends.
void InsertTemplate(DocumentCatalog& catalog, const TemplateHeading& heading,
                    const std::string& fileName, SeenIn where);

// Drops what was not seen in this run: variants and entries whose file is
// unlisted or unseen, and entries left without variants. The records of
// unseen files are dropped too, so that a file that comes back in a later run
// is read again and listed again.
void PruneCatalog(DocumentCatalog& catalog);

} // namespace lawcrate
