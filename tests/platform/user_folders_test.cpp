/*
 * Tests how the settings, data, cache and runtime folders are derived from environment variables.
 * The Environment fixture saves each variable the first time set touches it and puts it back, or
 * unsets it, in TearDown, so cases can change variables freely. Settings and data paths prefer
 * LAWCRATE_HOME, then an absolute XDG variable, then a folder under HOME. The runtime test builds
 * a scratch tree of private, open and linked folders and checks which XDG_RUNTIME_DIR values are
 * accepted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

#include "platform/runtime_folder.h"
#include "platform/user_folders.h"

namespace lawcrate {
namespace {

// Sets the variables of a case and puts the old values back afterwards.
class Environment : public ::testing::Test {
  protected:
    // A saved std::nullopt means the variable was unset before the test, so it is unset again
    // rather than set to an empty string.
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    void set(const std::string& name, const char* value) {
        // Only the first change of a name is saved, so TearDown restores the value from before the
        // test, not one set by an earlier case.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        value ? ::setenv(name.c_str(), value, 1) : ::unsetenv(name.c_str());
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(Environment, SettingsFilePath) {
    struct Case {
        const char* lawcrateHome;
        const char* xdgConfigHome;
        const char* home;
        const char* path;
    };
    // Empty LAWCRATE_HOME or XDG_CONFIG_HOME values are skipped, and so is a relative one.
    // Trailing slashes are not doubled, so "/xdg/" gives "/xdg/lawcrate/lawcrate.ini". A
    // LAWCRATE_HOME of "/" gives "/lawcrate.ini".
    const Case cases[] = {
        {"/scratch/lc", "/xdg", "/home/ann", "/scratch/lc/lawcrate.ini"},
        {"/scratch/lc/", nullptr, "/home/ann", "/scratch/lc/lawcrate.ini"},
        {nullptr, "/xdg", "/home/ann", "/xdg/lawcrate/lawcrate.ini"},
        {"", "/xdg/", "/home/ann", "/xdg/lawcrate/lawcrate.ini"},
        {nullptr, nullptr, "/home/ann", "/home/ann/.config/lawcrate/lawcrate.ini"},
        {nullptr, "", "/home/ann/", "/home/ann/.config/lawcrate/lawcrate.ini"},
        {nullptr, "relative/xdg", "/home/ann", "/home/ann/.config/lawcrate/lawcrate.ini"},
        {"/", nullptr, "/home/ann", "/lawcrate.ini"},
    };
    for (const Case& c : cases) {
        set("LAWCRATE_HOME", c.lawcrateHome);
        set("XDG_CONFIG_HOME", c.xdgConfigHome);
        set("HOME", c.home);
        EXPECT_EQ(settingsFilePath(), c.path) << "expected " << c.path;
    }
}

// The data and cache folders follow their own XDG variables, and
// LAWCRATE_HOME gathers everything into one folder.
TEST_F(Environment, DataAndCacheFolders) {
    set("HOME", "/home/ann");
    set("LAWCRATE_HOME", nullptr);
    set("XDG_DATA_HOME", nullptr);
    set("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(userDataFolder(), "/home/ann/.local/share/lawcrate");
    EXPECT_EQ(userCacheFolder(), "/home/ann/.cache/lawcrate");
    set("XDG_DATA_HOME", "/xdg-data/");
    set("XDG_CACHE_HOME", "relative");
    EXPECT_EQ(userDataFolder(), "/xdg-data/lawcrate");
    // The relative XDG_CACHE_HOME is ignored, so the cache folder falls back to HOME while data
    // follows the absolute XDG_DATA_HOME.
    EXPECT_EQ(userCacheFolder(), "/home/ann/.cache/lawcrate");
    set("LAWCRATE_HOME", "/scratch/lc");
    // With LAWCRATE_HOME set, data and cache both become that folder itself, with no lawcrate
    // subfolder.
    EXPECT_EQ(userDataFolder(), "/scratch/lc");
    EXPECT_EQ(userCacheFolder(), "/scratch/lc");
}

} // namespace
} // namespace lawcrate

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// Derives from Environment so that TMPDIR and XDG_RUNTIME_DIR are restored after this test.
class RuntimeFolder : public Environment {};

// The runtime folder is private: a folder of ours that only we may enter.
// Anything else in XDG_RUNTIME_DIR, or in the place of our own folder under
// TMPDIR, is passed over.
TEST_F(RuntimeFolder, OnlyAPrivateFolderOfOursIsUsed) {
    const fs::path scratch = fs::path(::testing::TempDir()) / "runtime_folder";
    // Clears leftovers from an earlier run, so each permission and link starts from a known state.
    fs::remove_all(scratch);
    fs::create_directories(scratch / "tmp");
    // The fallback folder under TMPDIR, named with the user id. The test expects runtimeFolder to
    // create it when no XDG_RUNTIME_DIR is accepted.
    const std::string own = (scratch / "tmp" / ("lawcrate-runtime-" + std::to_string(getuid())));
    // Creates the folder and replaces its permissions with exactly perms, then returns the path as
    // a string.
    auto folder = [&](const fs::path& path, fs::perms perms) {
        fs::create_directories(path);
        fs::permissions(path, perms);
        return path.string();
    };
    const std::string privateDir = folder(scratch / "private", fs::perms::owner_all);
    const std::string open = folder(
        scratch / "open", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // The link points to the private folder, yet the cases expect it to be passed over in favour
    // of the fallback.
    fs::create_directory_symlink(privateDir, scratch / "link");
    set("TMPDIR", (scratch / "tmp").c_str());

    const struct {
        const char* name;
        std::optional<std::string> xdg;
        std::string expected;
    } cases[] = {
        {"a private folder", privateDir, privateDir},
        {"a folder others may enter", open, own},
        {"a link to a private folder", (scratch / "link").string(), own},
        {"a relative path", std::string("private"), own},
        {"unset", std::nullopt, own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting the fallback before each case makes every fallback case create it afresh, which
        // the permission check below depends on.
        fs::remove_all(own);
        set("XDG_RUNTIME_DIR", c.xdg ? c.xdg->c_str() : nullptr);
        EXPECT_EQ(runtimeFolder(), c.expected);
        if (c.expected == own) {
            // Only owner read, write and execute may be set on the created folder.
            EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
        }
    }

    // Our folder's place taken by a folder others may enter: no runtime folder at all.
    set("XDG_RUNTIME_DIR", nullptr);
    fs::remove_all(own);
    // The fallback's place is taken by a folder that others may use. It is neither used nor
    // replaced, and the result is empty.
    folder(own, fs::perms::owner_all | fs::perms::others_all);
    EXPECT_EQ(runtimeFolder(), "");

    // prepareRuntimeFolder leaves a usable setting alone and mends an unusable one.
    fs::remove_all(own);
    set("XDG_RUNTIME_DIR", open.c_str());
    // The open folder is rejected, so XDG_RUNTIME_DIR is rewritten to the fallback folder. The
    // accepted private folder is left as it is.
    prepareRuntimeFolder();
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), own);
    set("XDG_RUNTIME_DIR", privateDir.c_str());
    prepareRuntimeFolder();
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), privateDir);
}

} // namespace
} // namespace lawcrate
