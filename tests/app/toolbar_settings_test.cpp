/*
 * Tests reading and writing toolbar settings in an INI file, and which toolbars each application
 * mode shows. Settings read from an empty IniFile equal the defaults. Values written with
 * WriteToolbarSettings and WriteToolbarArrangement read back equal, and other sections of the file
 * survive. Every button of each bar must be enabled in at least one mode that shows that bar.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "app/toolbar_settings.h"
#include "platform/ini_file.h"
#include "support/bundled_templates.h"

namespace lawcrate {
namespace {

using Mode = ApplicationMode;

TEST(ToolbarSettings, MissingValuesTakeTheirDefaultsAndWrittenValuesAreReadBack) {
    const ToolbarSettings defaults = ReadToolbarSettings(IniFile());
    EXPECT_EQ(defaults, ToolbarSettings{});
    EXPECT_TRUE(defaults.standard && defaults.format && defaults.toolTips && defaults.docked);
    EXPECT_FALSE(defaults.large);

    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / "toolbars.ini").string();
    // The file is written fresh first, so nothing an earlier run left in TempDir affects the read.
    testing::writeFile(path, "[Persist Desktop]\nTop=5\n[Toolbars]\nLarge=1\n");
    EXPECT_TRUE(ReadToolbarSettings(IniFile::load(path)).large);

    ToolbarSettings changed;
    changed.standard = false;
    changed.toolTips = false;
    changed.docked = false;
    // The floating rectangle's first value, 40, is read back below under the "Toolbar Docked left"
    // key of Toolbars.
    changed.floating = {40, 30, 600, 70};
    WriteToolbarSettings(path, changed);
    WriteToolbarArrangement(path, "AAAA/w==");
    const IniFile back = IniFile::load(path);
    EXPECT_EQ(ReadToolbarSettings(back), changed);
    EXPECT_EQ(ReadToolbarArrangement(back), "AAAA/w==");
    EXPECT_EQ(back.integer("Persist Desktop", "Top", 0), 5) << "other sections stay";
    EXPECT_EQ(back.integer("Toolbars", "Toolbar Docked left", 0), 40);
}

TEST(ToolbarSettings, EachModeShowsItsBarsAsTheUserChose) {
    ToolbarSettings all;
    ToolbarSettings none;
    none.standard = false;
    none.format = false;
    // In these cases Preview shows only the preview bar, whatever the user chose, and only the
    // Editor shows Format. The main screen and interview show only Standard, and Standard appears
    // only when the user left it on.
    const struct {
        Mode mode;
        const ToolbarSettings& settings;
        bool standard, format, preview;
    } cases[] = {
        {Mode::MainScreen, all, true, false, false},   {Mode::Interview, all, true, false, false},
        {Mode::Editor, all, true, true, false},        {Mode::Preview, all, false, false, true},
        {Mode::Editor, none, false, false, false},     {Mode::Preview, none, false, false, true},
        {Mode::MainScreen, none, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_EQ(IsToolbarShown(Toolbar::Standard, c.mode, c.settings), c.standard);
        EXPECT_EQ(IsToolbarShown(Toolbar::Format, c.mode, c.settings), c.format);
        EXPECT_EQ(IsToolbarShown(Toolbar::Preview, c.mode, c.settings), c.preview);
    }
}

TEST(ToolbarSettings, EveryButtonOfABarCanRunInTheModesThatShowIt) {
    // A bar whose buttons are all disabled where it shows is a bar in the wrong mode.
    const ToolbarSettings settings;
    for (const ToolbarDescription& bar : AllToolbars()) {
        SCOPED_TRACE(bar.title);
        for (const MenuEntry& e : ToolbarButtons(bar.toolbar)) {
            if (e.separator) continue;
            bool somewhere = false;
            for (Mode mode : {Mode::MainScreen, Mode::Interview, Mode::Preview, Mode::Editor})
                if (IsToolbarShown(bar.toolbar, mode, settings))
                    somewhere = somewhere || IsCommandEnabled(e.command, {mode, true, true, true});
            EXPECT_TRUE(somewhere) << CommandCaption(e.command);
        }
    }
}

} // namespace
} // namespace lawcrate
