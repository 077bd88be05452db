#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/user_folders.h"

namespace lawcrate {
namespace {

// Sets the variables of a case and puts the old values back afterwards.
class Environment : public ::testing::Test {
  protected:
    void TearDown() override {
        for (const auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    }
    void set(const std::string& name, const char* value) {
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

} // namespace
} // namespace lawcrate
