#pragma once
// Which toolbars the user wants and how they look, kept in the section
// "Toolbars" of the settings file, and which of them each application mode
// shows. The Toolbars dialog edits the first four values; the window keeps
// the rest (docking and the floating position) as the user leaves them.

#include <string>
#include <vector>

#include "app/frame_commands.h"
#include "app/window_placement.h"

namespace lawcrate {

class IniFile;

struct ToolbarSettings {
    bool standard = true; // show the Standard toolbar
    bool format = true;   // show the Format toolbar
    bool large = false;   // large buttons
    bool toolTips = true; // tool tips on toolbar buttons
    bool docked = true;   // docked at the top; floating at `floating` otherwise
    ScreenRect floating;
    bool operator==(const ToolbarSettings&) const = default;
};

ToolbarSettings ReadToolbarSettings(const IniFile& settings);
// Throws StorageError when the settings file cannot be written.
void WriteToolbarSettings(const std::string& settingsPath, const ToolbarSettings& toolbars);

// The window's own record of where its bars stand (edges, order), as text;
// empty when none was saved. Kept under "Toolbar Settings".
std::string ReadToolbarArrangement(const IniFile& settings);
void WriteToolbarArrangement(const std::string& settingsPath, const std::string& arrangement);

enum class Toolbar { Standard, Format, Preview };

struct ToolbarDescription {
    Toolbar toolbar;
    std::string title;
    bool userChoosable; // listed in the Toolbars dialog
};
const std::vector<ToolbarDescription>& AllToolbars();

// A bar's buttons; a separator is an entry with separator set.
std::vector<MenuEntry> ToolbarButtons(Toolbar toolbar);

// Whether a bar is shown in a mode: the preview's own bar replaces the
// others in the preview; the Format bar belongs to the editor; the Standard
// bar shows everywhere else. The user's choice can hide the first two.
bool IsToolbarShown(Toolbar toolbar, ApplicationMode mode, const ToolbarSettings& settings);

// The edge length of a button's picture in device-independent pixels.
int ToolbarIconSize(const ToolbarSettings& settings);

} // namespace lawcrate
