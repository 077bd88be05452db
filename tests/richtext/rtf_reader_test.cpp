// Reading RTF into the text control's document: what composition writes,
// what the document itself writes, what word processors write, and damage.

#include <gtest/gtest.h>

#include <QString>
#include <QTextDocument>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "richtext/rich_text_document.h"
#include "richtext/rtf_reader.h"

namespace lawcrate {
namespace {

using namespace std::string_literals;

// Test names from the cases' descriptions.
template <typename Case> std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    // gtest accepts only letters, digits and underscores in the name of a parameterised test, so
    // every other character becomes an underscore; "uc0: nothing to skip" becomes
    // "uc0__nothing_to_skip". Two descriptions that differ only in punctuation would therefore
    // give the same name.
    std::string name;
    // The cast to unsigned char keeps bytes above 127 from reaching std::isalnum as negative
    // values, which it does not accept.
    for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// A document as a word processor starts it: fonts, colours, then the body.
std::string Wrapped(const std::string& body) {
    // Fonts are f0 Times New Roman (the default through deff0), f1 Arial and f2 Courier New. The
    // colour table's first entry is empty, so cf1 is red (255, 0, 0) and cf2 is (0, 128, 255). The
    // body follows a line end, and the final brace closes the rtf1 group.
    return R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\froman\fcharset0 Times New Roman;})"
           R"({\f1\fswiss\fcharset0 Arial;}{\f2\fmodern Courier New;}})"
           R"({\colortbl ;\red255\green0\blue0;\red0\green128\blue255;})"
           "\n" +
           body + "}";
}

// Formats in words, for failure messages.
std::string Describe(const CharFormatSpec& f) {
    // Flags are named only when set, so a default twelve-point format reads "Times New Roman 120".
    std::string s = f.face + " " + std::to_string(f.tenthsOfPoint) + (f.bold ? " bold" : "") +
                    (f.italic ? " italic" : "") + (f.underline ? " underline" : "") +
                    (f.strikeOut ? " strike-out" : "");
    // The colour is printed in decimal, and only when one is set.
    if (f.colour) s += " colour " + std::to_string(*f.colour);
    return s;
}

std::string Describe(const ParagraphFormatSpec& p) {
    // Tab stops are listed after "tabs" in the order the spec holds them, so an order difference
    // shows in the message.
    std::string s = "alignment " + std::to_string(p.alignment) + " left " +
                    std::to_string(p.leftTwips) + " right " + std::to_string(p.rightTwips) +
                    " first " + std::to_string(p.firstLineTwips) + " tabs";
    for (int t : p.tabTwips)
        s += " " + std::to_string(t);
    return s;
}

// The document's characters as QTextDocument holds them, paragraphs
// separated by U+2029.
QString RawText(const RichTextDocument& d) {
    // The raw text keeps the U+2029 separators and the object replacement characters. text() gives
    // CR LF for a paragraph mark, so only this view can check characters that Windows-1252 cannot
    // hold.
    return d.document().toRawText();
}

// ---------------------------------------------------------------------------
// What composition writes: its header, a colour table, one \pard paragraph
// of runs per template paragraph, and a closing \par.

