/*
 * Checks Preferences, which keeps integer settings under one section of an INI file, and the
 * preferences sheet built on it. The tests compare each preference with the key table from
 * AllPreferences and reload the file with IniFile to see what was written. They also check the
 * helpers that read flags and split colours into two stored halves, and that confirming the sheet
 * writes only the pages that were shown.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "app/preferences.h"
#include "app/preferences_sheet.h"
#include "platform/ini_file.h"
#include "support/bundled_templates.h"

namespace lawcrate {
namespace {

namespace fs = std::filesystem;

// Returns a path in the test temp folder after removing any file left there, so each test starts
// with no settings; the file itself is not created here.
std::string freshSettings(const char* name) {
    const fs::path path = fs::path(::testing::TempDir()) / name;
    fs::remove(path);
    return path.string();
}

// Keys are compared byte for byte, so each key's spelling, case and spacing here is exactly what
// the file holds.
TEST(Preferences, EveryValueHasItsDefaultAndReadsBackWhatIsWritten) {
    const struct {
        Preference preference;
        const char* key;
        long defaultValue;
    } table[] = {
        {Preference::AutoSave, "AutoSave", 0},
        {Preference::AutoSaveMinutes, "AutoSaveMinutes", 10},
        {Preference::AutoCorrect, "AutoCorrect", 1},
        {Preference::SmartDataEntry, "SmartDataEntry", 1},
        {Preference::EnterAsTab, "EnterAsTab", 0},
        {Preference::ZeroAsUnderline, "ZeroAsUnderline", 0},
        {Preference::Display16, "Dislplay16", 0},
        {Preference::SaveDesktopOnExit, "SaveDeskTopOnExit", 0},
        {Preference::PrintSigning, "PrintSigning", 1},
        {Preference::ViewSigning, "ViewSigning", 0},
        {Preference::PrintInitial, "PrintInitial", 1},
        {Preference::PrintDraft, "PrintDraft", 0},
        {Preference::PrintLetterHead, "PrintLetterHead", 0},
        {Preference::SendRtf, "SendRTF", 1},
        {Preference::SendDoc, "SendDOC", 0},
        {Preference::SendTxt, "SendTXT", 0},
        {Preference::SendZov, "SendZOV", 0},
        {Preference::AutoScroll, "AutoScroll", 1},
        {Preference::EditorColorLo, "EditorColorLo", 255},
        {Preference::EditorColorHi, "EditorColorHi", 0},
        {Preference::ShowPageBreak, "ShowPageBreak", 1},
        {Preference::MarketingDialog, "Marketing Dialog", 0},
    };
    // The table must have as many rows as AllPreferences, so a preference added without a row here
    // fails.
    ASSERT_EQ(AllPreferences().size(), std::size(table));
    // A settings file with other sections but not this one: every default.
    const std::string path = freshSettings("preferences.ini");
    testing::writeFile(path, "[Toolbars]\nLarge=1\n");
    Preferences prefs(path);
    for (const auto& row : table) {
        SCOPED_TRACE(row.key);
        // AllPreferences is indexed by the enum's value, and its key at that index must match the
        // row's.
        EXPECT_STREQ(AllPreferences()[static_cast<std::size_t>(row.preference)].key, row.key);
        EXPECT_EQ(prefs.value(row.preference), row.defaultValue);
    }
    // Each written value is read back from the file, under its own key.
    long written = 2;
    for (const auto& row : table)
        prefs.set(row.preference, written++);
    const IniFile ini = IniFile::load(path);
    written = 2;
    for (const auto& row : table) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(prefs.value(row.preference), written);
        EXPECT_EQ(ini.integer(kPreferencesSection, row.key, -1), written);
        ++written;
    }
    EXPECT_EQ(ini.integer("Toolbars", "Large", 0), 1) << "other settings stay";
}

// EnterAsTab is on only at exactly 1, so 2 and -1 read as off, while ZeroAsUnderline is on for any
// value but 0.
TEST(Preferences, AFlagIsOnOnlyAtOneButZeroAsUnderlineAtAnythingButZero) {
    Preferences prefs(freshSettings("flags.ini"));
    const struct {
        Preference preference;
        long stored;
        bool on;
    } cases[] = {
        {Preference::EnterAsTab, 1, true},       {Preference::EnterAsTab, 2, false},
        {Preference::EnterAsTab, -1, false},     {Preference::ZeroAsUnderline, 2, true},
        {Preference::ZeroAsUnderline, -1, true}, {Preference::ZeroAsUnderline, 0, false},
    };
    for (const auto& c : cases) {
        prefs.set(c.preference, c.stored);
        EXPECT_EQ(prefs.isOn(c.preference), c.on) << c.stored;
    }
}

// The defaults are highlight 0x0000FF and white custom colours. 0x00B91234 is stored as
// EditorColorLo, the low 16 bits 0x1234, and EditorColorHi, the rest 0xB9. Custom colour i is
// 0x010203 times i, so colour 3 is 0x030609 and its _HI key holds 0x03.
TEST(Preferences, TheHighlightColourAndTheCustomColoursAreSplitIntoHalves) {
    Preferences prefs(freshSettings("colours.ini"));
    EXPECT_EQ(prefs.highlightColour(), 0x0000FFu) << "red";
    for (std::uint32_t c : prefs.customColours())
        EXPECT_EQ(c, 0xFFFFFFu) << "white";
    prefs.setHighlightColour(0x00B91234);
    EXPECT_EQ(prefs.value(Preference::EditorColorLo), 0x1234);
    EXPECT_EQ(prefs.value(Preference::EditorColorHi), 0xB9);
    EXPECT_EQ(prefs.highlightColour(), 0x00B91234u);
    std::array<std::uint32_t, 16> custom{};
    for (std::size_t i = 0; i < custom.size(); ++i)
        custom[i] = 0x010203u * static_cast<std::uint32_t>(i);
    prefs.setCustomColours(custom);
    EXPECT_EQ(prefs.customColours(), custom);
    EXPECT_EQ(IniFile::load(prefs.path()).integer(kPreferencesSection, "EditorCustomColor3_HI", 0),
              0x03);

    // composition() carries the stored flag and the highlight colour together.
    prefs.setOn(Preference::ZeroAsUnderline, true);
    const CompositionSettings composition = prefs.composition();
    EXPECT_TRUE(composition.zeroAsUnderline);
    EXPECT_EQ(composition.highlightColour, 0x00B91234u);
}

// Confirming takes a mask of the pages shown. With only kPrintPage, just the print flags are
// written: AutoSave stays off, the hand-set 5 minutes stay, and no refresh is asked for.
// Confirming General, Send and Preview then writes those pages and reports a composition refresh
// and the auto-save change.
TEST(PreferencesSheet, ConfirmingWritesThePagesShownAndSaysWhatToApplyAtOnce) {
    const std::string path = freshSettings("sheet.ini");
    Preferences prefs(path);
    prefs.set(Preference::AutoSaveMinutes, 5); // edited by hand
    PreferencesSheet sheet = ReadPreferencesSheet(prefs);
    EXPECT_TRUE(sheet.general.autoCorrect);
    EXPECT_TRUE(sheet.print.printSigning);
    EXPECT_EQ(sheet.send, SendFormat::Rtf);
    EXPECT_EQ(sheet.preview.highlightColour, 0x0000FFu);

    sheet.general.autoSave = true;
    sheet.general.zeroAsUnderline = true;
    sheet.print.printDraft = true;
    sheet.send = SendFormat::Txt;
    sheet.preview.highlightColour = 0x00FF00;

    // Only the Print page was looked at: nothing else is written.
    PreferencesEffects effects = ConfirmPreferencesSheet(prefs, sheet, kPrintPage);
    EXPECT_TRUE(prefs.isOn(Preference::PrintDraft));
    EXPECT_FALSE(prefs.isOn(Preference::AutoSave));
    EXPECT_EQ(prefs.value(Preference::AutoSaveMinutes), 5);
    EXPECT_FALSE(effects.refreshComposition);

    effects = ConfirmPreferencesSheet(prefs, sheet, kGeneralPage | kSendPage | kPreviewPage);
    EXPECT_TRUE(prefs.autoSave());
    EXPECT_EQ(prefs.autoSaveMinutes(), 10) << "confirming General resets the minutes";
    EXPECT_TRUE(prefs.zeroAsUnderline());
    EXPECT_EQ(prefs.highlightColour(), 0x00FF00u);
    // Exactly one send format is on.
    EXPECT_EQ(prefs.value(Preference::SendRtf) + prefs.value(Preference::SendDoc) +
                  prefs.value(Preference::SendTxt) + prefs.value(Preference::SendZov),
              1);
    EXPECT_TRUE(prefs.isOn(Preference::SendTxt));
    EXPECT_TRUE(effects.refreshComposition);
    EXPECT_TRUE(effects.autoSaveToggled);
    EXPECT_TRUE(effects.autoSaveOn);
    EXPECT_EQ(ReadPreferencesSheet(prefs).send, SendFormat::Txt);
}

} // namespace
} // namespace lawcrate
