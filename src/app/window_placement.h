#pragma once
// Where the main window stands between runs: the rectangle of its normal
// (neither minimised nor maximised) position and its state, kept in the
// section "Persist Desktop" of the settings file.

#include <string>

namespace lawcrate {

class IniFile;

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom exclusive
    bool operator==(const ScreenRect&) const = default;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct SavedPlacement {
    ScreenRect normal;
    bool iconic = false, maximized = false;
    bool firstPass = true; // nothing saved yet
};

// The saved values; a missing "Right" or "Bottom" is the work area's edge.
SavedPlacement ReadPlacement(const IniFile& settings, const ScreenRect& workArea);
void WritePlacement(const std::string& settingsPath, const SavedPlacement& placement);

struct RestoredPlacement {
    ScreenRect normal;
    bool maximized = false;
    bool operator==(const RestoredPlacement&) const = default;
};

// How the window opens: maximised on the first run, after a maximised or
// minimised exit, and when the saved rectangle no longer lies on the work
// area (the screen changed); otherwise where it was.
RestoredPlacement RestorePlacement(const SavedPlacement& saved, const ScreenRect& workArea);

} // namespace lawcrate
