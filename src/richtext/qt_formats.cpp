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

constexpr double kTwipsPerPoint = 20.0;

} // namespace

QTextCharFormat toQt(const CharFormatSpec& f) {
    QTextCharFormat q;
    q.setFontFamilies({QString::fromUtf8(cp1252ToUtf8(f.face))});
    q.setFontPointSize(f.tenthsOfPoint / 10.0);
    q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.italic);
    q.setFontUnderline(f.underline);
    q.setFontStrikeOut(f.strikeOut);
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
    if (q.fontPointSize() > 0) f.tenthsOfPoint = static_cast<int>(q.fontPointSize() * 10 + 0.5);
    f.bold = q.fontWeight() > QFont::Normal;
    f.italic = q.fontItalic();
    f.underline = q.fontUnderline();
    f.strikeOut = q.fontStrikeOut();
    if (q.hasProperty(QTextFormat::ForegroundBrush)) {
        const QColor c = q.foreground().color();
        f.colour = std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) |
                   (std::uint32_t(c.blue()) << 16);
    }
    return f;
}

QTextBlockFormat toQt(const ParagraphFormatSpec& f) {
    QTextBlockFormat q;
    q.setAlignment(f.alignment == 1   ? Qt::AlignHCenter
                   : f.alignment == 2 ? Qt::AlignRight
                                      : Qt::AlignLeft);
    q.setLeftMargin(f.leftTwips / kTwipsPerPoint);
    q.setRightMargin(f.rightTwips / kTwipsPerPoint);
    q.setTextIndent(f.firstLineTwips / kTwipsPerPoint);
    QList<QTextOption::Tab> tabs;
    for (int t : f.tabTwips)
        tabs.append(QTextOption::Tab(t / kTwipsPerPoint, QTextOption::LeftTab));
    q.setTabPositions(tabs);
    return q;
}

ParagraphFormatSpec fromQt(const QTextBlockFormat& q) {
    ParagraphFormatSpec f;
    f.alignment = (q.alignment() & Qt::AlignHCenter) ? 1 : (q.alignment() & Qt::AlignRight) ? 2 : 0;
    f.leftTwips = static_cast<int>(std::lround(q.leftMargin() * kTwipsPerPoint));
    f.rightTwips = static_cast<int>(std::lround(q.rightMargin() * kTwipsPerPoint));
    f.firstLineTwips = static_cast<int>(std::lround(q.textIndent() * kTwipsPerPoint));
    for (const QTextOption::Tab& t : q.tabPositions())
        f.tabTwips.push_back(static_cast<int>(std::lround(t.position * kTwipsPerPoint)));
    return f;
}

} // namespace lawcrate
