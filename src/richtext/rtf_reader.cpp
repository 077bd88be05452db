#include "richtext/rtf_reader.h"

#include <QChar>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/encoding.h"
#include "richtext/qt_formats.h"
#include "richtext/rich_text_document.h"

namespace lawcrate {

namespace {

// Real documents nest groups a few levels deep; thousands is damage or an
// attack, and each level costs a saved state.
constexpr std::size_t kMaxDepth = 1000;
// What the control holds sensibly: indents and tab stops within 22 inches,
// at most 64 tab stops, sizes from half a point to 1638 points.
constexpr int kMaxTwips = 31680;
constexpr std::size_t kMaxTabStops = 64;
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 3276;
constexpr std::size_t kMaxFaceLength = 255;

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kObject = QChar::ObjectReplacementCharacter;
constexpr char16_t kLineBreak = QChar::LineSeparator;

// ---------------------------------------------------------------------------
// The control words we act on. Any other word is passed over; a word after
// "\*" that is not here opens a destination we skip, as RTF asks.

enum class Word {
    DefaultFont,  // \deffN: the font of text with no \f
    UnicodeSkip,  // \ucN: how many fallback characters follow each \u
    Unicode,      // \uN: one UTF-16 unit, signed
    FontTable,    // \fonttbl: {\fN ... Name;} entries
    ColourTable,  // \colortbl: \redN\greenN\blueN; entries, an empty one for "automatic"
    Red,          // colour table components
    Green,        //
    Blue,         //
    Picture,      // \pict: one placeholder, its data skipped
    Object,       // \object: one placeholder, its data and its \result skipped
    ShapePicture, // \shppict: holds the picture of a shape; read (it comes after \*)
    Skipped,      // destinations without body text
    Paragraph,    // \par, and the breaks that also end a paragraph
    ResetParagraph,
    AlignLeft, // \ql, and \qj \qd, which the control cannot show
    AlignCentre,
    AlignRight,
    LeftIndent,
    RightIndent,
    FirstLineIndent,
    TabStop,
    PageBreakBefore,
    KeepWithNext,
    RestartPageNumbers,
    Letterhead,
    Tab, // \tab, and \cell, which keeps a table's cells apart in one paragraph
    LineBreak,
    Plain,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline, // every kind of underline shows as one
    UnderlineOff,
    StrikeOut,
    Colour,
    Character, // a word that stands for one character
};

struct WordInfo {
    Word word;
    char16_t character = 0; // for Word::Character
};

const std::unordered_map<std::string_view, WordInfo>& Words() {
    static const std::unordered_map<std::string_view, WordInfo> words = [] {
        std::unordered_map<std::string_view, WordInfo> w = {
            {"deff", {Word::DefaultFont}},
            {"uc", {Word::UnicodeSkip}},
            {"u", {Word::Unicode}},
            {"fonttbl", {Word::FontTable}},
            {"colortbl", {Word::ColourTable}},
            {"red", {Word::Red}},
            {"green", {Word::Green}},
            {"blue", {Word::Blue}},
            {"pict", {Word::Picture}},
            {"object", {Word::Object}},
            {"shppict", {Word::ShapePicture}},
            {"par", {Word::Paragraph}},
            {"sect", {Word::Paragraph}},
            {"page", {Word::Paragraph}},
            {"row", {Word::Paragraph}},
            {"pard", {Word::ResetParagraph}},
            {"ql", {Word::AlignLeft}},
            {"qj", {Word::AlignLeft}},
            {"qd", {Word::AlignLeft}},
            {"qc", {Word::AlignCentre}},
            {"qr", {Word::AlignRight}},
            {"li", {Word::LeftIndent}},
            {"lin", {Word::LeftIndent}},
            {"ri", {Word::RightIndent}},
            {"rin", {Word::RightIndent}},
            {"fi", {Word::FirstLineIndent}},
            {"tx", {Word::TabStop}},
            {"pagebb", {Word::PageBreakBefore}},
            {"keepn", {Word::KeepWithNext}},
            {"lcpgnrestart", {Word::RestartPageNumbers}},
            {"lcletterhead", {Word::Letterhead}},
            {"tab", {Word::Tab}},
            {"cell", {Word::Tab}},
            {"nestcell", {Word::Tab}},
            {"line", {Word::LineBreak}},
            {"plain", {Word::Plain}},
            {"f", {Word::Font}},
            {"fs", {Word::FontSize}},
            {"b", {Word::Bold}},
            {"i", {Word::Italic}},
            {"ulnone", {Word::UnderlineOff}},
            {"strike", {Word::StrikeOut}},
            {"striked", {Word::StrikeOut}},
            {"cf", {Word::Colour}},
            {"emdash", {Word::Character, 0x2014}},
            {"endash", {Word::Character, 0x2013}},
            {"lquote", {Word::Character, 0x2018}},
            {"rquote", {Word::Character, 0x2019}},
            {"ldblquote", {Word::Character, 0x201C}},
            {"rdblquote", {Word::Character, 0x201D}},
            {"bullet", {Word::Character, 0x2022}},
            // Windows-1252 has no narrow or wide spaces.
            {"enspace", {Word::Character, ' '}},
            {"emspace", {Word::Character, ' '}},
            {"qmspace", {Word::Character, ' '}},
        };
        for (std::string_view u : {"ul", "ulw", "uld", "uldb", "uldash", "uldashd", "uldashdd",
                                   "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                                   "ulldash", "ulthldash", "ulwave", "ulhwave", "ululdbwave"})
            w.emplace(u, WordInfo{Word::Underline});
        // Destinations a word processor writes that hold no body text, or
        // text that is not the body's (headers, notes, field codes, the
        // plain-text twins of lists and pictures).
        for (std::string_view d : {"stylesheet",
                                   "info",
                                   "header",
                                   "headerl",
                                   "headerr",
                                   "headerf",
                                   "footer",
                                   "footerl",
                                   "footerr",
                                   "footerf",
                                   "footnote",
                                   "annotation",
                                   "atnid",
                                   "atnauthor",
                                   "atndate",
                                   "atntime",
                                   "atnref",
                                   "atnicn",
                                   "atnparent",
                                   "fldinst",
                                   "xe",
                                   "tc",
                                   "txe",
                                   "rxe",
                                   "pn",
                                   "pntxta",
                                   "pntxtb",
                                   "listtable",
                                   "listoverridetable",
                                   "revtbl",
                                   "rsidtbl",
                                   "filetbl",
                                   "template",
                                   "docvar",
                                   "ftnsep",
                                   "ftnsepc",
                                   "ftncn",
                                   "aftnsep",
                                   "aftnsepc",
                                   "aftncn",
                                   "nonshppict",
                                   "do",
                                   "bkmkstart",
                                   "bkmkend",
                                   "generator",
                                   "themedata",
                                   "colorschememapping",
                                   "latentstyles",
                                   "datastore",
                                   "listpicture",
                                   "pgdsctbl",
                                   "userprops",
                                   "xmlnstbl",
                                   "private",
                                   "objdata",
                                   "objclass",
                                   "result"})
            w.emplace(d, WordInfo{Word::Skipped});
        return w;
    }();
    return words;
}

// ---------------------------------------------------------------------------
// Text bytes.

// Each Windows-1252 byte as the UTF-16 unit the document holds; 0 for the
// control characters, which have no place in a document (a tab aside).
const std::array<char16_t, 256>& Cp1252Units() {
    static const std::array<char16_t, 256> units = [] {
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            if ((b < 0x20 && b != '\t') || b == 0x7F) continue;
            const QString s = QString::fromUtf8(cp1252ToUtf8(std::string(1, static_cast<char>(b))));
            t[b] = s.size() == 1 ? s.at(0).unicode() : kReplacement;
        }
        return t;
    }();
    return units;
}

// Whether a character named by \uN may go into the document: not a control
// character (a tab aside), nor one QTextDocument takes for the boundary of
// a paragraph or a frame.
bool Admissible(char16_t c) {
    if (c == '\t') return true;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    return c != QChar::ParagraphSeparator && c != 0xFDD0 && c != 0xFDD1 && c != 0xFFFE &&
           c != 0xFFFF;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// ---------------------------------------------------------------------------
// The state a group saves and restores.

enum class Destination { Text, FontTable, ColourTable, Skipped };

struct CharState {
    std::optional<int> font; // none: the document's default font
    int halfPoints = kDefaultHalfPoints;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    int colour = -1; // index into the colour table; -1: automatic
};

struct GroupState {
    Destination destination = Destination::Text;
    CharState chars;
    ParagraphFormatSpec paragraph;
    int unicodeSkip = 1;
};

// ---------------------------------------------------------------------------
// Appends text to the document, a run of one format at a time. A paragraph
// mark opens the next paragraph only when something follows it: the last
// \par of a document ends its last paragraph, as word processors write it.

class DocumentBuilder {
  public:
    // The whole text goes in as one edit, through a cursor that stays at
    // the end.
    explicit DocumentBuilder(RichTextDocument& doc) : cursor_(&doc.document()) {
        cursor_.beginEditBlock();
    }
    ~DocumentBuilder() { cursor_.endEditBlock(); }

    void setFormat(const CharFormatSpec& format) {
        if (format == format_) return;
        flushRun();
        format_ = format;
    }

    void append(char16_t c) {
        openPendingParagraph();
        run_.append(QChar(c));
    }

    void endParagraph(const ParagraphFormatSpec& format) {
        openPendingParagraph();
        flushRun();
        cursor_.setBlockFormat(toQt(format));
        breakPending_ = true;
    }

    void finish(const ParagraphFormatSpec& format) {
        if (breakPending_) return;
        flushRun();
        cursor_.setBlockFormat(toQt(format));
    }

  private:
    void openPendingParagraph() {
        if (!breakPending_) return;
        breakPending_ = false;
        cursor_.insertBlock();
    }

    void flushRun() {
        if (run_.isEmpty()) return;
        cursor_.insertText(run_, toQt(format_));
        run_.clear();
    }

    QTextCursor cursor_;
    CharFormatSpec format_;
    QString run_;
    bool breakPending_ = false;
};

// ---------------------------------------------------------------------------
// The reader: one pass over the bytes with a stack of group states, no
// recursion.

class RtfReader {
  public:
    RtfReader(std::string_view rtf, RichTextDocument& into) : in_(rtf), builder_(into) {}

    // False when the nesting grew too deep; what was read is kept.
    bool read() {
        bool complete = true;
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            if (c == '{') {
                if (groups_.size() >= kMaxDepth) {
                    complete = false;
                    break;
                }
                openGroup();
            } else if (c == '}') {
                // The document's own group ends the document; a stray
                // brace that closes it early ends it too.
                if (groups_.size() <= 1) break;
                closeGroup();
            } else if (c == '\\') {
                controlSequence();
            } else {
                textByte(static_cast<unsigned char>(c));
            }
        }
        builder_.finish(top().paragraph);
        return complete;
    }

  private:
    GroupState& top() { return groups_.back(); }

    void openGroup() {
        groups_.push_back(groups_.empty() ? GroupState{} : groups_.back());
        skipFallback_ = 0;
        ignorable_ = false;
    }

    void closeGroup() {
        if (top().destination == Destination::FontTable) commitFont();
        groups_.pop_back();
        skipFallback_ = 0;
        ignorable_ = false;
        formatDirty_ = true;
    }

    // After a backslash: a control word (letters, an optional number, an
    // optional space that belongs to it) or a control symbol.
    void controlSequence() {
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (IsLetter(c)) {
            const std::size_t start = pos_;
            while (pos_ < in_.size() && IsLetter(in_[pos_]))
                ++pos_;
            const std::string_view name = in_.substr(start, pos_ - start);
            const std::optional<int> number = readNumber();
            if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
            // Binary data is never read as RTF, whatever else is going on.
            if (name == "bin") {
                const std::size_t n = static_cast<std::size_t>(std::max(0, number.value_or(0)));
                pos_ += std::min(n, in_.size() - pos_);
                return;
            }
            if (skippedAsFallback()) return;
            controlWord(name, number);
            return;
        }
        ++pos_;
        if (c == '\'') {
            const int b = readHexByte();
            if (skippedAsFallback() || b < 0) return;
            byte(static_cast<unsigned char>(b));
            return;
        }
        if (skippedAsFallback()) return;
        controlSymbol(c);
    }

    // An optional minus and digits, held to the range of int however many
    // digits there are.
    std::optional<int> readNumber() {
        std::size_t p = pos_;
        bool negative = false;
        if (p + 1 < in_.size() && in_[p] == '-' && IsDigit(in_[p + 1])) {
            negative = true;
            ++p;
        }
        if (p >= in_.size() || !IsDigit(in_[p])) return std::nullopt;
        std::int64_t value = 0;
        for (; p < in_.size() && IsDigit(in_[p]); ++p)
            value = std::min<std::int64_t>(value * 10 + (in_[p] - '0'),
                                           static_cast<std::int64_t>(INT_MAX) + 1);
        pos_ = p;
        if (negative) value = -value;
        return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
    }

    // \'hh; a damaged escape with no hex digit gives nothing.
    int readHexByte() {
        int value = -1;
        for (int i = 0; i < 2 && pos_ < in_.size(); ++i) {
            const int h = HexValue(in_[pos_]);
            if (h < 0) break;
            value = (value < 0 ? 0 : value * 16) + h;
            ++pos_;
        }
        return value;
    }

    // After \uN the next N characters are the fallback for readers that
    // cannot take Unicode; a control word or an escape counts as one.
    bool skippedAsFallback() {
        if (skipFallback_ <= 0) return false;
        --skipFallback_;
        ignorable_ = false;
        return true;
    }

    void controlSymbol(char c) {
        switch (c) {
        case '*':
            ignorable_ = true;
            return;
        case '\\':
        case '{':
        case '}':
            byte(static_cast<unsigned char>(c));
            return;
        case '~':
            character(0x00A0);
            return;
        case '_':
            character(0x2011);
            return;
        case '\r':
        case '\n':
            paragraph();
            return;
        default:
            return; // \- (an optional hyphen), index and formula marks
        }
    }

    void textByte(unsigned char b) {
        if (b == '\r' || b == '\n') return;
        ignorable_ = false;
        if (skippedAsFallback()) return;
        byte(b);
    }

    void byte(unsigned char b) {
        switch (top().destination) {
        case Destination::Text:
            if (const char16_t u = Cp1252Units()[b]) character(u);
            return;
        case Destination::FontTable:
            if (b == ';')
                commitFont();
            else if (b >= 0x20 && fontName_.size() < kMaxFaceLength)
                fontName_ += static_cast<char>(b);
            return;
        case Destination::ColourTable:
            if (b == ';') commitColour();
            return;
        case Destination::Skipped:
            return;
        }
    }

    void controlWord(std::string_view name, std::optional<int> number) {
        GroupState& g = top();
        const bool ignorable = std::exchange(ignorable_, false);
        if (g.destination == Destination::Skipped) return;
        const auto found = Words().find(name);
        if (found == Words().end()) {
            if (ignorable) g.destination = Destination::Skipped;
            return;
        }
        const WordInfo& info = found->second;
        if (ignorable && info.word != Word::ShapePicture) {
            g.destination = Destination::Skipped;
            return;
        }
        switch (info.word) {
        case Word::UnicodeSkip:
            g.unicodeSkip = std::clamp(number.value_or(1), 0, 255);
            return;
        case Word::Unicode:
            if (!number) return;
            if (g.destination == Destination::Text) unicodeCharacter(*number);
            skipFallback_ = g.unicodeSkip;
            return;
        case Word::DefaultFont:
            defaultFont_ = number.value_or(0);
            formatDirty_ = true;
            return;
        case Word::FontTable:
            g.destination = Destination::FontTable;
            fontNumber_.reset();
            fontName_.clear();
            return;
        case Word::ColourTable:
            g.destination = Destination::ColourTable;
            red_ = green_ = blue_ = 0;
            colourGiven_ = false;
            return;
        case Word::Picture:
        case Word::Object:
            character(kObject);
            g.destination = Destination::Skipped;
            return;
        case Word::Skipped:
            g.destination = Destination::Skipped;
            return;
        case Word::ShapePicture:
            return;
        default:
            break;
        }
        if (g.destination == Destination::FontTable) {
            if (info.word == Word::Font) {
                commitFont();
                fontNumber_ = number.value_or(0);
            }
            return;
        }
        if (g.destination == Destination::ColourTable) {
            colourComponent(info.word, number.value_or(0));
            return;
        }
        textWord(info, number);
    }

    void textWord(const WordInfo& info, std::optional<int> number) {
        ParagraphFormatSpec& p = top().paragraph;
        CharState& c = top().chars;
        const bool on = number.value_or(1) != 0;
        switch (info.word) {
        case Word::Paragraph:
            paragraph();
            return;
        case Word::ResetParagraph:
            p = ParagraphFormatSpec{};
            return;
        case Word::AlignLeft:
            p.alignment = 0;
            return;
        case Word::AlignCentre:
            p.alignment = 1;
            return;
        case Word::AlignRight:
            p.alignment = 2;
            return;
        case Word::LeftIndent:
            p.leftTwips = twips(number);
            return;
        case Word::RightIndent:
            p.rightTwips = twips(number);
            return;
        case Word::FirstLineIndent:
            p.firstLineTwips = twips(number);
            return;
        case Word::TabStop:
            addTabStop(p.tabTwips, number);
            return;
        case Word::PageBreakBefore:
            p.pageBreakBefore = on;
            return;
        case Word::KeepWithNext:
            p.keepWithNext = on;
            return;
        case Word::RestartPageNumbers:
            p.restartPageNumbers = on;
            return;
        case Word::Letterhead:
            p.letterhead = on;
            return;
        case Word::Tab:
            character('\t');
            return;
        case Word::LineBreak:
            character(kLineBreak);
            return;
        case Word::Character:
            character(info.character);
            return;
        case Word::Plain:
            c = CharState{};
            break;
        case Word::Font:
            c.font = number.value_or(0);
            break;
        case Word::FontSize: {
            const int halfPoints = number.value_or(kDefaultHalfPoints);
            c.halfPoints =
                halfPoints <= 0 ? kDefaultHalfPoints : std::min(halfPoints, kMaxHalfPoints);
            break;
        }
        case Word::Bold:
            c.bold = on;
            break;
        case Word::Italic:
            c.italic = on;
            break;
        case Word::Underline:
            c.underline = on;
            break;
        case Word::UnderlineOff:
            c.underline = false;
            break;
        case Word::StrikeOut:
            c.strikeOut = on;
            break;
        case Word::Colour:
            c.colour = std::max(0, number.value_or(0));
            break;
        default:
            return;
        }
        formatDirty_ = true;
    }

    static int twips(std::optional<int> number) {
        return std::clamp(number.value_or(0), -kMaxTwips, kMaxTwips);
    }

    static void addTabStop(std::vector<int>& tabs, std::optional<int> number) {
        if (!number || *number < 0 || *number > kMaxTwips || tabs.size() >= kMaxTabStops) return;
        const auto at = std::lower_bound(tabs.begin(), tabs.end(), *number);
        if (at == tabs.end() || *at != *number) tabs.insert(at, *number);
    }

    void colourComponent(Word word, int value) {
        value = std::clamp(value, 0, 255);
        if (word == Word::Red)
            red_ = value;
        else if (word == Word::Green)
            green_ = value;
        else if (word == Word::Blue)
            blue_ = value;
        else
            return;
        colourGiven_ = true;
    }

    void commitColour() {
        colours_.push_back(
            colourGiven_ ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(red_) |
                                                        (static_cast<std::uint32_t>(green_) << 8) |
                                                        (static_cast<std::uint32_t>(blue_) << 16))
                         : std::nullopt);
        red_ = green_ = blue_ = 0;
        colourGiven_ = false;
        formatDirty_ = true;
    }

    void commitFont() {
        const std::size_t first = fontName_.find_first_not_of(' ');
        const std::size_t last = fontName_.find_last_not_of(' ');
        if (fontNumber_ && first != std::string::npos) {
            fonts_[*fontNumber_] = fontName_.substr(first, last - first + 1);
            formatDirty_ = true;
        }
        fontName_.clear();
    }

    void unicodeCharacter(int number) {
        const int value = number < 0 ? number + 65536 : number;
        if (value < 0 || value > 0xFFFF) {
            character(kReplacement);
            return;
        }
        const auto c = static_cast<char16_t>(value);
        // The control counts positions in UTF-16 units but its text in
        // characters, so a character beyond the first 65536 would make the
        // two disagree: the pair stands as one replacement character.
        if (QChar::isLowSurrogate(c) && afterHighSurrogate_) {
            afterHighSurrogate_ = false;
            return;
        }
        if (QChar::isSurrogate(c)) {
            character(kReplacement);
            afterHighSurrogate_ = QChar::isHighSurrogate(c);
            return;
        }
        if (Admissible(c)) character(c);
    }

    // One character of body text in the current format.
    void character(char16_t c) {
        if (top().destination != Destination::Text) return;
        afterHighSurrogate_ = false;
        if (formatDirty_) {
            builder_.setFormat(effectiveFormat());
            formatDirty_ = false;
        }
        builder_.append(c);
    }

    void paragraph() {
        if (top().destination != Destination::Text) return;
        afterHighSurrogate_ = false;
        builder_.endParagraph(top().paragraph);
    }

    CharFormatSpec effectiveFormat() const {
        const CharState& c = groups_.back().chars;
        CharFormatSpec f;
        auto face = fonts_.find(c.font.value_or(defaultFont_));
        if (face == fonts_.end()) face = fonts_.find(defaultFont_);
        if (face != fonts_.end()) f.face = face->second;
        f.tenthsOfPoint = c.halfPoints * 5;
        f.bold = c.bold;
        f.italic = c.italic;
        f.underline = c.underline;
        f.strikeOut = c.strikeOut;
        if (c.colour >= 0 && static_cast<std::size_t>(c.colour) < colours_.size())
            f.colour = colours_[static_cast<std::size_t>(c.colour)];
        return f;
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<GroupState> groups_;
    DocumentBuilder builder_;

    bool ignorable_ = false; // "\*" came: an unknown destination word is skipped
    int skipFallback_ = 0;
    bool afterHighSurrogate_ = false;
    bool formatDirty_ = true;

    std::map<int, std::string> fonts_; // number to face, Windows-1252
    int defaultFont_ = 0;
    std::optional<int> fontNumber_;
    std::string fontName_;

    std::vector<std::optional<std::uint32_t>> colours_; // none: automatic
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourGiven_ = false;
};

} // namespace

bool ReadRtf(const std::string& rtf, RichTextDocument& into) {
    into.clear();
    bool read = false;
    if (rtf.rfind("{\\rtf", 0) == 0) read = RtfReader(rtf, into).read();
    into.setModified(false);
    return read;
}

} // namespace lawcrate
