/*
 * Lays a rich-text document out at the view's line width, breaks its lines into pages and paints
 * those pages on a paged device. Each layout clones the text into its own QTextDocument, measures
 * it on the shared layout device, and collects each line's paragraph, top and height through
 * forEachLine. BreakIntoPages turns those lines into page ranges, and drawLines paints one range,
 * clipped, at a place on the paper. PrintDocument scales the painter from device pixels to layout
 * pixels, then draws any cover and signing pages before the document's own, calling newPage before
 * every page but the first. PrintToPdf runs the same path on a Letter-sized PDF writer held in
 * memory.
 */
#include "document/document_printing.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "richtext/qt_formats.h"
#include "richtext/rich_text_document.h"

namespace lawcrate {

namespace {

// Layout distances are in pixels at kInch per inch, while margins arrive in twips at 1440 to the
// inch.
constexpr double kTwipsPerInch = 1440;
constexpr double kInch = kLayoutDotsPerInch;
// The view's page: Letter, whose width less the margins is the line width on
// screen, so that the paper breaks lines where the screen does.
constexpr double kViewPaperWidthTwips = 12240;

// Converts a margin in twips to layout pixels, taking one inch for zero or a negative value: 720
// twips gives half of kInch, and 0 gives kInch.
double pixels(int twips) {
    return (twips > 0 ? twips : kTwipsPerInch) * kInch / kTwipsPerInch;
}

// The font of a size in points, in the layout's pixels.
QFont layoutFont(const char* face, double points, bool bold = false) {
    // The pixel size is points times kInch over 72, rounded to the nearest pixel and at least 1,
    // so 12 points comes to a sixth of kInch.
    QFont font(QString::fromStdString(ScreenFontFamily(face)));
    font.setPixelSize(std::max(1, static_cast<int>(points * kInch / 72 + 0.5)));
    font.setBold(bold);
    return font;
}

// Every line of a laid-out document, with its paragraph and place.
template <typename OnLine> void forEachLine(const QTextDocument& doc, OnLine onLine) {
    // paragraph counts every block, including one without a layout, so it stays equal to the
    // block's index and matches the one flag set per block that PrintLayout collects.
    std::size_t paragraph = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++paragraph) {
        const QTextLayout* layout = b.layout();
        if (!layout) continue;
        // A line's y is relative to its block, so the block's top is added to give the line's top
        // in the document. The start is the block's position plus the line's offset, an index into
        // the document's whole text.
        const QRectF box = doc.documentLayout()->blockBoundingRect(b);
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            onLine(b, paragraph, box.top() + line.y(), line.height(),
                   b.position() + line.textStart(), line.textLength());
        }
    }
}

void layOut(QTextDocument& doc, double width) {
    // Every layout measures on the one shared layout device with no document margin, so where
    // lines break depends on the width alone.
    doc.documentLayout()->setPaintDevice(&LayoutDevice());
    doc.setDocumentMargin(0);
    doc.setTextWidth(width);
    doc.documentLayout()->documentSize(); // lays out every block now
}

