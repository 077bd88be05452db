/*
 * Turns the catalog into the tree the New Document window shows and decides what an item does.
 * BrowseTree and SearchTree build items that hold indexes into catalog.entries and their variants.
 * ItemDescription and ChooseItem use those indexes to look back into the same catalog, and an
 * index out of range gives an empty description or the default Expand choice. Entries chosen by
 * state appear without children and send OK to the state selector. Wills get their own description
 * and their variants are searched on their own.
 */
#include "app/catalog_tree.h"

#include "app/catalog_search.h"

namespace lawcrate {
namespace {

// Kind 6 counts as an ordinary document: the state selector knows the four
// health care documents only.
bool listsVariants(const CatalogEntry& entry) {
    return !ChosenByState(entry);
}

std::string variantItemText(const CatalogEntry& entry, const CatalogVariant& variant) {
    return entry.title + " - " + variant.name;
}

// Returns a shared empty string when the file has no keywords, so no copy is made either way.
const std::string& keywordsOf(const DocumentCatalog& catalog, const std::string& fileName) {
    static const std::string none;
    const auto it = catalog.keywords.find(fileName);
    return it == catalog.keywords.end() ? none : it->second;
}

} // namespace

const char* const kWillsDescription =
    "\n@F{MS Sans Serif}@s{10}@B@CWills\n@b@cWhat's the correct Will for your wishes and "
    "circumstances?\n\rBy answering the simple questions about yourself in the Will Selector, you "
    "can determine the proper will for your needs.\n\rPress Will Selector to begin.\n\n@W\n";

const char* const kWillSelectorNote =
    "If you are unsure which Will to create, click on the Will Selector button  below.\n\rBased "
    "on your answers to a few simple questions, this feature will suggest a Will appropriate for "
    "you.\n\r";

bool ChosenByState(const CatalogEntry& entry) {
    // A single template of such a kind, without state versions, has nothing to choose.
    return entry.kind <= catalog_kind::kOrganDonation && entry.hasVariants();
}

std::vector<CatalogTreeItem> BrowseTree(const DocumentCatalog& catalog) {
    std::vector<CatalogTreeItem> tree;
    tree.reserve(catalog.entries.size());
    for (std::size_t e = 0; e < catalog.entries.size(); ++e) {
        const CatalogEntry& entry = catalog.entries[e];
        // An entry chosen by state stays a childless item; other entries get one child per
        // variant.
        CatalogTreeItem item{entry.title, e, std::nullopt, false, {}};
        if (listsVariants(entry)) {
            item.marksChildren = entry.hasVariants();
            for (std::size_t v = 0; v < entry.variants.size(); ++v)
                item.children.push_back({entry.variants[v].name, e, v, false, {}});
        }
        tree.push_back(std::move(item));
    }
    return tree;
}

std::vector<CatalogTreeItem> SearchTree(const DocumentCatalog& catalog,
                                        const std::vector<std::string>& terms) {
    std::vector<CatalogTreeItem> tree;
    for (std::size_t e = 0; e < catalog.entries.size(); ++e) {
        const CatalogEntry& entry = catalog.entries[e];
        // The wills entry itself is never tested; only its variants are, and matches go at the top
        // as "title - variant".
        const bool wills = entry.kind == catalog_kind::kWills;
        CatalogTreeItem* parent = nullptr;
        if (!wills) {
            const std::string text =
                SearchText(keywordsOf(catalog, entry.firstFile()), entry.title, entry.variantText);
            // An entry that does not match hides its variants too, even ones whose own text would
            // match.
            if (!MatchesSearch(terms, text)) continue;
            tree.push_back({entry.title, e, std::nullopt, false, {}});
            parent = &tree.back();
            // An entry chosen by state is listed alone, without searching its variants.
            if (!listsVariants(entry)) continue;
            parent->marksChildren = entry.hasVariants();
        }
        for (std::size_t v = 0; v < entry.variants.size(); ++v) {
            const CatalogVariant& variant = entry.variants[v];
            const std::string text =
                SearchText(keywordsOf(catalog, variant.fileName), entry.title, variant.name);
            if (!MatchesSearch(terms, text)) continue;
            CatalogTreeItem item{variantItemText(entry, variant), e, v, false, {}};
            if (parent)
                parent->children.push_back(std::move(item));
            else
                tree.push_back(std::move(item));
        }
    }
    return tree;
}

std::string ItemDescription(const DocumentCatalog& catalog, const CatalogTreeItem& item,
                            const DescriptionOf& descriptionOf) {
    if (item.entry >= catalog.entries.size()) return {};
    const CatalogEntry& entry = catalog.entries[item.entry];
    const bool wills = entry.kind == catalog_kind::kWills;
    if (!item.variant) {
        // The wills group item shows the fixed text; each will shows its own file's description.
        if (wills && entry.hasVariants()) return kWillsDescription;
        return entry.firstFile().empty() ? std::string{} : descriptionOf(entry.firstFile());
    }
    if (*item.variant >= entry.variants.size()) return {};
    std::string description = descriptionOf(entry.variants[*item.variant].fileName);
    if (!wills) return description;
    // The note goes before the code that comes just ahead of the heading code.
    const std::size_t heading = description.find("@Z");
    if (heading == std::string::npos || heading == 0) return description;
    const std::size_t code = description.rfind('@', heading - 1);
    if (code != std::string::npos) description.insert(code, kWillSelectorNote);
    return description;
}

CatalogChoice ChooseItem(const DocumentCatalog& catalog, const CatalogTreeItem& item) {
    CatalogChoice choice;
    // The default choice is Expand with no file name.
    if (item.entry >= catalog.entries.size()) return choice;
    const CatalogEntry& entry = catalog.entries[item.entry];
    // Decided before the variant is looked at, so any item of such an entry goes to the state
    // selector.
    if (ChosenByState(entry)) {
        choice.action = CatalogChoice::StateSelector;
        return choice;
    }
    if (item.variant) {
        if (*item.variant >= entry.variants.size()) return choice;
        choice.action = CatalogChoice::OpenTemplate;
        choice.fileName =
            entry.fileName.empty() ? entry.variants[*item.variant].fileName : entry.fileName;
        return choice;
    }
    if (entry.hasVariants()) {
        // Only wills start the Will Selector; every other group expands.
        choice.action = entry.kind == catalog_kind::kWills ? CatalogChoice::WillSelector
                                                           : CatalogChoice::Expand;
        return choice;
    }
    choice.action = CatalogChoice::OpenTemplate;
    choice.fileName = entry.fileName;
    return choice;
}

} // namespace lawcrate
