#include "document/composition_settings.h"

#include <cstdlib>

#include "platform/ini_file.h"

namespace lawcrate {

namespace {
long integer(const IniFile& settings, const char* key, long fallback) {
    const auto v = settings.find("Application Preferences", key);
    if (!v) return fallback;
    char* end = nullptr;
    const long n = std::strtol(v->c_str(), &end, 10);
    return end == v->c_str() ? fallback : n;
}
} // namespace

CompositionSettings CompositionSettings::From(const IniFile& settings) {
    CompositionSettings s;
    s.zeroAsUnderline = integer(settings, "ZeroAsUnderline", 0) != 0;
    const auto lo = static_cast<std::uint32_t>(integer(settings, "EditorColorLo", 255)) & 0xFFFF;
    const auto hi = static_cast<std::uint32_t>(integer(settings, "EditorColorHi", 0)) & 0xFFFF;
    s.highlightColour = lo | (hi << 16);
    return s;
}

} // namespace lawcrate
