// lawcrate-cli catalog: the New Document list and its search on the
// terminal and as JSON, with the problems and messages a user would meet.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#include "app/catalog_builder.h"
#include "app/document_wizards.h"
#include "app/health_document_request.h"
#include "app/state_selector.h"
#include "cli/catalog_command.h"
#include "support/bundled_templates.h"
#include "support/catalog_templates.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// What one runCatalog call returned and wrote to its output and error streams.
struct CatalogRun {
    int exitCode;
    std::string out;
    std::string err;
};

CatalogRun catalog(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = runCatalog(args, out, err);
    return {code, out.str(), err.str()};
}

class CatalogCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / "catalog_command";
        // Every test of this fixture uses the same folder name, so it is wiped first and no cache
        // or template left by an earlier test changes what this one lists.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "templates");
        // Five templates make three entries: a lone lease, two wills sharing a title and told
        // apart by variant, and two living wills told apart by state.
        const struct {
            const char* file;
            const char* title;
            const char* variant;
            std::uint16_t kind;
            const char* keywords;
        } templates[] = {
            {"RLEASE.CSI", "Residential Lease", "", 4, "rent landlord"},
            {"SINGEL.CSI", "Last Will and Testament", "Single Person", 5, "estate"},
            {"MTRUST.CSI", "Last Will and Testament", "Children's Trust", 5, "estate"},
            {"LIW_TX.CSI", "Living Will", "Texas", 0, "medical"},
            {"LIW_OH.CSI", "Living Will", "Ohio", 0, "medical"},
        };
        for (const auto& t : templates)
            testing::writeCatalogTemplate(dir_ / "templates" / t.file,
                                          {t.title, t.variant, "", t.keywords, "", t.kind});
    }
    // Every run points at this test's template folder and at a cache file inside the same test
    // folder.
    std::vector<std::string> places() const {
        return {"--templates", (dir_ / "templates").string(), "--cache",
                (dir_ / "cache" / "filenew.cfg").string()};
    }
    std::vector<std::string> with(std::vector<std::string> more) const {
        std::vector<std::string> args = places();
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    fs::path dir_;
};

// The plain list groups the wills under their shared title with their variants in name order,
// collapses the living wills into one line counting their state versions, and gives the lease its
// file; a search on a variant's word returns "title - variant".
TEST_F(CatalogCommand, ListsAndSearchesAsTheWindowDoes) {
    // A two-letter search, a search with a comma and a word nothing holds each fail with exit code
    // 1 and their own message; an unknown option exits with 2 and the usage.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string out;
        std::string err;
    } cases[] = {
        {{},
         0,
         "Last Will and Testament\t[wills]\n"
         "  Children's Trust\tMTRUST.CSI\n"
         "  Single Person\tSINGEL.CSI\n"
         "Living Will\t[living will, 2 state versions]\n"
         "Residential Lease\tRLEASE.CSI\t[document]\n",
         ""},
        {{"--search", "lease"}, 0, "Residential Lease\tRLEASE.CSI\t[document]\n", ""},
        {{"--search", "trust"}, 0, "Last Will and Testament - Children's Trust\tMTRUST.CSI\n", ""},
        {{"--search", "ab"}, 1, "", "Please enter the desired word and try again.\n"},
        {{"--search", "ab, cd"}, 1, "", "Invalid search criterion, please try again.\n"},
        {{"--search", "unicorn"}, 1, "", "No match was found.\n"},
        {{"--frobnicate"}, 2, "", "usage: lawcrate-cli catalog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("no options") : c.args.front());
        const CatalogRun run = catalog(with(c.args));
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, c.out);
        // Only a prefix of the error stream is compared, so the usage text may run on; where the
        // expected error is empty, this compares nothing.
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    }
}

// The JSON lists the three items in the terminal's order (wills, living will, lease), and the
// living will's variants come Ohio first although Texas was written first, each variant naming its
// file.
TEST_F(CatalogCommand, JsonListsVariantsAndFiles) {
    const CatalogRun run = catalog(with({"--json"}));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json j = nlohmann::json::parse(run.out);
    ASSERT_EQ(j["items"].size(), 3u);
    const nlohmann::json& livingWill = j["items"][1];
    EXPECT_EQ(livingWill["text"], "Living Will");
    EXPECT_EQ(livingWill["kind"], 0);
    ASSERT_EQ(livingWill["variants"].size(), 2u);
    EXPECT_EQ(livingWill["variants"][0]["name"], "Ohio");
    EXPECT_EQ(livingWill["variants"][0]["file"], "LIW_OH.CSI");
    EXPECT_EQ(j["items"][0]["children"][1]["file"], "SINGEL.CSI");
    EXPECT_EQ(j["items"][2]["file"], "RLEASE.CSI");
}

