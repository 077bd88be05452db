/*
 * Converts character and paragraph formats between the document's own specs, which use
 * Windows-1252 text and twips, and Qt's text formats, which use Unicode strings and pixels of the
 * layout device. Each toQt has a fromQt that reads the same fields back, with lengths rounded to
 * whole twips. The paragraph printing flags are carried in user properties of the block format.
 */
#include "richtext/qt_formats.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QTextOption>
#include <cmath>

#include "platform/encoding.h"

namespace lawcrate {

namespace {

// Qt takes indents and tab stops in pixels of the layout's device; a twip
// is 1/1440 inch.
constexpr double kTwipsPerLayoutUnit = 1440.0 / kLayoutDotsPerInch;

} // namespace

QTextCharFormat toQt(const CharFormatSpec& f) {
    QTextCharFormat q;
    q.setFontFamilies({QString::fromUtf8(cp1252ToUtf8(f.face))});
    q.setFontPointSize(f.tenthsOfPoint / 10.0);
    // Unhinted glyphs keep their design widths at every size.
    q.setFontHintingPreference(QFont::PreferNoHinting);
    q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.italic);
    q.setFontUnderline(f.underline);
    q.setFontStrikeOut(f.strikeOut);
    // colour is laid out as 0x00BBGGRR, so 0x0000FF is pure red; with no colour the foreground is
    // cleared and the text takes the default.
    if (f.colour)
        q.setForeground(QColor(int(*f.colour & 0xFF), int((*f.colour >> 8) & 0xFF),
                               int((*f.colour >> 16) & 0xFF)));
    else
        q.clearForeground();
    return q;
}

CharFormatSpec fromQt(const QTextCharFormat& q) {
    CharFormatSpec f;
    const QStringList families = q.fontFamilies().toStringList();
    if (!families.isEmpty()) f.face = utf8ToCp1252(families.front().toUtf8().toStdString());
    // A size of 0 or less means none was set, and the spec keeps its own default; 10.5 pt rounds
    // to 105 tenths.
    if (q.fontPointSize() > 0) f.tenthsOfPoint = static_cast<int>(q.fontPointSize() * 10 + 0.5);
    // Any weight above normal, such as semibold, reads as bold.
    f.bold = q.fontWeight() > QFont::Normal;
    f.italic = q.fontItalic();
    f.underline = q.fontUnderline();
    f.strikeOut = q.fontStrikeOut();
    // Only an explicitly set foreground gives a colour, so text without one keeps an empty colour.
    if (q.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor c = q.foreground().color();
        f.colour = std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) |
                   (std::uint32_t(c.blue()) << 16);
    }
    return f;
}

QTextBlockFormat toQt(const ParagraphFormatSpec& f) {
    QTextBlockFormat q;
    // alignment 1 is centred, 2 is right, and anything else is left.
    q.setAlignment(f.alignment == 1   ? Qt::AlignHCenter
                   : f.alignment == 2 ? Qt::AlignRight
                                      : Qt::AlignLeft);
    q.setLeftMargin(f.leftTwips / kTwipsPerLayoutUnit);
    q.setRightMargin(f.rightTwips / kTwipsPerLayoutUnit);
    q.setTextIndent(f.firstLineTwips / kTwipsPerLayoutUnit);
    // Our tab stops count from the margin, Qt's from where the line starts:
    // the first line, where tabs are used, lands on the stops.
    const int lineStart = f.leftTwips + f.firstLineTwips;
    QList<QTextOption::Tab> tabs;
    for (int t : f.tabTwips)
        tabs.append(QTextOption::Tab((t - lineStart) / kTwipsPerLayoutUnit, QTextOption::LeftTab));
    q.setTabPositions(tabs);
    // Flags are set only when true; fromQt reads an absent property as false.
    if (f.pageBreakBefore) q.setProperty(kPageBreakBeforeProperty, true);
    if (f.keepWithNext) q.setProperty(kKeepWithNextProperty, true);
    if (f.restartPageNumbers) q.setProperty(kRestartPageNumbersProperty, true);
    if (f.letterhead) q.setProperty(kLetterheadProperty, true);
    return q;
}

ParagraphFormatSpec fromQt(const QTextBlockFormat& q) {
    ParagraphFormatSpec f;
    // Centre is tested first; justified text, which has neither flag, reads as left.
    f.alignment = (q.alignment() & Qt::AlignHCenter) ? 1 : (q.alignment() & Qt::AlignRight) ? 2 : 0;
    f.leftTwips = static_cast<int>(std::lround(q.leftMargin() * kTwipsPerLayoutUnit));
    f.rightTwips = static_cast<int>(std::lround(q.rightMargin() * kTwipsPerLayoutUnit));
    f.firstLineTwips = static_cast<int>(std::lround(q.textIndent() * kTwipsPerLayoutUnit));
    const int lineStart = f.leftTwips + f.firstLineTwips;
    for (const QTextOption::Tab& t : q.tabPositions())
        f.tabTwips.push_back(lineStart +
                             static_cast<int>(std::lround(t.position * kTwipsPerLayoutUnit)));
    f.pageBreakBefore = q.boolProperty(kPageBreakBeforeProperty);
    f.keepWithNext = q.boolProperty(kKeepWithNextProperty);
    f.restartPageNumbers = q.boolProperty(kRestartPageNumbersProperty);
    f.letterhead = q.boolProperty(kLetterheadProperty);
    return f;
}

} // namespace lawcrate
