/*
 * Checks that RecentFiles keeps the four most recently added files, newest first, and stores them
 * in a settings file.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "app/recent_files.h"

namespace lawcrate {
namespace {

using Files = std::vector<std::string>;

// Each step reads the list back through a new RecentFiles on the same path, so what is checked is
// what reached the file. Adding a listed file moves it to the front without a duplicate, and
// remove drops a file without refilling the list.
TEST(RecentFiles, TheLastFourMostRecentFirst) {
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "recent.ini").string();
    std::filesystem::remove(path);
    RecentFiles recent(path);
    EXPECT_TRUE(recent.list().empty());
    const struct {
        const char* name;
        bool add;
        std::string file;
        Files after;
    } steps[] = {
        {"the first", true, "/d/a.lcr", {"/d/a.lcr"}},
        {"a second goes in front", true, "/d/b.lcr", {"/d/b.lcr", "/d/a.lcr"}},
        {"up to four", true, "/d/c.lcr", {"/d/c.lcr", "/d/b.lcr", "/d/a.lcr"}},
        {"four", true, "/d/d.lcr", {"/d/d.lcr", "/d/c.lcr", "/d/b.lcr", "/d/a.lcr"}},
        {"the fifth pushes the oldest off",
         true,
         "/d/e.lcr",
         {"/d/e.lcr", "/d/d.lcr", "/d/c.lcr", "/d/b.lcr"}},
        {"one listed moves to the front",
         true,
         "/d/c.lcr",
         {"/d/c.lcr", "/d/e.lcr", "/d/d.lcr", "/d/b.lcr"}},
        {"one that cannot be opened leaves",
         false,
         "/d/e.lcr",
         {"/d/c.lcr", "/d/d.lcr", "/d/b.lcr"}},
        {"a name with spaces",
         true,
         "/d/My Will.lcr",
         {"/d/My Will.lcr", "/d/c.lcr", "/d/d.lcr", "/d/b.lcr"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.add)
            recent.add(s.file);
        else
            recent.remove(s.file);
        EXPECT_EQ(RecentFiles(path).list(), s.after);
    }
}

} // namespace
} // namespace lawcrate