TEST(RtfReader, ReadsTheRtfCompositionWrites) {
    // Beside the body, the stylesheet carries its own \tqc\tx4320\tqr\tx8640 stops and an \f4
    // missing from the font table. The paragraph checks below expect none of these in the body.
    // The colour table starts with an empty entry, and the final "\par\pard }" adds one more
    // paragraph mark with nothing after it.
    const std::string rtf =
        std::string(
            R"({\rtf1\ansi\deff\deflang1033{\fonttbl{\f1\fmodern\fcharset0\fprq1 Courier New;})"
            R"({\f2\froman\fcharset0\fprq2 Times New Roman;}{\f3\fswiss\fcharset0\fprq2 Arial;}})"
            R"({\stylesheet{\f0\fs20\snext0 Normal;}{\*\cs10 \additive Default Paragraph Font;})"
            R"({\s16\tqc\tx4320\tqr\tx8640 \f4\fs20 \sbasedon0\snext16 footer;}})") +
        "\n" + R"({\colortbl;\red0\green0\blue0;\red255\green255\blue0;})" +
        R"(\pard\qc\li0\ri0{\plain\f3\fs28\b\ulw AGREEMENT})" + "\n" + R"(\par)" +
        R"(\pard\ql\fi-360\li720\tx720\tx2880{\plain\f2\fs24 1.{\tab}The parties: )" +
        R"(Jos\'e9 \\ Co.\line \{Ltd.\}})" + "\n" + R"(\par)" +
        R"(\pard\qr\li0\ri0{\plain\f1\fs20\i\strike Signed}{\plain\f2\fs24 {\tab\tab}})" + "\n" +
        R"(\par)" + R"(\par\pard })" + "\n";

    RichTextDocument d;
    // ReadRtf fills the document it is given and returns whether it could read the input as RTF.
    ASSERT_TRUE(ReadRtf(rtf, d));
    // The closing \par leaves the empty paragraph the composed text ends with.
    EXPECT_EQ(d.text(), "AGREEMENT\r\n1.\tThe parties: Jos\xE9 \\ Co.\v{Ltd.}\r\nSigned\t\t\r\n");
    // A document just read reports no unsaved change, although reading replaced all its text.
    EXPECT_FALSE(d.modified());

    CharFormatSpec heading;
    heading.face = "Arial";
    heading.tenthsOfPoint = 140;
    heading.bold = true;
    heading.underline = true;
    EXPECT_EQ(d.charFormatAt(0), heading);
    // Position 11 is "1.", after the nine letters of "AGREEMENT" and its two-character mark. It
    // lies in the \f2\fs24 run, Times New Roman at twelve points, which is what a default spec
    // holds.
    EXPECT_EQ(d.charFormatAt(11), CharFormatSpec{}) << "Times New Roman, 12 points";
    CharFormatSpec signature;
    signature.face = "Courier New";
    signature.tenthsOfPoint = 100;
    signature.italic = true;
    signature.strikeOut = true;
    // A byte offset into text() is also a control position, because text() writes each paragraph
    // mark as the two characters it counts.
    const std::int64_t signedAt = static_cast<std::int64_t>(d.text().find("Signed"));
    EXPECT_EQ(d.charFormatAt(signedAt), signature);
    // Six characters past "S" is the first tab, written in its own \f2\fs24 group after the
    // signature run.
    EXPECT_EQ(d.charFormatAt(signedAt + 6), CharFormatSpec{}) << "the tabs after it";

    // \li0\ri0 and the absence of tab stops leave everything but the alignment at its default.
    ParagraphFormatSpec centred;
    centred.alignment = 1;
    EXPECT_EQ(d.paragraphFormatAt(0), centred);
    // \fi-360\li720\tx720\tx2880 gives a hanging indent: the first line starts 360 twips left of
    // the 720-twip margin.
    ParagraphFormatSpec hanging;
    hanging.leftTwips = 720;
    hanging.firstLineTwips = -360;
    hanging.tabTwips = {720, 2880};
    EXPECT_EQ(d.paragraphFormatAt(11), hanging);
    // Alignment 0 is left, 1 centred and 2 right, so \qr reads as 2.
    EXPECT_EQ(d.paragraphFormatAt(signedAt).alignment, 2);
}

