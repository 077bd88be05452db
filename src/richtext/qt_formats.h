#pragma once
// The text control's formats as QTextDocument holds them, both ways: faces,
// sizes, styles and colours of characters; alignment, indents and tab stops
// of paragraphs (in twips here, in pixels of the layout's device there).

#include <QTextBlockFormat>
#include <QTextCharFormat>

#include "richtext/rich_text_document.h"

namespace lawcrate {

QTextCharFormat toQt(const CharFormatSpec& format);
CharFormatSpec fromQt(const QTextCharFormat& format);
QTextBlockFormat toQt(const ParagraphFormatSpec& format);

// Where a block format keeps the paragraph's printing flags.
inline constexpr int kPageBreakBeforeProperty = QTextFormat::UserProperty + 1;
inline constexpr int kKeepWithNextProperty = QTextFormat::UserProperty + 2;
inline constexpr int kRestartPageNumbersProperty = QTextFormat::UserProperty + 3;
inline constexpr int kLetterheadProperty = QTextFormat::UserProperty + 4;
ParagraphFormatSpec fromQt(const QTextBlockFormat& format);

} // namespace lawcrate
