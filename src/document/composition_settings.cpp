/*
 * Reads composition preferences from the settings file's "Application Preferences" section and
 * builds a CompositionSettings, with defaults for absent keys.
 */
#include "document/composition_settings.h"

#include "platform/ini_file.h"

namespace lawcrate {

namespace {
constexpr const char* kPreferences = "Application Preferences";
} // namespace

CompositionSettings CompositionSettings::From(const IniFile& settings) {
    CompositionSettings s;
    s.zeroAsUnderline = settings.integer(kPreferences, "ZeroAsUnderline", 0) != 0;
    const auto lo =
        static_cast<std::uint32_t>(settings.integer(kPreferences, "EditorColorLo", 255)) & 0xFFFF;
    const auto hi =
        static_cast<std::uint32_t>(settings.integer(kPreferences, "EditorColorHi", 0)) & 0xFFFF;
    // Each half is masked to 16 bits first, so neither can spill into the other; for example, Lo
    // 0x00FF and Hi 0x0012 give 0x001200FF.
    s.highlightColour = lo | (hi << 16);
    return s;
}

} // namespace lawcrate