// The document's own writer and this reader agree on everything the
// control holds.
TEST(RtfReader, ReadsBackWhatTheDocumentWrites) {
    RichTextDocument original;
    // The text holds a tab, a line break, é, a backslash and braces the writer must escape, and
    // Windows-1252 curly quotes. "Heading" fills 0 to 7, its mark 7 to 9, and "Body" starts at 9.
    original.replace(0, 0, "Heading\r\nBody\twith tab\vand break \xE9\\{}\x93q\x94\r\nEnd",
                     CharFormatSpec{});
    CharFormatSpec heading;
    heading.face = "Arial";
    heading.tenthsOfPoint = 160;
    heading.bold = true;
    heading.colour = 0x0000FF;
    original.setCharFormat(0, 7, heading);
    CharFormatSpec emphasis;
    emphasis.face = "Garamond";
    emphasis.tenthsOfPoint = 90;
    emphasis.italic = true;
    emphasis.underline = true;
    emphasis.strikeOut = true;
    // A colour that appears nowhere else forces the writer to add its own colour-table entry for
    // it.
    emphasis.colour = 0x123456;
    original.setCharFormat(9, 13, emphasis);
    ParagraphFormatSpec centred;
    centred.alignment = 1;
    centred.leftTwips = 360;
    centred.rightTwips = 720;
    centred.firstLineTwips = -180;
    centred.tabTwips = {720, 1440};
    // An empty range still formats the paragraph that holds its position, here the heading.
    original.setParagraphFormat(0, 0, centred);
    ParagraphFormatSpec right;
    right.alignment = 2;
    // An empty range at the very end formats the last paragraph, "End".
    original.setParagraphFormat(original.length(), original.length(), right);

    RichTextDocument read;
    // The output of toRtf is read into a fresh document, so nothing can carry over from the
    // original.
    ASSERT_TRUE(ReadRtf(original.toRtf(), read));
    const std::string text = original.text();
    ASSERT_EQ(read.text(), text);
    // Every position outside a paragraph mark is checked, so each run boundary and all three
    // paragraphs are covered.
    for (std::int64_t p = 0; p < original.length(); ++p) {
        if (text[p] == '\r' || text[p] == '\n') continue;
        EXPECT_EQ(read.charFormatAt(p), original.charFormatAt(p)) << "at " << p;
        EXPECT_EQ(read.paragraphFormatAt(p), original.paragraphFormatAt(p)) << "at " << p;
    }
}

// ---------------------------------------------------------------------------
// Text: what each input reads as, through the control's text.

struct TextCase {
    // Description, which also names the test through CaseName.
    const char* what;
    // The whole input, header and tables included.
    std::string rtf;
    // Expected control text: CR LF paragraph marks, \v line breaks, Windows-1252 bytes.
    std::string text;
};

// gtest finds this overload by argument-dependent lookup, so messages show the description instead
// of a byte dump of the struct.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.what;
}

class RtfText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RtfText, Reads) {
    RichTextDocument d;
    // EXPECT rather than ASSERT, so a failed read still reports the text that was read.
    EXPECT_TRUE(ReadRtf(GetParam().rtf, d));
    EXPECT_EQ(d.text(), GetParam().text) << GetParam().rtf;
}

