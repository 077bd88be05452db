// The description markup read into runs: each code's effect, the codes that
// read braces, links that give back the colour before them, line ends, and
// damaged markup that still shows what it can.

#include <gtest/gtest.h>

#include <string>

#include "app/formatted_text.h"

namespace lawcrate {
namespace {

// The items as text: a run as its text in brackets, preceded by what its
// style changes from the initial one; "|" a line break, "#" the button.
std::string describe(const std::vector<MarkupItem>& items) {
    // A default-constructed style is the baseline: face and size are printed only where they
    // differ from it.
    const MarkupStyle plain;
    std::string out;
    for (const MarkupItem& item : items) {
        // Line breaks and the button carry no text, so each becomes one symbol and skips the style
        // listing.
        if (item.kind == MarkupItem::LineBreak) {
            out += "|";
            continue;
        }
        if (item.kind == MarkupItem::Button) {
            out += "#";
            continue;
        }
        const MarkupStyle& s = item.style;
        std::string style;
        // Style parts are joined with commas, as in "face=Arial,size=10".
        const auto add = [&style](const std::string& what) {
            style += (style.empty() ? "" : ",") + what;
        };
        if (s.face != plain.face) add("face=" + s.face);
        if (s.points != plain.points) add("size=" + std::to_string(s.points));
        if (s.bold) add("bold");
        if (s.italic) add("italic");
        if (s.underline) add("underline");
        // Colours print as one packed integer with red in the low byte and blue in the high one.
        // For example, "@BC{1 2 3}" gives 3*65536 + 2*256 + 1 = 197121.
        if (s.colour) add("colour=" + std::to_string(*s.colour));
        if (s.background) add("background=" + std::to_string(*s.background));
        if (s.centred) add("centred");
        if (s.firstLineIndent) add("first=" + std::to_string(s.firstLineIndent));
        if (s.followingIndent) add("following=" + std::to_string(s.followingIndent));
        if (s.section == SectionMode::Heading) add("heading");
        if (s.section == SectionMode::Body) add("body");
        if (s.link) add("link");
        // The colon and style prefix appear only when something differs, so plain text is just
        // "[text]".
        out += (style.empty() ? "" : style + ":") + "[" + item.text + "]";
    }
    return out;
}

// Codes switch a style on or off rather than counting: "@B@B" still needs only one "@b". "[" opens
// codes as "@" does, and "@BC{...}" sets the background while "@B" before other text is bold. A
// link underlines its text and colours it, then gives back the colour that was in force before it.
// "\r", "\n" and "\r\n" each make one break, "\n\r" makes two, and a tab is dropped.
TEST(FormattedText, CodesSetTheStyleOfTheTextAfterThem) {
    const struct {
        const char* markup;
        const char* items;
    } cases[] = {
        {"plain text", "[plain text]"},
        {"@Bbold@b normal", "bold:[bold][ normal]"},
        {"@B@Btwice@bonce", "bold:[twice][once]"},
        {"[Iitalic[i@Uunder@u", "italic:[italic]underline:[under]"},
        {"@F{Arial}@S{10}small", "face=Arial,size=10:[small]"},
        {"@S{0}zero is ignored", "[zero is ignored]"},
        {"@Ccentred@c", "centred:[centred]"},
        {"@I{36}@H{18}indented", "first=36,following=18:[indented]"},
        {"@TC{255 0 0}red", "colour=255:[red]"},
        {"@tc{0 0 255}blue", "colour=16711680:[blue]"},
        {"@BC{1 2 3}shaded", "background=197121:[shaded]"},
        {"@Bcold", "bold:[cold]"},
        {"@ZHeading@z@MBody@m", "heading:[Heading]body:[Body]"},
        {"Choose @Wa will", "[Choose ]#[a will]"},
        {"a [L]trust[/L] here", "[a ]underline,colour=32512,link:[trust][ here]"},
        {"@TC{1 0 0}a [L]b[/L]c", "colour=1:[a ]underline,colour=32512,link:[b]colour=1:[c]"},
        {"@xshows x", "[xshows x]"},
        {"@@Ccentred", "centred:[centred]"},
        {"one\rtwo\nthree\r\nfour\n\rfive", "[one]|[two]|[three]|[four]||[five]"},
        {"tab\tdropped", "[tabdropped]"},
    };
    // The markup is streamed with each failure to name the input that failed.
    for (const auto& c : cases)
        EXPECT_EQ(describe(ParseMarkup(c.markup)), c.items) << c.markup;
}

// An unclosed brace drops everything after it. A face name is cut to its first 31 characters, and
// a size over the limit becomes 144. Negative or non-numeric sizes and indents are ignored, as are
// colours with too few or negative parts. A part over 255 is held at 255: {999 300 3} packs as
// 3*65536 + 255*256 + 255 = 262143. An "@T" not followed by "C" shows the T as text. A lone "@",
// "[" or "[L", and a "[/L]" with nothing open, show nothing.
TEST(FormattedText, DamagedMarkupShowsWhatItCan) {
    const struct {
        const char* markup;
        const char* items;
    } cases[] = {
        {"@F{Unclosed face", ""},
        {"@F{An extremely long face name that goes on and on}x",
         "face=An extremely long face name tha:[x]"},
        {"@S{99999}huge", "size=144:[huge]"},
        {"@S{-5}negative", "[negative]"},
        {"@S{abc}nan", "[nan]"},
        {"@I{-40}x", "[x]"},
        {"@TC{1 2}x", "[x]"},
        {"@TC{999 -1 3}x", "[x]"},
        {"@TC{999 300 3}x", "colour=262143:[x]"},
        {"@Tno colour", "[Tno colour]"},
        {"@", ""},
        {"a@\rb@\tc", "[a]|[bc]"},
        {"[", ""},
        {"[L", ""},
        {"x[/", "[x]"},
        {"@S", ""},
        {"[/L]closed without opening", "[closed without opening]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(ParseMarkup(c.markup)), c.items) << c.markup;
}

} // namespace
} // namespace lawcrate
