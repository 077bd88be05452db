/*
 * Reads and writes the toolbar choices and the window's bar arrangement in the settings file, and
 * describes each bar: its title, whether the user may pick it, its buttons, and the application
 * modes that show it. Reading looks keys up through IniFile with a default for each missing key.
 * Writing hands a whole section's key/value pairs to WriteIniValues in one call. Flags are stored
 * as "1" or "0" and read back as on when nonzero, so written settings read back unchanged.
 */
#include "app/toolbar_settings.h"

#include "platform/ini_file.h"
#include "platform/ini_writer.h"

namespace lawcrate {

namespace {

constexpr const char* kSection = "Toolbars";
constexpr const char* kArrangementSection = "Toolbar Settings";
constexpr const char* kArrangementKey = "Arrangement";

// Gives the "1"/"0" text that ReadToolbarSettings turns back into a bool with != 0.
const char* flag(bool on) {
    return on ? "1" : "0";
}

// The first member is the separator flag, so a button is an entry with it cleared.
MenuEntry button(Command c) {
    return MenuEntry{false, c};
}

MenuEntry separator() {
    return MenuEntry{true, Command::New};
}

} // namespace

// A file without the "Toolbars" section gives the defaults: both bars shown, tool tips on, docked,
// small buttons, floating rectangle all zeros. Any nonzero value counts as on, so "Large=2" gives
// large buttons.
ToolbarSettings ReadToolbarSettings(const IniFile& settings) {
    auto read = [&](const char* key, long fallback) {
        return settings.integer(kSection, key, fallback);
    };
    ToolbarSettings t;
    t.standard = read("Standard", 1) != 0;
    t.format = read("Format", 1) != 0;
    t.large = read("Large", 0) != 0;
    t.toolTips = read("ToolTips", 1) != 0;
    t.docked = read("Toolbar Docked", 1) != 0;
    // Read in ScreenRect member order (left, top, right, bottom), so each key lands in its
    // matching field.
    t.floating = {static_cast<int>(read("Toolbar Docked left", 0)),
                  static_cast<int>(read("Toolbar Docked top", 0)),
                  static_cast<int>(read("Toolbar Docked right", 0)),
                  static_cast<int>(read("Toolbar Docked bottom", 0))};
    return t;
}

// Keys are written by name, so their order here does not need to match the read order.
void WriteToolbarSettings(const std::string& settingsPath, const ToolbarSettings& t) {
    WriteIniValues(settingsPath, kSection,
                   {{"Standard", flag(t.standard)},
                    {"Format", flag(t.format)},
                    {"Large", flag(t.large)},
                    {"ToolTips", flag(t.toolTips)},
                    {"Toolbar Docked", flag(t.docked)},
                    {"Toolbar Docked top", std::to_string(t.floating.top)},
                    {"Toolbar Docked left", std::to_string(t.floating.left)},
                    {"Toolbar Docked bottom", std::to_string(t.floating.bottom)},
                    {"Toolbar Docked right", std::to_string(t.floating.right)}});
}

std::string ReadToolbarArrangement(const IniFile& settings) {
    return settings.value(kArrangementSection, kArrangementKey);
}

void WriteToolbarArrangement(const std::string& settingsPath, const std::string& arrangement) {
    WriteIniValues(settingsPath, kArrangementSection, {{kArrangementKey, arrangement}});
}

// Built once, on the first call, and shared by every later call. Only the first two bars are
// userChoosable, so the preview bar never appears in the Toolbars dialog.
const std::vector<ToolbarDescription>& AllToolbars() {
    static const std::vector<ToolbarDescription> all{
        {Toolbar::Standard, "Standard", true},
        {Toolbar::Format, "Format", true},
        {Toolbar::Preview, "Full Screen Preview", false},
    };
    return all;
}

std::vector<MenuEntry> ToolbarButtons(Toolbar toolbar) {
    using C = Command;
    // Separators split each bar into groups of related commands. The trailing return covers a
    // Toolbar value outside the three listed and gives an empty bar.
    switch (toolbar) {
    case Toolbar::Standard:
        return {button(C::New),
                button(C::Open),
                button(C::Save),
                separator(),
                button(C::Print),
                separator(),
                button(C::Cut),
                button(C::Copy),
                button(C::Paste),
                button(C::Undo),
                separator(),
                button(C::ReturnToInterview),
                button(C::FullScreenPreview),
                button(C::RestoreDocument),
                separator(),
                button(C::DocumentAdvisor),
                button(C::ReturnToMainScreen)};
    case Toolbar::Format:
        return {button(C::Bold),      button(C::Italic), button(C::Underline), separator(),
                button(C::AlignLeft), button(C::Center), button(C::AlignRight)};
    case Toolbar::Preview:
        return {button(C::ReturnToInterview),
                separator(),
                button(C::ExportToEditor),
                button(C::Export),
                separator(),
                button(C::Print),
                button(C::ReturnToMainScreen)};
    }
    return {};
}

// The user's choice is consulted only for Standard and Format. For example, Format with
// settings.format on is shown in Editor mode but hidden in Preview, while the Preview bar shows in
// Preview whatever the settings say.
bool IsToolbarShown(Toolbar toolbar, ApplicationMode mode, const ToolbarSettings& settings) {
    const bool preview = mode == ApplicationMode::Preview;
    switch (toolbar) {
    case Toolbar::Standard:
        return settings.standard && !preview;
    case Toolbar::Format:
        return settings.format && mode == ApplicationMode::Editor;
    case Toolbar::Preview:
        return preview;
    }
    return false;
}

int ToolbarIconSize(const ToolbarSettings& settings) {
    // Large buttons use 24-pixel pictures, the others 16.
    return settings.large ? 24 : 16;
}

} // namespace lawcrate