INSTANTIATE_TEST_SUITE_P(
    RtfReader, RtfText,
    ::testing::Values(
        TextCase{"the last par ends the last paragraph", Wrapped(R"(one\par two\par )"),
                 "one\r\ntwo"},
        TextCase{"a par after it opens an empty one", Wrapped(R"(one\par\par )"), "one\r\n"},
        TextCase{"text after the last par is a paragraph", Wrapped(R"(one\par two)"), "one\r\ntwo"},
        TextCase{"section and page breaks end paragraphs", Wrapped(R"(a\sect b\page c)"),
                 "a\r\nb\r\nc"},
        TextCase{"a backslash before a line end is a par", Wrapped("a\\\nb"), "a\r\nb"},
        TextCase{"line ends in the source are not text", Wrapped("ab\r\ncd\ne"), "abcde"},
        TextCase{"a space ends a control word and is not text", Wrapped(R"(\b bold\b0  plain)"),
                 "bold plain"},
        TextCase{"special characters",
                 Wrapped(R"(a\tab b\line c\~d\-e\emdash\endash\lquote\rquote)"
                         R"(\ldblquote\rdblquote\bullet )"),
                 "a\tb\vc\xA0"
                 "de\x97\x96\x91\x92\x93\x94\x95"},
        TextCase{"hex escapes are Windows-1252", Wrapped(R"(\'80 \'e9\'FC)"), "\x80 \xE9\xFC"},
        TextCase{"raw bytes are Windows-1252", Wrapped("caf\xE9 \x80"), "caf\xE9 \x80"},
        TextCase{"control characters are dropped", Wrapped(std::string("a\x01\x1F\x7F") + "b"),
                 "ab"},
        TextCase{"escaped braces and backslash", Wrapped(R"(\{a\}\\)"), "{a}\\"},
        TextCase{"unicode skips one fallback by default", Wrapped(R"(caf\u233e!)"), "caf\xE9!"},
        TextCase{"uc0: nothing to skip", Wrapped(R"(\uc0 caf\u233 !)"), "caf\xE9!"},
        TextCase{"uc2 skips two, an escape counting as one", Wrapped(R"(\uc2\u8364\'80\'80 x)"),
                 "\x80 x"},
        TextCase{"a control word counts as one fallback", Wrapped(R"(\u8220\ldblquote x)"),
                 "\x93x"},
        TextCase{"a group's end ends the fallback", Wrapped(R"({\uc3\u233 a}b)"),
                 "\xE9"
                 "b"},
        TextCase{"uc is restored with the group", Wrapped(R"({\uc0\u233}\u233?x)"), "\xE9\xE9x"},
        TextCase{"star destinations are skipped",
                 Wrapped(R"(a{\*\generator Writer 1.0;}b{\*\bkmkstart here}c)"
                         R"({\*\unknown {nested {deeper} text} more}d)"),
                 "abcd"},
        TextCase{"an unknown group without a star is read", Wrapped(R"(a{\newthing b}c)"), "abc"},
        TextCase{"stylesheet, info, header and footer are skipped",
                 Wrapped(R"({\stylesheet{\s0 Normal;}{\s1\b Heading;}})"
                         R"({\info{\title T}{\author A}}{\header H\par}{\footerl F}body)"),
                 "body"},
        TextCase{"a field shows its result",
                 Wrapped(R"({\field{\*\fldinst HYPERLINK "x"})"
                         R"({\fldrslt {shown}}} text)"),
                 "shown text"},
        TextCase{"list fallback text is read", Wrapped(R"({\listtext\pard\plain \'95\tab}item)"),
                 "\x95\titem"},
        TextCase{"table cells are tab separated, rows are paragraphs",
                 Wrapped(R"(\trowd\cellx1000\cellx2000\intbl a\cell b\cell\row c)"), "a\tb\t\r\nc"},
        TextCase{"binary data is not read", Wrapped(R"(a{\pict\bin5 }}{\{}b)"), "a b"},
        TextCase{"text after the document's group is not read", Wrapped("a") + "b", "a"}),
    CaseName<TextCase>);

// ---------------------------------------------------------------------------
// Characters outside Windows-1252, pictures and objects: what the
// QTextDocument holds.

struct CharacterCase {
    // Description, which also names the test.
    const char* what;
    // Body only; Wrapped adds the header and tables.
    std::string body;
    // Characters expected in the QTextDocument's raw text.
    QString characters;
};

void PrintTo(const CharacterCase& c, std::ostream* os) {
    *os << c.what;
}

class RtfCharacters : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(RtfCharacters, Reads) {
    RichTextDocument d;
    EXPECT_TRUE(ReadRtf(Wrapped(GetParam().body), d));
    EXPECT_EQ(RawText(d), GetParam().characters) << GetParam().body;
}

// QTextDocument holds an inline object, such as an image, as U+FFFC.
const QChar kObject = QChar::ObjectReplacementCharacter;