// Draws the lines [first, end) of a laid-out document at (x, y).
void drawLines(QPainter& painter, QTextDocument& doc, const std::vector<PrintedLine>& lines,
               std::size_t first, std::size_t end, double x, double y, double paperWidth) {
    // An empty range draws nothing; otherwise top and bottom span from the range's first line to
    // the bottom of its last.
    if (first >= end) return;
    const double top = lines[first].top;
    const double bottom = lines[end - 1].top + lines[end - 1].height;
    painter.save();
    // Shifts the document so that its point (0, top) lands at (x, y), which puts the range's first
    // line at the given place on the paper.
    painter.translate(x, y - top);
    // Wide enough for italic overhangs and text set into the margins.
    const QRectF clip(-x, top, paperWidth, bottom - top);
    // In document coordinates the clip starts at -x, the paper's left edge, and stops at the last
    // line's bottom, so lines belonging to neighbouring pages are not painted.
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    // Lines touching the edges belong to the pages before and after; the
    // layout leaves out lines outside this rectangle altogether, so that
    // they are not in the page's text even where nothing shows them.
    context.clip = clip.adjusted(0, 0.5, 0, -0.5);
    // Text without a colour of its own is drawn black, whatever the application's palette.
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

// Text pages of plain paragraphs (the signing instructions), laid out in
// the text area and broken where a line no longer fits.
class PlainPages {
  public:
    // The title becomes a 14-point bold block and each paragraph a 12-point block, with an eighth
    // of an inch below each. A list item gets a hanging indent of a quarter inch and a tab stop
    // there, so the bullet sits out to the left and its text lines up with any wrapped lines.
    PlainPages(const std::vector<HelpParagraph>& paragraphs, const std::string& title, double width,
               double height) {
        QTextCursor c(&doc_);
        QTextBlockFormat normal;
        normal.setBottomMargin(kInch / 8);
        QTextCharFormat text;
        text.setFont(layoutFont("Times New Roman", 12));
        QTextCharFormat heading = text;
        heading.setFont(layoutFont("Times New Roman", 14, true));
        c.setBlockFormat(normal);
        c.insertText(QString::fromStdString(title), heading);
        for (const HelpParagraph& p : paragraphs) {
            QTextBlockFormat f = normal;
            if (p.listItem) {
                f.setLeftMargin(kInch / 4);
                f.setTextIndent(-kInch / 4);
                f.setTabPositions({QTextOption::Tab(kInch / 4, QTextOption::LeftTab)});
            }
            c.insertBlock(f);
            c.insertText(QString::fromStdString((p.listItem ? "\u2022\t" : "") + p.text), text);
        }
        layOut(doc_, width);
        forEachLine(doc_,
                    [&](const QTextBlock&, std::size_t paragraph, double top, double h, int, int) {
                        lines_.push_back({paragraph, top, h});
                    });
        // No paragraph flags are given and followStyles is off, so the lines and the text height
        // are all the breaking works from.
        PageBreakOptions options;
        options.textHeight = height;
        options.followStyles = false;
        pages_ = BreakIntoPages(lines_, {}, options);
    }
    const std::vector<PrintedPage>& pages() const { return pages_; }
    // Draws page i with its first line at (x, y); i must be less than pages().size().
    void draw(QPainter& painter, std::size_t i, double x, double y, double paperWidth) {
        drawLines(painter, doc_, lines_, pages_[i].firstLine, pages_[i].endLine, x, y, paperWidth);
    }

  private:
    QTextDocument doc_;
    std::vector<PrintedLine> lines_;
    std::vector<PrintedPage> pages_;
};

// The cover page: the disclaimer, ten blank widths in from the paper's
// edges, five lines down, an empty line after each paragraph.
void drawCoverPage(QPainter& painter, double paperWidth) {
    // Metrics are taken on the layout device, so the blank width and the line spacing are in the
    // same layout pixels the painter uses.
    const QFont font = layoutFont("Times New Roman", 12);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &LayoutDevice());
    const double blank = metrics.horizontalAdvance(QLatin1Char(' '));
    const double line = metrics.lineSpacing();
    // The disclaimer sits between margins of ten blanks each; on paper narrower than 21 blanks,
    // the width stays at one blank.
    const double width = std::max(blank, paperWidth - 20 * blank);
    double y = 5 * line;
    for (const std::string& p : DisclaimerParagraphs()) {
        QRectF used;
        // The rectangle is a million pixels deep so that no paragraph is cut off. used reports the
        // height the wrapped text took, and one line spacing more leaves the empty line.
        painter.drawText(QRectF(10 * blank, y, width, 1e6), Qt::TextWordWrap | Qt::AlignLeft,
                         QString::fromStdString(p), &used);
        y += used.height() + line;
    }
}

// "DRAFT", two inches high, grey, in the middle of the text area.
void drawDraftMark(QPainter& painter, const QRectF& textArea) {
    // The mark is 2 * kInch pixels high, bold and light grey. drawPage draws it before the page's
    // lines, so the text covers it.
    QFont font(QString::fromStdString(ScreenFontFamily("Arial")));
    font.setPixelSize(static_cast<int>(2 * kInch));
    font.setBold(true);
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor(215, 215, 215));
    const double width =
        QFontMetricsF(font, &LayoutDevice()).horizontalAdvance(QStringLiteral("DRAFT"));
    // Centred across the text area. A word wider than the area overhangs both sides equally but
    // never starts left of the paper's edge, and the rectangle is at least as wide as the word, so
    // the word is neither wrapped nor cut.
    const double left = std::max(0.0, textArea.left() + (textArea.width() - width) / 2);
    painter.drawText(
        QRectF(left, textArea.top(), std::max(width, textArea.width()), textArea.height()),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("DRAFT"));
    painter.restore();
}

} // namespace

