/*
 * Keeps a catalog of templates as three indexes in one DocumentCatalog: entries sorted by title,
 * each holding a file of its own or variants sorted by name; file records sorted by name, with
 * where each file was seen; and keywords by file. InsertTemplate adds one heading to all three,
 * finding each place by binary search so that every sort order holds without re-sorting.
 * PruneCatalog runs after a pass of inserts and drops whatever that pass did not mark as seen,
 * deciding through the file records.
 */
#include "app/document_catalog.h"

#include <algorithm>

namespace lawcrate {
namespace {

// The cache keeps texts zero-terminated, so a text ends at its first zero.
std::string trimmed(std::string text) {
    // find returns npos when there is no zero, so min keeps the whole text; "Will\0xx" is cut to
    // "Will".
    text.resize(std::min(text.size(), text.find('\0')));
    // Blanks are the space and the characters tab through carriage return, the set isspace uses in
    // the C locale.
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t begin = 0, end = text.size();
    while (begin < end && space(text[begin]))
        ++begin;
    while (end > begin && space(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Binary search over a vector kept sorted by key_of. It returns the first item whose key is not
// less than key, which is where a new item goes or where an equal one already sits.
template <class List, class Key> auto lowerBound(List& list, const std::string& key, Key key_of) {
    return std::lower_bound(
        list.begin(), list.end(), key,
        [&](const auto& item, const std::string& k) { return key_of(item) < k; });
}

} // namespace

std::uint16_t CatalogKindOf(std::uint16_t templateKind) {
    // Kinds 0 to 6 pass through unchanged; any larger kind, such as 9, becomes kOrdinary (4).
    return templateKind > catalog_kind::kStateDependent ? catalog_kind::kOrdinary : templateKind;
}

const std::string& CatalogEntry::firstFile() const {
    // A static empty string, so the reference returned when there is no file outlives the call.
    static const std::string none;
    if (!fileName.empty()) return fileName;
    return variants.empty() ? none : variants.front().fileName;
}

CatalogFile* DocumentCatalog::findFile(const std::string& name) {
    auto it =
        lowerBound(files, name, [](const CatalogFile& f) -> const std::string& { return f.name; });
    return it != files.end() && it->name == name ? &*it : nullptr;
}

const CatalogFile* DocumentCatalog::findFile(const std::string& name) const {
    // The non-const overload only searches, so casting away const changes nothing here.
    return const_cast<DocumentCatalog*>(this)->findFile(name);
}

const CatalogEntry* DocumentCatalog::wills() const {
    // Entries are sorted by title, not by kind, so this search is linear and returns the first
    // entry of kind kWills.
    for (const CatalogEntry& entry : entries)
        if (entry.kind == catalog_kind::kWills) return &entry;
    return nullptr;
}

void InsertTemplate(DocumentCatalog& catalog, const TemplateHeading& heading,
                    const std::string& fileName, SeenIn where) {
    const std::string title = trimmed(heading.title);
    const std::string variantName = trimmed(heading.variantName);
    const std::string keywords = trimmed(heading.searchKeywords);
    const std::uint16_t kind = CatalogKindOf(heading.catalogKind);
    auto& entries = catalog.entries;
    auto at = lowerBound(entries, title,
                         [](const CatalogEntry& e) -> const std::string& { return e.title; });
    // at is where title belongs; it names an existing entry only when the trimmed titles match
    // exactly.
    const bool titleListed = at != entries.end() && at->title == title;
    if (variantName.empty()) {
        // A plain entry replaces any entry of the same title whole, variants included, since its
        // own variant list is empty.
        CatalogEntry entry{title, fileName, variantName, kind, {}};
        if (titleListed)
            *at = std::move(entry);
        else
            entries.insert(at, std::move(entry));
    } else {
        // An entry made for a first variant takes that variant's kind and has no file of its own.
        // When the title already has a plain entry, the variant joins it, and that entry's file
        // and kind stay as they were.
        if (!titleListed) at = entries.insert(at, CatalogEntry{title, "", variantName, kind, {}});
        auto& variants = at->variants;
        auto place =
            lowerBound(variants, variantName,
                       [](const CatalogVariant& v) -> const std::string& { return v.name; });
        CatalogVariant variant{variantName, fileName, kind};
        // Two templates with one title and one variant name: the later one read is kept.
        if (place != variants.end() && place->name == variantName)
            *place = std::move(variant);
        else
            variants.insert(place, std::move(variant));
    }

    auto& files = catalog.files;
    auto file = lowerBound(files, fileName,
                           [](const CatalogFile& f) -> const std::string& { return f.name; });
    // A file read twice in one run keeps a single record, marked with the later place.
    if (file != files.end() && file->name == fileName)
        file->seen = where;
    else
        files.insert(file, CatalogFile{fileName, where});
    // Keywords are keyed by file, so the file's newest heading sets them, even when they are
    // empty.
    catalog.keywords[fileName] = keywords;
}

void PruneCatalog(DocumentCatalog& catalog) {
    // A file counts as seen only when it has a record that is not marked NotSeen.
    const auto seen = [&](const std::string& fileName) {
        const CatalogFile* file = catalog.findFile(fileName);
        return file && file->seen != SeenIn::NotSeen;
    };
    std::erase_if(catalog.entries, [&](CatalogEntry& entry) {
        // An entry with variants is kept while any of its variants' files was seen; the entry's
        // own fileName is not checked.
        if (!entry.hasVariants()) return !seen(entry.fileName);
        std::erase_if(entry.variants, [&](const CatalogVariant& v) { return !seen(v.fileName); });
        return entry.variants.empty();
    });
    // After this step, every remaining record is marked as seen somewhere.
    std::erase_if(catalog.files, [](const CatalogFile& f) { return f.seen == SeenIn::NotSeen; });
    // Runs after the files are pruned, so the keywords of every dropped or never-recorded file go
    // with them.
    std::erase_if(catalog.keywords,
                  [&](const auto& item) { return catalog.findFile(item.first) == nullptr; });
}

} // namespace lawcrate
