// The text control's positions (a paragraph mark counts two), replacing and
// formatting ranges, and the RTF it writes.

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <random>

#include "richtext/rich_text_document.h"
#include "richtext/rtf_reader.h"

namespace lawcrate {
namespace {

CharFormatSpec plain() {
    return CharFormatSpec{};
}

TEST(RichTextDocument, CountsParagraphMarksAsTwoCharacters) {
    RichTextDocument d;
    d.replace(0, 0, "Hello\r\nWorld\tand\vmore\r\nEnd", plain());
    EXPECT_EQ(d.length(), 26);
    EXPECT_EQ(d.text(), "Hello\r\nWorld\tand\vmore\r\nEnd");
    EXPECT_EQ(d.text(7, 12), "World");
    EXPECT_EQ(d.text(5, 7), "\r\n");
    EXPECT_EQ(d.text(6, 8), "\nW") << "from inside a paragraph mark";
    EXPECT_EQ(d.text(4, 6), "o\r") << "to inside a paragraph mark";
    // Replacing across a paragraph mark joins the paragraphs.
    d.replace(5, 7, " ", plain());
    EXPECT_EQ(d.text(), "Hello World\tand\vmore\r\nEnd");
    EXPECT_EQ(d.length(), 25);
}

// Positions map both ways on long texts, also where empty paragraphs come
// in long runs and the mapping has the most paragraph marks to count.
TEST(RichTextDocument, PositionsMapBothWaysOnLongTexts) {
    std::mt19937 random(7);
    std::vector<std::pair<const char*, std::string>> texts;
    std::string mixed;
    for (int i = 0; i < 300; ++i) {
        mixed += std::string(random() % 40, 'x');
        mixed += (random() % 3 == 0) ? "\t" : "\r\n";
    }
    texts.emplace_back("paragraphs of any length", mixed);
    std::string empty;
    for (int i = 0; i < 500; ++i)
        empty += "\r\n";
    texts.emplace_back("empty paragraphs only", empty + "end");
    texts.emplace_back("long paragraphs between runs of empty ones", "");
    for (int i = 0; i < 40; ++i) {
        texts.back().second += std::string(200, 'y');
        for (int j = 0; j <= i; ++j)
            texts.back().second += "\r\n";
    }
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        RichTextDocument d;
        d.replace(0, 0, text, plain());
        ASSERT_EQ(d.length(), static_cast<std::int64_t>(text.size()));
        ASSERT_EQ(d.text(), text);
        for (std::int64_t p = 0; p <= d.length(); ++p) {
            const bool insideMark = p > 0 && text[p - 1] == '\r';
            if (insideMark) continue;
            ASSERT_EQ(d.toControlPosition(d.toDocumentPosition(p)), p);
        }
        // Every piece of text reads back at its control position.
        for (int i = 0; i < 200; ++i) {
            const std::int64_t a = random() % text.size(), b = a + random() % 50;
            ASSERT_EQ(d.text(a, b), text.substr(a, b - a)) << a << " " << b;
        }
    }
}

TEST(RichTextDocument, FormatsRangesAndParagraphs) {
    RichTextDocument d;
    d.replace(0, 0, "Title\r\nBody text", plain());
    CharFormatSpec bold;
    bold.face = "Arial";
    bold.tenthsOfPoint = 140;
    bold.bold = true;
    bold.colour = 0x0000FF;
    d.setCharFormat(0, 5, bold);
    ParagraphFormatSpec centred;
    centred.alignment = 1;
    centred.leftTwips = 1440;
    centred.firstLineTwips = -360;
    centred.tabTwips = {720, 2880};
    d.setParagraphFormat(0, 1, centred);
    EXPECT_EQ(d.charFormatAt(0), bold);
    EXPECT_EQ(d.charFormatAt(8).face, "Times New Roman");
    EXPECT_EQ(d.paragraphFormatAt(2), centred);
    EXPECT_EQ(d.paragraphFormatAt(8).alignment, 0);
    const std::string rtf = d.toRtf();
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    EXPECT_NE(rtf.find("\\pard\\qc\\li1440\\ri0\\fi-360\\tx720\\tx2880 {\\plain\\f"),
              std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("\\fs28\\b\\cf1 Title}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("{\\colortbl;\\red255\\green0\\blue0;}"), std::string::npos) << rtf;
}

TEST(RichTextDocument, AParagraphsFormatStaysInItsParagraph) {
    RichTextDocument d;
    d.replace(0, 0, "First\r\nSecond\r\nThird", plain());
    ParagraphFormatSpec centred;
    centred.alignment = 1;
    d.setParagraphFormat(0, 7, centred); // "First" with its paragraph mark
    EXPECT_EQ(d.paragraphFormatAt(0).alignment, 1);
    EXPECT_EQ(d.paragraphFormatAt(7).alignment, 0) << "the next paragraph is untouched";
    // Replacing the end of the first paragraph, mark included, keeps the
    // second paragraph's own format.
    ParagraphFormatSpec right;
    right.alignment = 2;
    d.setParagraphFormat(7, 8, right);
    d.replace(3, 7, "ST\r\n", plain());
    EXPECT_EQ(d.text(), "FirST\r\nSecond\r\nThird");
    EXPECT_EQ(d.paragraphFormatAt(0).alignment, 1);
    EXPECT_EQ(d.paragraphFormatAt(7).alignment, 2);
    // A lone line feed is a line break, not a new paragraph.
    d.replace(0, 0, "a\nb", plain());
    EXPECT_EQ(d.text(0, 3), "a\vb");
}

// Hidden redrawing makes one edit of many; the modified flag says whether
// the text changed, not whether an edit was opened.
TEST(RichTextDocument, HiddenRedrawingKeepsTheModifiedFlagHonest) {
    RichTextDocument d;
    d.replace(0, 0, "One\r\nTwo", plain());
    d.setModified(false);
    {
        HiddenRedraw outer(d);
        HiddenRedraw inner(d);
    }
    EXPECT_FALSE(d.modified()) << "nothing was changed";
    {
        HiddenRedraw outer(d);
        {
            HiddenRedraw inner(d);
            d.replace(0, 3, "First", plain());
        }
        EXPECT_EQ(d.text(), "First\r\nTwo") << "the edit shows before its end";
        d.replace(7, 10, "Second", plain());
    }
    EXPECT_EQ(d.text(), "First\r\nSecond");
    EXPECT_TRUE(d.modified());
    d.setModified(true);
    { HiddenRedraw nothing(d); }
    EXPECT_TRUE(d.modified()) << "a change made before stays a change";
}

TEST(RichTextDocument, EscapesTextInRtf) {
    RichTextDocument d;
    d.replace(0, 0, "a\\b{c}d \xE9\t\vz", plain());
    const std::string rtf = d.toRtf();
    EXPECT_NE(rtf.find("a\\\\b\\{c\\}d \\'e9\\tab \\line z"), std::string::npos) << rtf;
}

TEST(RichTextDocument, ItsRtfReadsBackToTheSameText) {
    for (const char* text : {"A", "A\r\n", "A\r\n\r\nB\tC\vD\r\n", "\r\n", "caf\xE9 {x} \\y"}) {
        SCOPED_TRACE(text);
        RichTextDocument d;
        d.replace(0, 0, text, plain());
        RichTextDocument back;
        ASSERT_TRUE(ReadRtf(d.toRtf(), back));
        EXPECT_EQ(back.text(), text);
    }
}

TEST(RichTextDocument, StandsLiberationFontsInForTheTemplatesFaces) {
    EXPECT_EQ(ScreenFontFamily("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(ScreenFontFamily("arial"), "Liberation Sans");
    EXPECT_EQ(ScreenFontFamily("Courier New"), "Liberation Mono");
    EXPECT_EQ(ScreenFontFamily("Garamond"), "Garamond");
}

// The text as the view and the printer lay it out: on the layout device,
// six and a half inches wide.
void layOut(QTextDocument& document) {
    document.documentLayout()->setPaintDevice(&LayoutDevice());
    document.setDocumentMargin(0);
    document.setTextWidth(6.5 * kLayoutDotsPerInch);
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        document.documentLayout()->blockBoundingRect(b);
}

TEST(RichTextDocument, IndentsTabStopsAndLettersHaveTheirSizeOnPaper) {
    RichTextDocument d;
    CharFormatSpec twelvePoint;
    d.replace(0, 0, std::string(60, 'x') + " " + std::string(60, 'x') + "\r\nname\tdate",
              twelvePoint);
    ParagraphFormatSpec hanging;
    hanging.leftTwips = 1440;      // one inch
    hanging.firstLineTwips = -720; // the first line half an inch further left
    hanging.tabTwips = {4320};     // three inches
    d.setParagraphFormat(0, d.length(), hanging);
    layOut(d.document());
    constexpr double inch = kLayoutDotsPerInch;

    const QTextBlock first = d.document().begin();
    ASSERT_GE(first.layout()->lineCount(), 2);
    EXPECT_NEAR(first.layout()->lineAt(0).x(), 0.5 * inch, 0.5);
    EXPECT_NEAR(first.layout()->lineAt(1).x(), 1.0 * inch, 0.5);
    EXPECT_NEAR(first.layout()->lineAt(0).height(), 12.0 / 72 * inch * 1.15, 0.2 * inch / 6)
        << "a twelve-point line is about a sixth of an inch high";

    const QTextBlock second = first.next();
    QTextLine line = second.layout()->lineAt(0);
    const int dateOffset = static_cast<int>(std::string("name\t").size());
    EXPECT_NEAR(line.cursorToX(dateOffset), 3.0 * inch, 1.0)
        << "the tab stop stands three inches from the margin";
    EXPECT_EQ(d.paragraphFormatAt(d.length() - 1), hanging) << "the formats read back as set";
}

} // namespace
} // namespace lawcrate
