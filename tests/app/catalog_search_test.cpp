// The New Document window's list, its word search, the description an item
// shows and what OK does with it; and the health care document a generic
// request names.

#include <gtest/gtest.h>

#include "app/catalog_search.h"
#include "app/catalog_tree.h"
#include "app/health_document_request.h"

namespace lawcrate {
namespace {

// Builds twelve installed-folder templates. Entries sharing a title become variants of one entry.
// Kind 1 (health care) and kind 5 (wills) make the tree use the state and will selectors, and kind
// 6 is listed as an ordinary group.
DocumentCatalog sampleCatalog() {
    DocumentCatalog catalog;
    const struct {
        const char* file;
        const char* title;
        const char* variant;
        std::uint16_t kind;
        const char* keywords;
    } templates[] = {
        {"RLEASE.CSI", "Residential Lease", "", 4, "rent landlord tenant apartment"},
        {"CLEASE.CSI", "Commercial Lease", "", 4, "rent landlord business premises"},
        {"GENPOA.CSI", "General Power of Attorney", "", 4, "agent finances"},
        {"REVPOA.CSI", "Revocation of Power of Attorney", "", 4, "cancel agent"},
        {"HCP_AL.CSI", "Health Care Power of Attorney", "Alabama", 1, "medical agent"},
        {"HCP_TX.CSI", "Health Care Power of Attorney", "Texas", 1, "medical agent"},
        {"SINGEL.CSI", "Last Will and Testament", "Single person", 5, "estate"},
        {"SPOUSE.CSI", "Last Will and Testament", "Married, all to spouse", 5, "estate"},
        {"BPNOTE.CSI", "Promissory Note", "Business loan", 4, "borrow"},
        {"PMNOTE.CSI", "Promissory Note", "Personal loan", 4, "borrow family"},
        {"GOODWL.CSI", "Sale of Goodwill", "", 4, "business"},
        {"ODDSTA.CSI", "Old State Form", "Ohio", 6, "legacy"},
    };
    for (const auto& t : templates)
        InsertTemplate(catalog, {t.title, t.variant, "", t.keywords, "", t.kind}, t.file,
                       SeenIn::InstalledFolder);
    return catalog;
}

// Two levels only, because the tree never nests deeper: a top item gets " +" when marksChildren is
// set, and its children are indented two spaces.
std::string render(const std::vector<CatalogTreeItem>& tree) {
    std::string out;
    for (const CatalogTreeItem& item : tree) {
        out += item.text + (item.marksChildren ? " +" : "") + "\n";
        for (const CatalogTreeItem& child : item.children)
            out += "  " + child.text + "\n";
    }
    return out;
}

// Titles come out in alphabetical order. The health care entry has two variants but shows no
// children and no "+", because a state selector picks its variant. The wills, the kind-6 group and
// the promissory notes list their variants in name order.
TEST(CatalogTree, BrowsingListsEveryTitleWithItsVariants) {
    EXPECT_EQ(render(BrowseTree(sampleCatalog())), "Commercial Lease\n"
                                                   "General Power of Attorney\n"
                                                   "Health Care Power of Attorney\n"
                                                   "Last Will and Testament +\n"
                                                   "  Married, all to spouse\n"
                                                   "  Single person\n"
                                                   "Old State Form +\n"
                                                   "  Ohio\n"
                                                   "Promissory Note +\n"
                                                   "  Business loan\n"
                                                   "  Personal loan\n"
                                                   "Residential Lease\n"
                                                   "Revocation of Power of Attorney\n"
                                                   "Sale of Goodwill\n");
}

// Each case either expects a parse problem (a non-null message pointer compared by text) or the
// rendered search tree. An empty expected string means the search found nothing.
TEST(CatalogSearch, WordsTypedAndWhatTheyFind) {
    const DocumentCatalog catalog = sampleCatalog();
    const struct {
        const char* typed;
        const char* problem;
        const char* found;
    } cases[] = {
        {"ab", kSearchTooShort, ""},
        {"   ab   ", kSearchTooShort, ""},
        {"ab, cd", kSearchNoTerm, ""},
        {"a.b:c;d e", kSearchNoTerm, ""},
        {"lease", nullptr, "Commercial Lease\nResidential Lease\n"},
        {"  LEASE  ", nullptr, "Commercial Lease\nResidential Lease\n"},
        {"Power Attorney", nullptr,
         "General Power of Attorney\nHealth Care Power of Attorney\n"
         "Revocation of Power of Attorney\n"},
        {"attorney, power", nullptr,
         "General Power of Attorney\nHealth Care Power of Attorney\n"
         "Revocation of Power of Attorney\n"},
        {"power of attorney medical", nullptr, "Health Care Power of Attorney\n"},
        // Inside longer words too: "goodwill" and the wills.
        {"will", nullptr,
         "Last Will and Testament - Married, all to spouse\n"
         "Last Will and Testament - Single person\nSale of Goodwill\n"},
        // A will is found by its own variant name, at the top.
        {"single", nullptr, "Last Will and Testament - Single person\n"},
        // A group's variant is listed under the group when the group matched too;
        // the group's text has its first variant's keywords and name only.
        {"loan business", nullptr, "Promissory Note +\n  Promissory Note - Business loan\n"},
        {"family", nullptr, ""},
        {"promissory", nullptr,
         "Promissory Note +\n  Promissory Note - Business loan\n"
         "  Promissory Note - Personal loan\n"},
        {"rent tenant", nullptr, "Residential Lease\n"},
        {"unicorn", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const SearchCriterion criterion = ParseSearchCriterion(c.typed);
        // The problem and terms are checked apart, so the search runs only on criteria that
        // parsed.
        if (c.problem) {
            EXPECT_STREQ(criterion.problem, c.problem);
            continue;
        }
        // ASSERT stops this case at once, so SearchTree is never handed an unparsed criterion.
        ASSERT_EQ(criterion.problem, nullptr);
        EXPECT_EQ(render(SearchTree(catalog, criterion.terms)), c.found);
    }
    // Terms are lowercased, and "of" is dropped as too short. Semicolons and commas separate words
    // even with no blank beside them.
    EXPECT_EQ(ParseSearchCriterion("Power, of;attorney").terms,
              (std::vector<std::string>{"power", "attorney"}));
}

TEST(CatalogTree, DescriptionsAndWhatOkDoes) {
    const DocumentCatalog catalog = sampleCatalog();
    const auto tree = BrowseTree(catalog);
    // Looks through top items and then their children, and throws on an unknown text. A renamed
    // item then fails the test loudly instead of binding a reference to nothing.
    const auto itemNamed = [&](const std::string& text) -> const CatalogTreeItem& {
        for (const CatalogTreeItem& item : tree) {
            if (item.text == text) return item;
            for (const CatalogTreeItem& child : item.children)
                if (child.text == text) return child;
        }
        throw std::runtime_error("no item " + text);
    };
    // Stands in for reading a template's description, so the file each item asks for shows in the
    // returned text.
    const DescriptionOf description = [](const std::string& file) {
        return "@F{Arial}@BAbout " + file + "\n@B@ZHeading\nText";
    };
    const struct {
        const char* item;
        CatalogChoice::Action action;
        const char* file;
        std::string description;
    } cases[] = {
        {"Residential Lease", CatalogChoice::OpenTemplate, "RLEASE.CSI",
         "@F{Arial}@BAbout RLEASE.CSI\n@B@ZHeading\nText"},
        {"Personal loan", CatalogChoice::OpenTemplate, "PMNOTE.CSI",
         "@F{Arial}@BAbout PMNOTE.CSI\n@B@ZHeading\nText"},
        {"Promissory Note", CatalogChoice::Expand, "",
         "@F{Arial}@BAbout BPNOTE.CSI\n@B@ZHeading\nText"},
        {"Last Will and Testament", CatalogChoice::WillSelector, "", kWillsDescription},
        {"Single person", CatalogChoice::OpenTemplate, "SINGEL.CSI",
         "@F{Arial}@BAbout SINGEL.CSI\n" + std::string(kWillSelectorNote) + "@B@ZHeading\nText"},
        {"Health Care Power of Attorney", CatalogChoice::StateSelector, "",
         "@F{Arial}@BAbout HCP_AL.CSI\n@B@ZHeading\nText"},
        // Kind 6 is an ordinary group: the state selector knows kinds 0 to 3 only.
        {"Ohio", CatalogChoice::OpenTemplate, "ODDSTA.CSI",
         "@F{Arial}@BAbout ODDSTA.CSI\n@B@ZHeading\nText"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const CatalogTreeItem& item = itemNamed(c.item);
        const CatalogChoice choice = ChooseItem(catalog, item);
        EXPECT_EQ(choice.action, c.action);
        EXPECT_EQ(choice.fileName, c.file);
        // The description is checked for the same item as the choice, so the two can't drift
        // apart.
        EXPECT_EQ(ItemDescription(catalog, item, description), c.description);
    }
    // A will's description without a heading code gets no note.
    const DescriptionOf plain = [](const std::string&) { return std::string("@BWill"); };
    // With no heading code in the text, there is no place for the note, and the description comes
    // back unchanged.
    EXPECT_EQ(ItemDescription(catalog, itemNamed("Single person"), plain), "@BWill");
}

TEST(HealthDocumentRequest, AGenericNameFindsTheFirstStatesEntry) {
    // Kinds 0 to 3 are the state-selected health documents. Each has one or two state variants, or
    // the "#" variant for the general directive, and the Lease (kind 4) is a distractor.
    DocumentCatalog catalog;
    InsertTemplate(catalog, {"Lease", "", "", "", "", 4}, "RLEASE.CSI", SeenIn::InstalledFolder);
    InsertTemplate(catalog, {"Living Will", "Texas", "", "", "", 0}, "LIW_TX.CSI",
                   SeenIn::InstalledFolder);
    InsertTemplate(catalog, {"Living Will", "Alaska", "", "", "", 0}, "liw_ak.csi",
                   SeenIn::InstalledFolder);
    InsertTemplate(catalog, {"Directive", "#", "", "", "", 2}, "GENADD.CSI",
                   SeenIn::InstalledFolder);
    InsertTemplate(catalog, {"Organ Donation", "Ohio", "", "", "", 3}, "ORGAOH.CSI",
                   SeenIn::InstalledFolder);
    // Returns catalog.entries.size() for an unknown title. That value never equals a real index,
    // so a wrong title fails the comparison.
    const auto entryOf = [&](const std::string& title) {
        for (std::size_t e = 0; e < catalog.entries.size(); ++e)
            if (catalog.entries[e].title == title) return e;
        return catalog.entries.size();
    };
    const struct {
        const char* word;
        std::optional<HealthDocument> document;
        const char* entry; // null when the request finds nothing
    } cases[] = {
        {"LIW_XX.CSI", HealthDocument::LivingWill, "Living Will"},
        {"/opt/forms/liw_xx.csi", HealthDocument::LivingWill, "Living Will"},
        {"ADDIXX.CSI", HealthDocument::AdvanceDirective, "Directive"},
        {"GENADD.CSI", HealthDocument::AdvanceDirective, "Directive"},
        {"ORGAXX.CSI", HealthDocument::OrganDonation, "Organ Donation"},
        {"HCP_XX.CSI", HealthDocument::HealthCarePowerOfAttorney, nullptr},
        {"RLEASE.CSI", std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(RequestedHealthDocument(c.word), c.document);
        const auto request = ResolveHealthDocumentRequest(c.word, catalog);
        ASSERT_EQ(request.has_value(), c.entry != nullptr);
        if (request) {
            EXPECT_EQ(request->entry, entryOf(c.entry));
        }
    }
    // Virginia gets no living-will file. Texas's advance directive is the general GENADD.CSI
    // rather than a state-coded name, while Maine and Mississippi get the prefix plus the state
    // code.
    EXPECT_EQ(HealthDocumentFile(HealthDocument::LivingWill, "VA"), "");
    EXPECT_EQ(HealthDocumentFile(HealthDocument::AdvanceDirective, "ME"), "ADDIME.CSI");
    EXPECT_EQ(HealthDocumentFile(HealthDocument::AdvanceDirective, "TX"), "GENADD.CSI");
    EXPECT_EQ(HealthDocumentFile(HealthDocument::OrganDonation, "MS"), "ORGAMS.CSI");
}

} // namespace
} // namespace lawcrate