// Built once on first use and kept for the life of the program; each entry becomes one wrapped
// paragraph of the cover page.
const std::vector<std::string>& DisclaimerParagraphs() {
    static const std::vector<std::string> paragraphs = {
        "DOCUMENT DISCLAIMER COVER PAGE",
        "The following pages contain a document that was originally created in the Interview of "
        "Lawcrate.",
        "This document was created in the Interview in the proper format and with the language "
        "necessary to ensure its validity when all of the required information has been entered "
        "completely.",
        "It should be understood that any changes made to the content, appearance, or layout of "
        "the original document outside of the Interview have been made at the risk of affecting "
        "the validity of the document.",
        "Corvane Technology can not be responsible for the legal consequences of changes you have "
        "made to this document.  Furthermore, Corvane Technology is not in a position to provide "
        "answers to questions regarding any changes to this document.  It is strongly recommended "
        "that you seek the advice of a lawyer for information about the validity and the "
        "consequences of the changes you have made to this document."};
    return paragraphs;
}

// The width is the Letter page's 8.5 inches less the left and right margins, each taken as an inch
// when zero or negative, and never under one inch. Margins of 1800 twips leave 12240 - 3600 = 8640
// twips, six inches, so 6 * kInch. The paper's real width plays no part.
double TextWidthForMargins(const Margins& m) {
    return std::max(kInch, (kViewPaperWidthTwips - (m.left > 0 ? m.left : kTwipsPerInch) -
                            (m.right > 0 ? m.right : kTwipsPerInch)) *
                               kInch / kTwipsPerInch);
}

std::vector<std::string> DisplayedLines(const RichTextDocument& text, const Margins& margins) {
    // The text is cloned so that design metrics and the new width never touch the view's document.
    std::unique_ptr<QTextDocument> doc(text.document().clone());
    doc->setUseDesignMetrics(true);
    layOut(*doc, TextWidthForMargins(margins));
    std::vector<std::string> out;
    const QString all = doc->toRawText();
    forEachLine(*doc,
                [&](const QTextBlock&, std::size_t, double, double, int position, int length) {
                    // position and length index the raw text, which keeps line separators as
                    // characters, so each line's text is cut straight from it.
                    QString line = all.mid(position, length);
                    // A line break inside the paragraph ends the line; it is not written.
                    if (line.endsWith(QChar::LineSeparator)) line.chop(1);
                    out.push_back(line.toStdString());
                });
    return out;
}

// Margins become pixels, the cloned text is laid out at the view's width rather than the paper's,
// one flag set is read per block and one PrintedLine is kept per line, and then the lines are
// broken into pages.
PrintLayout::PrintLayout(const RichTextDocument& text, const PrintRequest& request,
                         double paperWidth, double paperHeight)
    : doc_(text.document().clone()), request_(request), paperWidth_(paperWidth),
      paperHeight_(paperHeight) {
    const Margins& m = request.margins;
    left_ = pixels(m.left);
    top_ = pixels(m.top);
    bottomMargin_ = pixels(m.bottom);
    textWidth_ = TextWidthForMargins(m);
    // Example: paper 11 inches high with one-inch margins gives 9 * kInch. Margins that leave less
    // than an inch still give one inch.
    textHeight_ = std::max(kInch, paperHeight - top_ - bottomMargin_);
    doc_->setUseDesignMetrics(true);
    layOut(*doc_, textWidth_);

    // One entry per block in document order, so that a line's paragraph number indexes its flags.
    std::vector<PrintedParagraphFlags> flags;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        flags.push_back(
            {f.boolProperty(kPageBreakBeforeProperty), f.boolProperty(kKeepWithNextProperty),
             f.boolProperty(kRestartPageNumbersProperty), f.boolProperty(kLetterheadProperty)});
    }
    std::vector<int> lengths;
    forEachLine(*doc_, [&](const QTextBlock&, std::size_t paragraph, double top, double height, int,
                           int length) {
        lines_.push_back({paragraph, top, height});
        lengths.push_back(length);
    });
    // Empty paragraphs at the very end would only print a blank last page.
    while (lines_.size() > 1 && lengths[lines_.size() - 1] == 0)
        lines_.pop_back();
    PageBreakOptions options;
    options.textHeight = textHeight_;
    // followStyles is on only for text not changed in the editor; the letterhead space follows its
    // preference.
    options.followStyles = !request.fromEditor;
    options.leaveLetterheadSpace = request.additions.letterheadSpace;
    pages_ = BreakIntoPages(lines_, flags, options);
}

PrintLayout::~PrintLayout() = default;

