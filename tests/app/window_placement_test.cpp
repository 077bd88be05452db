/*
 * Tests choosing where the main window reopens from its saved placement, and reading and writing
 * that placement in an INI file. A first run, a maximised exit, or a close while minimised and not
 * maximised reopens maximised at the saved rectangle. A rectangle that is empty or not wholly
 * inside the work area is replaced by the work area, maximised. Missing values default to the work
 * area on a first pass.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "app/window_placement.h"
#include "platform/ini_file.h"

namespace lawcrate {
namespace {

TEST(WindowPlacement, TheWindowOpensWhereItWasOrMaximised) {
    const ScreenRect work{0, 0, 1920, 1040};
    const ScreenRect placed{100, 80, 1100, 780};
    const struct {
        const char* name;
        SavedPlacement saved;
        RestoredPlacement expected;
    } cases[] = {
        {"first run", {placed, false, false, true}, {placed, true}},
        {"a normal exit", {placed, false, false, false}, {placed, false}},
        {"a maximised exit", {placed, false, true, false}, {placed, true}},
        {"closed while minimised", {placed, true, false, false}, {placed, true}},
        {"minimised and maximised", {placed, true, true, false}, {placed, false}},
        {"off the screen after a resolution change",
         {{2000, 80, 2900, 780}, false, false, false},
         {work, true}},
        {"partly off the screen", {{100, 80, 1100, 1200}, false, false, false}, {work, true}},
        {"an empty rectangle", {{100, 80, 100, 780}, false, false, false}, {work, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RestorePlacement(c.saved, work), c.expected);
    }
}

TEST(WindowPlacement, WhatIsWrittenIsReadBackAndMissingValuesTakeTheirDefaults) {
    const ScreenRect work{0, 0, 1280, 984};
    const SavedPlacement none = ReadPlacement(IniFile(), work);
    EXPECT_EQ(none.normal, (ScreenRect{0, 0, 1280, 984}));
    EXPECT_TRUE(none.firstPass);
    EXPECT_FALSE(none.maximized);

    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / "placement.ini").string();
    // Removing the file first means the read sees only what WritePlacement writes; the fields are
    // normal, iconic, maximized and first pass, in that order.
    std::filesystem::remove(path);
    WritePlacement(path, {{10, 20, 810, 620}, false, true, false});
    const SavedPlacement back = ReadPlacement(IniFile::load(path), work);
    EXPECT_EQ(back.normal, (ScreenRect{10, 20, 810, 620}));
    EXPECT_TRUE(back.maximized);
    EXPECT_FALSE(back.iconic);
    EXPECT_FALSE(back.firstPass);
}

} // namespace
} // namespace lawcrate
