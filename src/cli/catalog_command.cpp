/*
 * Runs the catalog command. It builds the document catalog from template folders, with an optional
 * cache file, then prints either the browse tree or the tree a word search finds, as indented text
 * or as JSON. Problems from the builder are printed on err but do not stop the listing. Only an
 * empty catalog, a search that cannot be parsed or a search with no match ends with exit 1.
 * Catalog text is Windows-1252 and is converted to UTF-8 for output, while the search words are
 * converted the other way before parsing.
 */
#include "cli/catalog_command.h"

#include <nlohmann/json.hpp>

#include "app/catalog_builder.h"
#include "app/catalog_search.h"
#include "app/catalog_tree.h"
#include "platform/encoding.h"

namespace lawcrate {
namespace {

using nlohmann::json;

constexpr const char* kUsage = "usage: lawcrate-cli catalog [--templates DIR]... [--cache FILE | "
                               "--no-cache] [--search WORDS] [--json]\n";

const char* kindName(std::uint16_t kind) {
    // Any kind code not listed prints as "document", so every item gets a readable kind name.
    switch (kind) {
    case catalog_kind::kLivingWill:
        return "living will";
    case catalog_kind::kHealthCarePowerOfAttorney:
        return "health care power of attorney";
    case catalog_kind::kAdvanceDirective:
        return "advance health care directive";
    case catalog_kind::kOrganDonation:
        return "organ donation";
    case catalog_kind::kWills:
        return "wills";
    case catalog_kind::kStateDependent:
        return "state-dependent";
    default:
        return "document";
    }
}

std::string utf8(const std::string& text) {
    return cp1252ToUtf8(text);
}

// The file an item opens, when it opens one file.
std::string itemFile(const DocumentCatalog& catalog, const CatalogTreeItem& item) {
    // A variant item opens its variant's file; otherwise the entry's own file is used, which may
    // be empty, and callers omit an empty one.
    const CatalogEntry& entry = catalog.entries[item.entry];
    if (item.variant) return entry.variants[*item.variant].fileName;
    return entry.fileName;
}

json itemJson(const DocumentCatalog& catalog, const CatalogTreeItem& item) {
    // The kind is the variant's for a variant item, and kindName is derived from that same stored
    // value. An entry item with variants lists every variant, and children are converted
    // recursively, so the JSON nests as the tree does.
    const CatalogEntry& entry = catalog.entries[item.entry];
    json j{{"text", utf8(item.text)},
           {"kind", item.variant ? entry.variants[*item.variant].kind : entry.kind}};
    j["kindName"] = kindName(j["kind"].get<std::uint16_t>());
    if (const std::string file = itemFile(catalog, item); !file.empty()) j["file"] = file;
    if (!item.variant && entry.hasVariants()) {
        json variants = json::array();
        for (const CatalogVariant& v : entry.variants)
            variants.push_back({{"name", utf8(v.name)}, {"file", v.fileName}, {"kind", v.kind}});
        j["variants"] = variants;
    }
    if (!item.children.empty()) {
        json children = json::array();
        for (const CatalogTreeItem& child : item.children)
            children.push_back(itemJson(catalog, child));
        j["children"] = children;
    }
    return j;
}

void printItem(const DocumentCatalog& catalog, const CatalogTreeItem& item, int depth,
               std::ostream& out) {
    // Each level indents by two spaces; for example, depth 2 gives four spaces before the text.
    // The file and the bracketed kind follow after tabs, and the kind appears only on entry items,
    // not on variant items.
    const CatalogEntry& entry = catalog.entries[item.entry];
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << utf8(item.text);
    const std::string file = itemFile(catalog, item);
    if (!file.empty()) out << "\t" << file;
    if (!item.variant) {
        out << "\t[" << kindName(entry.kind);
        // The state versions are chosen in the state selector, not listed as children.
        if (ChosenByState(entry)) out << ", " << entry.variants.size() << " state versions";
        out << "]";
    }
    out << "\n";
    for (const CatalogTreeItem& child : item.children)
        printItem(catalog, child, depth + 1, out);
}

} // namespace

int runCatalog(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<CatalogFolder> folders;
    std::string cachePath = DefaultCatalogCachePath();
    std::optional<std::string> search;
    bool asJson = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--templates" && hasValue) {
            // The first --templates folder counts as the installed folder and every later one as a
            // user folder; for example, three --templates give one installed folder and two user
            // folders.
            folders.push_back(
                {args[++i], folders.empty() ? SeenIn::InstalledFolder : SeenIn::UserFolder});
        } else if (args[i] == "--cache" && hasValue) {
            cachePath = args[++i];
        } else if (args[i] == "--no-cache") {
            // Options are read in order, so a later --cache sets the path again after --no-cache
            // has emptied it.
            cachePath.clear();
        } else if (args[i] == "--search" && hasValue && !search) {
            search = args[++i];
        } else if (args[i] == "--json") {
            asJson = true;
        } else {
            err << kUsage;
            return 2;
        }
    }
    if (folders.empty()) folders = DefaultCatalogFolders();

    const CatalogBuild build = BuildCatalog(folders, cachePath);
    for (const std::string& problem : build.problems)
        err << "lawcrate-cli: " << utf8(problem) << "\n";
    const DocumentCatalog& catalog = build.catalog;
    // Builder problems alone do not fail the command; only an empty catalog does.
    if (catalog.entries.empty()) {
        err << kNoDocumentFound << "\n";
        return 1;
    }
    std::vector<CatalogTreeItem> tree;
    if (search) {
        // The words are converted to Windows-1252 to match the catalog text before they are
        // parsed; a parse problem exits 1.
        const SearchCriterion criterion = ParseSearchCriterion(utf8ToCp1252(*search));
        if (criterion.problem) {
            err << criterion.problem << "\n";
            return 1;
        }
        tree = SearchTree(catalog, criterion.terms);
        if (tree.empty()) {
            err << kSearchNoMatch << "\n";
            return 1;
        }
    } else {
        tree = BrowseTree(catalog);
    }
    if (asJson) {
        json items = json::array();
        for (const CatalogTreeItem& item : tree)
            items.push_back(itemJson(catalog, item));
        // The top-level items are wrapped in an object under "items" and printed with a two-space
        // indent.
        out << json{{"items", items}}.dump(2) << "\n";
    } else {
        for (const CatalogTreeItem& item : tree)
            printItem(catalog, item, 0, out);
    }
    return 0;
}

} // namespace lawcrate