// Negative values count back from 65536: -3913 + 65536 = 61623 = 0xF0B7. The pair -10179 and -8694
// gives 0xD83D and 0xDE0A, a surrogate pair, yet the case expects one U+FFFD and not the combined
// character. 8233 is U+2029, which would split a paragraph inside its text, and 64976 is U+FDD0;
// both are dropped, like CR and NUL.
INSTANTIATE_TEST_SUITE_P(
    RtfReader, RtfCharacters,
    ::testing::Values(
        CharacterCase{"negative unicode counts from 65536", R"(\u-3913?)", QString(QChar(0xF0B7))},
        CharacterCase{"unicode outside Windows-1252", R"(\u1046?\u8209-)",
                      QString(QChar(0x0416)) + QChar(0x2011)},
        CharacterCase{"nonbreaking hyphen", R"(a\_b)", QString("a") + QChar(0x2011) + "b"},
        CharacterCase{"a surrogate pair is one replacement", R"(a\u-10179?\u-8694?b)",
                      QString("a") + QChar(0xFFFD) + "b"},
        CharacterCase{"a lone surrogate is one replacement", R"(a\u-8694?b)",
                      QString("a") + QChar(0xFFFD) + "b"},
        CharacterCase{"unicode paragraph and control characters are dropped",
                      R"(a\u8233?\u13?\u0?\u64976?b)", QString("ab")},
        CharacterCase{"a picture is one character",
                      R"(a{\pict\wmetafile8\picw100\pich100 0102030405ff{\*\blipuid 00}}b)",
                      QString("a") + kObject + "b"},
        CharacterCase{"a shape picture with its twin is one character",
                      R"(a{\*\shppict{\pict\pngblip 89504e47}}{\nonshppict{\pict\wmetafile8 01}}b)",
                      QString("a") + kObject + "b"},
        CharacterCase{"an object with its result is one character",
                      R"(a{\object\objemb{\*\objclass Sheet}{\*\objdata 0105000002})"
                      R"({\result{\pict\emfblip 01}{text}}}b)",
                      QString("a") + kObject + "b"},
        CharacterCase{"paragraphs", R"(a\par\pard\qc b)", QString("a") + QChar(0x2029) + "b"}),
    CaseName<CharacterCase>);

// ---------------------------------------------------------------------------
// Character formats: the format of the character at a position.

struct CharFormatCase {
    // Description, which also names the test.
    const char* what;
    std::string rtf;
    // Control position of the character whose format is checked.
    std::int64_t position;
    CharFormatSpec format;
};

void PrintTo(const CharFormatCase& c, std::ostream* os) {
    *os << c.what;
}

// Twelve points (120 tenths) is the size a default spec holds.
CharFormatSpec Face(const char* face, int tenths = 120) {
    CharFormatSpec f;
    f.face = face;
    f.tenthsOfPoint = tenths;
    return f;
}

// All four flags are set, so flags not passed are false.
CharFormatSpec With(CharFormatSpec f, bool bold, bool italic = false, bool underline = false,
                    bool strikeOut = false) {
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    f.strikeOut = strikeOut;
    return f;
}

// Colours are 0xBBGGRR: \red1\green2\blue3 reads as 0x030201.
CharFormatSpec Coloured(CharFormatSpec f, std::uint32_t colour) {
    f.colour = colour;
    return f;
}

class RtfCharFormat : public ::testing::TestWithParam<CharFormatCase> {};

TEST_P(RtfCharFormat, Reads) {
    RichTextDocument d;
    ASSERT_TRUE(ReadRtf(GetParam().rtf, d));
    const CharFormatSpec read = d.charFormatAt(GetParam().position);
    // Describe spells out the format read, the input and the text, because a bare spec comparison
    // would not say which field differs.
    EXPECT_EQ(read, GetParam().format) << "read " << Describe(read) << "\nfrom " << GetParam().rtf
                                       << "\nat " << GetParam().position << " of " << d.text();
}

