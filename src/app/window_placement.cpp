/*
 * Saves and restores the main window's normal rectangle and its minimised, maximised and first-run
 * flags under "Persist Desktop", and turns saved values into the way the window opens.
 * ReadPlacement supplies defaults from the work area for missing keys. RestorePlacement checks the
 * saved rectangle against the current work area before using it.
 */
#include "app/window_placement.h"

#include "platform/ini_file.h"
#include "platform/ini_writer.h"

namespace lawcrate {

namespace {
constexpr const char* kSection = "Persist Desktop";
} // namespace

// Without the section, the result is firstPass true with a rectangle from (0,0) to the work area's
// right and bottom edges, so RestorePlacement opens the window maximised.
SavedPlacement ReadPlacement(const IniFile& settings, const ScreenRect& workArea) {
    SavedPlacement p;
    auto read = [&](const char* key, long fallback) {
        return static_cast<int>(settings.integer(kSection, key, fallback));
    };
    p.normal = {read("Left", 0), read("Top", 0), read("Right", workArea.right),
                read("Bottom", workArea.bottom)};
    p.iconic = read("Iconic", 0) != 0;
    p.maximized = read("Maximized", 0) != 0;
    p.firstPass = read("FirstPass", 1) != 0;
    return p;
}

void WritePlacement(const std::string& settingsPath, const SavedPlacement& p) {
    WriteIniValues(settingsPath, kSection,
                   {{"Top", std::to_string(p.normal.top)},
                    {"Left", std::to_string(p.normal.left)},
                    {"Bottom", std::to_string(p.normal.bottom)},
                    {"Right", std::to_string(p.normal.right)},
                    {"Iconic", p.iconic ? "1" : "0"},
                    {"Maximized", p.maximized ? "1" : "0"},
                    {"FirstPass", p.firstPass ? "1" : "0"}});
}

// Example: work area {0,0,1920,1040}, saved {100,100,900,700} with firstPass false and neither
// flag set gives {100,100,900,700} not maximised. A saved right edge of 2000 or a zero-width
// rectangle gives the whole work area, maximised.
RestoredPlacement RestorePlacement(const SavedPlacement& saved, const ScreenRect& workArea) {
    const ScreenRect& r = saved.normal;
    if (!workArea.contains(r.left, r.top) || !workArea.contains(r.right, r.bottom) ||
        r.right <= r.left || r.bottom <= r.top)
        return {workArea, true};
    // On the first run the saved rectangle is kept as the normal position, while the window still
    // opens maximised.
    if (saved.firstPass) return {r, true};
    // With iconic and maximized both set, the two are equal, so the window opens at its rectangle
    // and not maximised.
    const bool maximized = saved.iconic != saved.maximized; // either, but not both
    return {r, maximized};
}

} // namespace lawcrate
