#pragma once
// The small inline markup of descriptions and state texts: a code is "@" or
// "[" and a letter (several may follow each other), braces hold a code's
// value. Read into runs of text, each with the formatting in force, line
// breaks and the place of the "Will Selector..." button, for the formatted
// text pane to lay out and paint. Damaged markup shows what it can: an
// unknown code shows its letter, an unclosed brace runs to the end, numbers
// are kept within bounds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lawcrate {

enum class SectionMode { None, Heading, Body, Button };

struct MarkupStyle {
    std::string face = "COURIER";
    int points = 14;
    bool bold = false, italic = false, underline = false;
    std::optional<std::uint32_t> colour;     // red in the lowest byte; none: the window text colour
    std::optional<std::uint32_t> background; // none: the window colour
    bool centred = false;
    int firstLineIndent = 0, followingIndent = 0; // points
    SectionMode section = SectionMode::None;
    bool link = false;

    bool operator==(const MarkupStyle&) const = default;
};

struct MarkupItem {
    enum Kind { Text, LineBreak, Button };
    Kind kind = Text;
    std::string text; // Windows-1252, for Text
    MarkupStyle style;
};

// The colour of a dictionary link: dark green.
inline constexpr std::uint32_t kMarkupLinkColour = 0x007F00;
inline constexpr std::size_t kMarkupFaceLength = 31;
inline constexpr int kMarkupLargestPoints = 144;
inline constexpr int kMarkupLargestIndent = 720;

// Consecutive text of one style is one item.
std::vector<MarkupItem> ParseMarkup(std::string_view markup);

} // namespace lawcrate