// "a size too large is held" caps \fs at 16380 tenths, 1638 points, instead of dropping it. In
// "colours defined in the table only" the first entry is black, not empty, so \cf1 is (1, 2, 3).
// In the last case, position 1 is "b": \fs18 ended with its group, so it is twelve-point bold
// Arial.
INSTANTIATE_TEST_SUITE_P(
    RtfReader, RtfCharFormat,
    ::testing::Values(
        CharFormatCase{"face and size", Wrapped(R"(\f1\fs20 x)"), 0, Face("Arial", 100)},
        CharFormatCase{"the default font", Wrapped("x"), 0, Face("Times New Roman")},
        CharFormatCase{"deff names the default font",
                       R"({\rtf1\deff1{\fonttbl{\f0 Courier New;}{\f1 Arial;}}x})", 0,
                       Face("Arial")},
        CharFormatCase{"an unknown font number falls back to the default",
                       R"({\rtf1\deff1{\fonttbl{\f0 Courier New;}{\f1 Arial;}}\f7 x})", 0,
                       Face("Arial")},
        CharFormatCase{"entries without groups",
                       R"({\rtf1{\fonttbl\f0\fnil Garamond;\f1\fnil Arial;}\f0 x})", 0,
                       Face("Garamond")},
        CharFormatCase{"a face with escapes and skipped groups",
                       R"({\rtf1{\fonttbl{\f3\froman{\*\panose 0202}Caf\'e9 Sans{\*\falt X};}})"
                       R"(\f3 x})",
                       0, Face("Caf\xE9 Sans")},
        CharFormatCase{"plain resets all", Wrapped(R"(\f1\fs40\b\i\ul\strike\cf1\plain x)"), 0,
                       Face("Times New Roman")},
        CharFormatCase{"a group restores bold", Wrapped(R"(\b a{\b0 b}c)"), 2,
                       With(Face("Times New Roman"), true)},
        CharFormatCase{"nested groups add and restore", Wrapped(R"({\b {\i a}b})"), 0,
                       With(Face("Times New Roman"), true, true)},
        CharFormatCase{"the inner group's italic ends with it", Wrapped(R"({\b {\i a}b})"), 1,
                       With(Face("Times New Roman"), true)},
        CharFormatCase{"word underline is underline", Wrapped(R"(\ulw a)"), 0,
                       With(Face("Times New Roman"), false, false, true)},
        CharFormatCase{"dotted underline is underline", Wrapped(R"(\uld a)"), 0,
                       With(Face("Times New Roman"), false, false, true)},
        CharFormatCase{"ulnone ends underline", Wrapped(R"(\ul a\ulnone b)"), 1,
                       Face("Times New Roman")},
        CharFormatCase{"ul0 ends underline", Wrapped(R"(\ul a\ul0 b)"), 1, Face("Times New Roman")},
        CharFormatCase{"strike and strike0", Wrapped(R"(\strike a\strike0 b\strike1 c)"), 2,
                       With(Face("Times New Roman"), false, false, false, true)},
        CharFormatCase{"strike0 ends it", Wrapped(R"(\strike a\strike0 b)"), 1,
                       Face("Times New Roman")},
        CharFormatCase{"a colour, red in the lowest byte", Wrapped(R"(\cf2 x)"), 0,
                       Coloured(Face("Times New Roman"), 0xFF8000)},
        CharFormatCase{"the empty first entry is automatic", Wrapped(R"(\cf1\cf0 x)"), 0,
                       Face("Times New Roman")},
        CharFormatCase{"a colour past the table is automatic", Wrapped(R"(\cf9 x)"), 0,
                       Face("Times New Roman")},
        CharFormatCase{"colours defined in the table only",
                       R"({\rtf1{\colortbl\red0\green0\blue0;\red1\green2\blue3;}\cf1 x})", 0,
                       Coloured(Face("Times New Roman"), 0x030201)},
        CharFormatCase{"a size too large is held", Wrapped(R"(\fs99999999999 x)"), 0,
                       Face("Times New Roman", 16380)},
        CharFormatCase{"a size of nothing is the default", Wrapped(R"(\fs0 x)"), 0,
                       Face("Times New Roman")},
        CharFormatCase{"a run's format is the one in force at it",
                       Wrapped(R"({\f2\fs18 a}{\f1\b b}c)"), 1, With(Face("Arial"), true)}),
    CaseName<CharFormatCase>);

// ---------------------------------------------------------------------------
// Paragraph formats: the format of the paragraph at a position.

struct ParagraphCase {
    // Description, which also names the test.
    const char* what;
    std::string body;
    // Control position inside the paragraph whose format is checked.
    std::int64_t position;
    ParagraphFormatSpec format;
};

void PrintTo(const ParagraphCase& c, std::ostream* os) {
    *os << c.what;
}

