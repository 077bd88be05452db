// The catalog cache from hostile bytes: the first half as the catalog
// stream, the rest as the keywords stream. What is read must write back to
// what reads the same, and the New Document list, its search, descriptions
// and choices must stay within the catalog read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/catalog_cache.h"
#include "app/catalog_tree.h"

namespace {

using namespace lawcrate;

void checkItems(const DocumentCatalog& catalog, const std::vector<CatalogTreeItem>& items) {
    for (const CatalogTreeItem& item : items) {
        if (item.entry >= catalog.entries.size()) std::abort();
        if (item.variant && *item.variant >= catalog.entries[item.entry].variants.size())
            std::abort();
        ItemDescription(catalog, item, [](const std::string& file) { return "@B@Z" + file; });
        ChooseItem(catalog, item);
        checkItems(catalog, item.children);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes config(data, data + size / 2);
    const Bytes keywords(data + size / 2, data + size);
    DocumentCatalog catalog;
    try {
        catalog = ReadCatalogConfig(config);
    } catch (const CatalogCacheError&) {
        return 0;
    }
    try {
        ReadCatalogKeywords(keywords, catalog);
    } catch (const CatalogCacheError&) {
    }
    const DocumentCatalog again = ReadCatalogConfig(WriteCatalogConfig(catalog));
    if (again.entries != catalog.entries || again.files != catalog.files) std::abort();
    checkItems(catalog, BrowseTree(catalog));
    for (const auto& terms : {std::vector<std::string>{"will"}, std::vector<std::string>{"a", "e"}})
        checkItems(catalog, SearchTree(catalog, terms));
    return 0;
}