// An unreadable file is named on the error stream yet the list still succeeds; a folder holding no
// template fails with exit code 1.
TEST_F(CatalogCommand, ProblemsAreNamedAndAnEmptyCatalogFails) {
    testing::writeFile(dir_ / "templates" / "BROKEN.CSI", std::string("not a template"));
    CatalogRun run = catalog(with({"--no-cache"}));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("BROKEN.CSI"), std::string::npos) << run.err;

    fs::create_directories(dir_ / "empty");
    // This run gives no --cache file, only --no-cache.
    run = catalog({"--templates", (dir_ / "empty").string(), "--no-cache"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "No document was found.\n");
}

} // namespace
} // namespace lawcrate

namespace lawcrate {
namespace {

// The bundled library as the New Document window lists it: every document
// the program names by file, the Will Selector's suggestions among the
// wills, and a version of each health care document for every state.
TEST(BundledLibrary, EveryDocumentTheProgramNamesIsListed) {
    const fs::path dir = fs::path(::testing::TempDir()) / "bundled_library";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The names are every bundled template plus each state's version of the four health care
    // documents, with names already present skipped so no file is written twice.
    std::vector<std::string> names = testing::bundledTemplateNames();
    for (const char* source : {"LIW", "HCP", "ADDI", "ORGA"})
        for (const std::string& name : testing::stateDocumentNames(source))
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    for (const std::string& name : names)
        testing::writeFile(dir / (name + ".CSI"), testing::bundledTemplateBytes(name));

    // One folder, marked as the installed one; nothing it holds may be reported as a problem.
    const CatalogBuild build = BuildCatalog({{dir.string(), SeenIn::InstalledFolder}}, "");
    EXPECT_TRUE(build.problems.empty());
    const DocumentCatalog& catalog = build.catalog;
    for (const char* file :
         {"SINGEL.CSI", "S_WILL.CSI", "SPOUSE.CSI", "MMINOR.CSI", "MADULT.CSI", "ADULTS.CSI",
          "MTRUST.CSI", "POWILL.CSI", "LTRUST.CSI", "JLTRUS.CSI", "PREMAR.CSI", "GENPOA.CSI",
          "REVPOA.CSI", "TGUARD.CSI", "GENADD.CSI", "ORGAOH.CSI", "ORGAMS.CSI", "ORGANS.CSI",
          "LIW_TX.CSI", "HCP_WY.CSI", "ADDIVA.CSI"})
        EXPECT_NE(catalog.findFile(file), nullptr) << file;

    // Each of the Will Selector's suggestions is a will of the wills group.
    const CatalogEntry* wills = catalog.wills();
    ASSERT_NE(wills, nullptr);
    // Five marital statuses by three kinds of children make 15 suggestions, each of which must be
    // a file among the wills entry's variants.
    for (const MaritalStatus status :
         {MaritalStatus::Married, MaritalStatus::Single, MaritalStatus::Divorced,
          MaritalStatus::Remarried, MaritalStatus::Widowed})
        for (const Children children : {Children::None, Children::Minor, Children::AdultOnly}) {
            const std::string suggested = SuggestedWill(status, children);
            EXPECT_TRUE(
                std::any_of(wills->variants.begin(), wills->variants.end(),
                            [&](const CatalogVariant& v) { return v.fileName == suggested; }))
                << suggested;
        }
    // Counts the wills variants that WillNumber does not map to 99; that count must equal
    // kWillCount.
    std::size_t numbered = 0;
    for (const CatalogVariant& v : wills->variants)
        numbered += WillNumber(v.fileName) != 99;
    EXPECT_EQ(numbered, static_cast<std::size_t>(kWillCount));

    // Every state has its version of each health care document, or the
    // document that takes its place; none is "not installed".
    for (const char* word : {"LIW_XX.CSI", "HCP_XX.CSI", "ADDIXX.CSI", "ORGAXX.CSI"}) {
        SCOPED_TRACE(word);
        // Each request word must resolve to a catalog entry, whose variant names then decide,
        // state by state, what the selector offers.
        const auto request = ResolveHealthDocumentRequest(word, catalog);
        ASSERT_TRUE(request.has_value());
        std::vector<std::string> versions;
        for (const CatalogVariant& v : catalog.entries[request->entry].variants)
            versions.push_back(v.name);
        const std::vector<StateChoice> choices = StateChoices(request->document, versions);
        // choices is indexed like SelectorStates(), so a failure names the state whose choice is
        // NotInstalled.
        for (std::size_t s = 0; s < choices.size(); ++s)
            EXPECT_NE(choices[s].kind, StateChoice::NotInstalled) << SelectorStates()[s];
    }
}

} // namespace
} // namespace lawcrate
