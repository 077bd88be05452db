#pragma once
// The preferences composition reads: whether zero amounts show as blank
// lines, and the highlight colour of answers in the preview.

#include <cstdint>

namespace lawcrate {

class IniFile;

struct CompositionSettings {
    bool zeroAsUnderline = false;
    // A colour value with red in the lowest byte, then green, then blue.
    std::uint32_t highlightColour = 0x0000FF;

    // From the section "Application Preferences": "ZeroAsUnderline" (any
    // value but 0 is on), "EditorColorLo" and "EditorColorHi" (the low and
    // high 16 bits of the colour).
    static CompositionSettings From(const IniFile& settings);
};

} // namespace lawcrate
