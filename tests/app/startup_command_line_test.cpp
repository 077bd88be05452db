/*
 * Checks the parsing of the program's own start-up switches, written with - or /, and the look-up
 * of the template that a launch names. ParseStartupSwitches sets flags and fills in the words that
 * lc, ln and lo take. Every other word stays, in order, in rest for the ordinary parser.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "app/startup_command_line.h"
#include "support/bundled_templates.h"

namespace lawcrate {
namespace {

using Words = std::vector<std::string>;

// lv sets launchWithTemplate and lp sets launchAdvisor. lc takes the next word that is not a
// switch as the template, ln takes the name and lo takes the second text. A lone -lc with no word
// after it sets nothing.
TEST(StartupSwitches, TheProgramsOwnSwitchesAndTheWordsTheyTake) {
    const struct {
        Words args;
        bool withTemplate, advisor;
        std::string name, second, templateWord;
        Words rest;
    } cases[] = {
        {{"-lc", "GENPOA.CSI", "-lv"}, true, false, "", "", "GENPOA.CSI", {}},
        {{"/lc", "GENPOA.CSI", "/lv", "/ln", "Ann"}, true, false, "Ann", "", "GENPOA.CSI", {}},
        {{"/lo", "x", "-lp", "-ln", "Bob"}, false, true, "Bob", "x", "", {}},
        // lv and lp exclude each other: the first given wins.
        {{"-lp", "-lv"}, false, true, "", "", "", {}},
        {{"-lv", "-lp"}, true, false, "", "", "", {}},
        // Names compare exactly; other words and options are the ordinary parser's.
        {{"-LV", "will.lcr", "--screenshot", "a.png"},
         false,
         false,
         "",
         "",
         "",
         {"-LV", "will.lcr", "--screenshot", "a.png"}},
        // A switch between lc and its word leaves the word to lc.
        {{"-lc", "-lv", "GENPOA.CSI"}, true, false, "", "", "GENPOA.CSI", {}},
        // After its word the state is ordinary again.
        {{"-ln", "Ann", "Bob"}, false, false, "Ann", "", "", {"Bob"}},
        {{"-lc"}, false, false, "", "", "", {}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        const StartupSwitches s = ParseStartupSwitches(c.args);
        EXPECT_EQ(s.launchWithTemplate, c.withTemplate);
        EXPECT_EQ(s.launchAdvisor, c.advisor);
        EXPECT_EQ(s.name, c.name);
        EXPECT_EQ(s.secondText, c.second);
        EXPECT_EQ(s.templateWord, c.templateWord);
        EXPECT_EQ(s.rest, c.rest);
        EXPECT_FALSE(s.embedding);
    }
    // The embedding names are accepted with either prefix and, as -automation shows, in lower case
    // too; --embedding is not one of them.
    for (const char* e : {"/Embedding", "-Embedding", "/Automation", "-automation"})
        EXPECT_TRUE(ParseStartupSwitches({e}).embedding) << e;
    EXPECT_FALSE(ParseStartupSwitches({"--embedding"}).embedding);
}

// A bare name is found in the templates folder, and an existing path is returned as given. A
// missing file or a folder gives an empty result. NamesStateSelection accepts LWILLxx.CSI and
// lwillXX.csi but not GENPOA.CSI.
TEST(StartupSwitches, TheTemplateIsLookedUpInTheTemplatesFolderThenAsAPath) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "launch_templates";
    fs::create_directories(dir / "elsewhere");
    testing::writeFile(dir / "GENPOA.CSI", "template");
    testing::writeFile(dir / "elsewhere" / "OWN.CSI", "template");
    const std::string folder = dir.string();
    EXPECT_EQ(LocateLaunchTemplate("GENPOA.CSI", folder), (dir / "GENPOA.CSI").string());
    EXPECT_EQ(LocateLaunchTemplate((dir / "elsewhere" / "OWN.CSI").string(), folder),
              (dir / "elsewhere" / "OWN.CSI").string());
    EXPECT_EQ(LocateLaunchTemplate("MISSING.CSI", folder), "");
    EXPECT_EQ(LocateLaunchTemplate("elsewhere", folder), "") << "a folder is no template";
    EXPECT_TRUE(NamesStateSelection("LWILLxx.CSI"));
    EXPECT_TRUE(NamesStateSelection("lwillXX.csi"));
    EXPECT_FALSE(NamesStateSelection("GENPOA.CSI"));
}

} // namespace
} // namespace lawcrate