void PrintLayout::drawPage(QPainter& painter, std::size_t i) const {
    // An index past the last page draws nothing.
    if (i >= pages_.size()) return;
    const PrintedPage& page = pages_[i];
    const QRectF textArea(left_, top_, textWidth_, textHeight_);
    // The DRAFT mark goes first so that the lines paint over it, and print preview never shows it.
    if (request_.additions.draft && !request_.preview) drawDraftMark(painter, textArea);
    // The page's first line starts its blankAtTop below the top margin.
    drawLines(painter, *doc_, lines_, page.firstLine, page.endLine, left_, top_ + page.blankAtTop,
              paperWidth_);

    // The footer band: below the text area, 40 % of the bottom margin deep.
    const QRectF footer(left_, textArea.bottom(), textWidth_, 0.4 * bottomMargin_);
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(layoutFont("Times New Roman", 10));
    // A page numbered 0 shows no number. Other pages show a number such as "- 3 -", centred at the
    // foot of the band. The initials line shares the band, right-aligned.
    if (page.number > 0)
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine,
                         QStringLiteral("- %1 -").arg(page.number));
    if (request_.additions.initials)
        painter.drawText(footer, Qt::AlignRight | Qt::AlignBottom | Qt::TextSingleLine,
                         QString::fromLatin1(kInitialsLine));
    painter.restore();
}

QPointF PaperCorner(const QPagedPaintDevice& device) {
    const int dpi = device.logicalDpiX();
    // Both rectangles are in device pixels at the device's resolution. Example: a paintable area
    // starting at (50, 50) on paper at (0, 0) gives (-50, -50), which moves the origin back to the
    // paper's corner. A PDF with zero margins gives (0, 0).
    const QRectF paper = device.pageLayout().fullRectPixels(dpi);
    const QRectF paintable = device.pageLayout().paintRectPixels(dpi);
    return paper.topLeft() - paintable.topLeft();
}

int PrintDocument(QPagedPaintDevice& device, const RichTextDocument& text,
                  const PrintRequest& request) {
    const QPageLayout pageLayout = device.pageLayout();
    const int dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    // A device reporting no resolution prints nothing and returns 0.
    if (dpiX <= 0 || dpiY <= 0) return 0;
    const QRectF paper = pageLayout.fullRectPixels(dpiX);
    // Paper size goes from device pixels to layout pixels: Letter at 300 dpi is 2550 pixels wide,
    // and 2550 * kInch / 300 = 8.5 * kInch.
    const double paperWidth = paper.width() * kInch / dpiX;
    const double paperHeight = paper.height() * kInch / dpiY;

    PrintLayout layout(text, request, paperWidth, paperHeight);
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    painter.setRenderHint(QPainter::Antialiasing);
    // The paper's corner at the origin, in the layout's pixels.
    painter.translate(PaperCorner(device));
    // From here the painter works in layout pixels: kInch of them span dpiX device pixels across
    // and dpiY down.
    painter.scale(dpiX / kInch, dpiY / kInch);

    int drawn = 0;
    // The device starts on its first page, so newPage is called only before the second and later
    // pages; drawn ends as the count of pages painted.
    const auto newPage = [&] {
        if (drawn++ > 0) device.newPage();
    };
    if (!request.preview) {
        // Only text changed in the editor gets the disclaimer cover page, and preview skips both
        // the cover and the signing pages.
        if (request.fromEditor) {
            newPage();
            drawCoverPage(painter, paperWidth);
        }
        if (request.additions.signingInstructions && !request.signingInstructions.empty()) {
            // The signing pages fill the paper less all four margins instead of the view's line
            // width, each dimension at least an inch.
            const double left = pixels(request.margins.left), top = pixels(request.margins.top);
            PlainPages signing(request.signingInstructions, kSigningInstructionsTopic,
                               std::max(kInch, paperWidth - left - pixels(request.margins.right)),
                               std::max(kInch, paperHeight - top - pixels(request.margins.bottom)));
            for (std::size_t i = 0; i < signing.pages().size(); ++i) {
                newPage();
                signing.draw(painter, i, left, top, paperWidth);
            }
        }
    }
    // The document's own pages always follow any cover and signing pages.
    for (std::size_t i = 0; i < layout.pages().size(); ++i) {
        newPage();
        layout.drawPage(painter, i);
    }
    painter.end();
    return drawn;
}

std::string PrintToPdf(const RichTextDocument& text, const PrintRequest& request,
                       const std::string& title) {
    // The PDF is written into memory, and the writer lives in the inner scope so that it is gone
    // before the buffer is read.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        // 300 dots per inch and zero margins make the paintable area the whole Letter page, so
        // PaperCorner is (0, 0).
        pdf.setResolution(300);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
        pdf.setTitle(QString::fromStdString(title));
        pdf.setCreator(QStringLiteral("Lawcrate"));
        // When nothing could be drawn, the result is empty instead of a PDF with no pages.
        if (PrintDocument(pdf, text, request) == 0) return {};
    }
    return buffer.data().toStdString();
}

} // namespace lawcrate
