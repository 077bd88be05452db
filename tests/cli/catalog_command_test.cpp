// lawcrate-cli catalog: the New Document list and its search on the
// terminal and as JSON, with the problems and messages a user would meet.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#include "cli/catalog_command.h"
#include "support/bundled_templates.h"
#include "support/catalog_templates.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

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
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "templates");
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

TEST_F(CatalogCommand, ListsAndSearchesAsTheWindowDoes) {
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
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
    }
}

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

TEST_F(CatalogCommand, ProblemsAreNamedAndAnEmptyCatalogFails) {
    testing::writeFile(dir_ / "templates" / "BROKEN.CSI", std::string("not a template"));
    CatalogRun run = catalog(with({"--no-cache"}));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("BROKEN.CSI"), std::string::npos) << run.err;

    fs::create_directories(dir_ / "empty");
    run = catalog({"--templates", (dir_ / "empty").string(), "--no-cache"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "No document was found.\n");
}

} // namespace
} // namespace lawcrate
