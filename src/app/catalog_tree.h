#pragma once
// What the New Document window lists and what choosing an item does: the
// catalog as a tree of titles with their variants, the tree a search leaves,
// the description an item shows, and what OK does with it. The window only
// shows these.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/document_catalog.h"

namespace lawcrate {

struct CatalogTreeItem {
    std::string text;
    std::size_t entry = 0;              // index into the catalog's entries
    std::optional<std::size_t> variant; // index into the entry's variants, for a variant's item
    bool marksChildren = false;         // shown as having children (the entry has variants)
    std::vector<CatalogTreeItem> children;
};

// Every entry in catalog order; under an ordinary group and the wills its
// variants. The state versions of a health care document are chosen in the
// state selector instead, so they are not listed.
std::vector<CatalogTreeItem> BrowseTree(const DocumentCatalog& catalog);

// The entries and variants whose search text holds every term: a matching
// entry at the top, its matching variants under it; a matching will at the
// top as "title - variant". Empty when nothing matches.
std::vector<CatalogTreeItem> SearchTree(const DocumentCatalog& catalog,
                                        const std::vector<std::string>& terms);

// A template's description read from its file (by file name); empty when it
// cannot be read.
using DescriptionOf = std::function<std::string(const std::string& fileName)>;

// The markup the description pane shows for an item.
std::string ItemDescription(const DocumentCatalog& catalog, const CatalogTreeItem& item,
                            const DescriptionOf& descriptionOf);

// The description of the wills group, and the note put into each will's own.
extern const char* const kWillsDescription;
extern const char* const kWillSelectorNote;

// What OK does with an item.
struct CatalogChoice {
    enum Action {
        OpenTemplate,  // start a new document from fileName
        StateSelector, // choose the state's version among the entry's variants
        WillSelector,  // the wills group itself: start the Will Selector
        Expand,        // a group: open or close it
    };
    Action action = Expand;
    std::string fileName;
};

CatalogChoice ChooseItem(const DocumentCatalog& catalog, const CatalogTreeItem& item);

// Whether an entry is one of the four health care documents, with state
// versions to choose among.
bool ChosenByState(const CatalogEntry& entry);

} // namespace lawcrate