// Defaults are left alignment, zero indents and no tab stops, which equals a default spec.
ParagraphFormatSpec Paragraph(int alignment, int left = 0, int right = 0, int first = 0,
                              std::vector<int> tabs = {}) {
    ParagraphFormatSpec p;
    p.alignment = alignment;
    p.leftTwips = left;
    p.rightTwips = right;
    p.firstLineTwips = first;
    p.tabTwips = std::move(tabs);
    return p;
}

class RtfParagraphFormat : public ::testing::TestWithParam<ParagraphCase> {};

TEST_P(RtfParagraphFormat, Reads) {
    RichTextDocument d;
    ASSERT_TRUE(ReadRtf(Wrapped(GetParam().body), d));
    const ParagraphFormatSpec read = d.paragraphFormatAt(GetParam().position);
    // The printed text shows where each paragraph mark falls, for finding the paragraph at the
    // position.
    EXPECT_EQ(read, GetParam().format) << "read " << Describe(read) << "\nfrom " << GetParam().body
                                       << "\nat " << GetParam().position << " of " << d.text();
}

// Position 3 is the start of the second paragraph: one letter plus a two-character mark. "a
// paragraph takes the format in force at its par" sets \qr after "a" but before \par, so the first
// paragraph is right-aligned. Out-of-range indents are held at 31680 twips, 22 inches.
// Out-of-range tab stops are dropped, and a repeated stop is kept once, in ascending order.
INSTANTIATE_TEST_SUITE_P(
    RtfReader, RtfParagraphFormat,
    ::testing::Values(
        ParagraphCase{"centred", R"(\qc a\par)", 0, Paragraph(1)},
        ParagraphCase{"right", R"(\qr a)", 0, Paragraph(2)},
        ParagraphCase{"justified shows as left", R"(\qj a)", 0, Paragraph(0)},
        ParagraphCase{"indents in twips", R"(\li720\ri360\fi-360 a)", 0,
                      Paragraph(0, 720, 360, -360)},
        ParagraphCase{"tab stops, in order, once each", R"(\tx2880\tx720\tx2880 a)", 0,
                      Paragraph(0, 0, 0, 0, {720, 2880})},
        ParagraphCase{"pard resets", R"(\qc\li720\tx720 a\par\pard b)", 3, Paragraph(0)},
        ParagraphCase{"without pard the next paragraph keeps the format", R"(\qc a\par b)", 3,
                      Paragraph(1)},
        ParagraphCase{"a paragraph takes the format in force at its par",
                      R"(\pard a\qr\par\pard b)", 0, Paragraph(2)},
        ParagraphCase{"the last paragraph takes the format in force at the end", R"(a\par\qc b)", 3,
                      Paragraph(1)},
        ParagraphCase{"a group restores the paragraph format", R"({\qc a\par}b)", 3, Paragraph(0)},
        ParagraphCase{"inside the group", R"({\qc a\par}b)", 0, Paragraph(1)},
        ParagraphCase{"indents out of range are held",
                      R"(\li99999999999\ri99999999999\fi-99999999999 a)", 0,
                      Paragraph(0, 31680, 31680, -31680)},
        ParagraphCase{"tab stops out of range are dropped", R"(\tx-5\tx99999999999\tx100 a)", 0,
                      Paragraph(0, 0, 0, 0, {100})}),
    CaseName<ParagraphCase>);

// ---------------------------------------------------------------------------
// Damage and hostile input: the reader returns, keeps what it could read,
// and leaves a document whose text and length agree.

struct DamageCase {
    // Description, which also names the test.
    const char* what;
    std::string rtf;
    // Expected return value of ReadRtf.
    bool read;
    // Text expected after reading, also when ReadRtf returns false.
    std::string text;
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.what;
}

class RtfDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(RtfDamage, ReadsWhatItCan) {
    RichTextDocument d;
    // The document starts with text, so each case shows that reading replaced it. Even a failed
    // read leaves only the expected text, empty for input that is not RTF.
    d.replace(0, 0, "left over\r\nfrom before", CharFormatSpec{});
    EXPECT_EQ(ReadRtf(GetParam().rtf, d), GetParam().read);
    EXPECT_EQ(d.text(), GetParam().text);
    // Control length must still match the written text after a partial read, with each mark
    // counted as two.
    EXPECT_EQ(static_cast<std::int64_t>(d.text().size()), d.length());
    // Modified is false after reading, even when the input was damaged.
    EXPECT_FALSE(d.modified());
}

std::string Nested(int depth, const std::string& inner) {
    // Depth opening braces, the inner text, then as many closing braces.
    return std::string(depth, '{') + inner + std::string(depth, '}');
}

std::string ManyTabStops() {
    // Stops run from 10 to 5000 twips, all in range and distinct, so only the count limit can cut
    // them.
    std::string body;
    for (int i = 1; i <= 500; ++i)
        body += "\\tx" + std::to_string(i * 10);
    return Wrapped(body + " a");
}

INSTANTIATE_TEST_SUITE_P(
    RtfReader, RtfDamage,
    ::testing::Values(
        DamageCase{"empty", "", false, ""}, DamageCase{"plain text", "hello", false, ""},
        DamageCase{"a cut-off header", "{\\rt", false, ""},
        DamageCase{"only the header", "{\\rtf", true, ""},
        DamageCase{"too many closing braces", R"({\rtf1 a}}}} b)", true, "a"},
        DamageCase{"a closing brace too early", R"({\rtf1 a} b})", true, "a"},
        DamageCase{"missing closing braces", R"({\rtf1 {{{\b a)", true, "a"},
        DamageCase{"deep nesting stops the reading", "{\\rtf1 x" + Nested(100000, "y"), false, "x"},
        DamageCase{"nesting a real document could have", "{\\rtf1 x" + Nested(500, "y") + "}", true,
                   "xy"},
        DamageCase{"a backslash at the end", R"({\rtf1 a\)", true, "a"},
        DamageCase{"a cut-off escape", R"({\rtf1 a\')", true, "a"},
        DamageCase{"an escape with one digit", R"({\rtf1 a\'4)", true, "a"},
        DamageCase{"an escape with no digits", R"({\rtf1 a\'xy})", true, "axy"},
        DamageCase{"a cut-off unicode", R"({\rtf1 a\u)", true, "a"},
        DamageCase{"a minus with no number", R"({\rtf1 a\u- b})", true, "a- b"},
        DamageCase{"a star at the end", R"({\rtf1 a{\*)", true, "a"},
        DamageCase{"a cut-off font table", R"({\rtf1{\fonttbl{\f0 Ari)", true, ""},
        DamageCase{"binary longer than the input", R"({\rtf1 a{\pict\bin99999999999 xyz)", true,
                   "a "},
        DamageCase{"a negative binary length", R"({\rtf1 a\bin-5 b})", true, "ab"},
        DamageCase{"huge unicode", R"({\rtf1 \u99999999999?a\u-99999999999?b})", true, "?a?b"},
        DamageCase{"huge fallback count", R"({\rtf1 {\uc99999999999\u65 abc\par}d})", true, "Ad"},
        DamageCase{"huge numbers elsewhere",
                   R"({\rtf1{\colortbl;\red99999999999\green-1\blue7;})"
                   R"(\f99999999999\cf99999999999\li99999999999\deff-99999999999 a})",
                   true, "a"},
        DamageCase{"endless digits", "{\\rtf1 \\fs" + std::string(100000, '9') + " a}", true, "a"},
        DamageCase{"a control word of endless letters",
                   "{\\rtf1 \\" + std::string(100000, 'q') + " a}", true, "a"},
        DamageCase{"NUL bytes", "{\\rtf1 a\0b\\'00c}"s, true, "abc"},
        DamageCase{"many tab stops", ManyTabStops(), true, "a"}),
    CaseName<DamageCase>);

TEST(RtfReader, KeepsAtMostSixtyFourTabStops) {
    RichTextDocument d;
    ASSERT_TRUE(ReadRtf(ManyTabStops(), d));
    // Of the 500 stops written, a paragraph keeps 64.
    EXPECT_EQ(d.paragraphFormatAt(0).tabTwips.size(), 64u);
}

} // namespace
} // namespace lawcrate
