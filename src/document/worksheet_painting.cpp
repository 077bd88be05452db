/*
 * Draws the worksheet on a paged Qt device. The device's resolution fixes the two fonts and the
 * size of their character cells, and those cells fix the page size in characters. The worksheet is
 * then built and laid out for that size, and each printed page's pieces are drawn cell by cell,
 * with the footer on the page's last row. PrintWorksheet wraps the drawing in a painter's begin
 * and end. WorksheetPdf runs it on a PDF writer that writes into an in-memory buffer.
 * MeasureWorksheetPage comes first, because WorksheetPageSizeOf divides the device's width and
 * height by the cells it measured.
 */
#include "document/worksheet_painting.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "document/worksheet_pages.h"
#include "document/worksheet_text.h"
#include "platform/encoding.h"
#include "template/template_file.h"

namespace lawcrate {

namespace {

constexpr int kMarginCells = 8;
constexpr int kPdfDotsPerInch = 300;

// A font of so many points on a device of dpi dots per inch, in its pixels.
int pointsToPixels(int points, int dpi) {
    // Rounds to the nearest pixel: 72 points make an inch, and adding 36 (half of 72) before the
    // integer division rounds rather than truncates. For example, 9 points at 300 dpi gives (2700
    // + 36) / 72 = 38 pixels. The result is never below 1.
    return std::max(1, (points * dpi + 36) / 72);
}

QFont monospacedFont(int pixels) {
    // Liberation Mono has the metrics of the typewriter face the worksheet
    // was laid out in.
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setWeight(QFont::Normal);
    font.setPixelSize(pixels);
    return font;
}

// Counts only whole cells, so a partial cell at the device's edge is dropped.
int cellsIn(int pixels, qreal cellWidth) {
    return static_cast<int>(std::floor(pixels / cellWidth));
}

QString shown(const std::string& cp1252) {
    return QString::fromStdString(cp1252ToUtf8(cp1252));
}

// Moves x from left to right by whole cells, one per character, circle or box, so answer places
// stay in the text's columns. y is the row's top; text is drawn on its baseline, one ascent below.
void drawLine(QPainter& painter, const std::vector<WorksheetPiece>& pieces, qreal x, qreal y,
              const WorksheetPageMetrics& m) {
    const qreal cell = m.cellWidth;
    for (const WorksheetPiece& piece : pieces) {
        switch (piece.kind) {
        case WorksheetPiece::Kind::Text:
            if (!piece.text.empty()) painter.drawText(QPointF(x, y + m.ascent), shown(piece.text));
            // Windows-1252 has one byte per character, so the byte count is the number of cells
            // the text takes.
            x += cell * static_cast<qreal>(piece.text.size());
            break;
        case WorksheetPiece::Kind::Circle:
            painter.drawEllipse(QRectF(x, y, cell, cell));
            x += cell;
            break;
        case WorksheetPiece::Kind::Box:
            painter.drawRect(QRectF(x, y, cell, cell));
            x += cell;
            break;
        }
    }
}

} // namespace

WorksheetPageMetrics MeasureWorksheetPage(const QPagedPaintDevice& device) {
    const int dpi = std::max(1, device.logicalDpiY());
    WorksheetPageMetrics m;
    m.font = monospacedFont(pointsToPixels(9, dpi));
    m.footerFont = monospacedFont(pointsToPixels(7, dpi) + 2);
    const QFontMetricsF text(m.font, &device);
    // Clamped to at least 1 so the divisions in WorksheetPageSizeOf always have a nonzero divisor.
    m.cellWidth = std::max<qreal>(1, text.averageCharWidth());
    m.rowHeight = std::max<qreal>(1, text.lineSpacing());
    m.ascent = text.ascent();
    const QFontMetricsF footer(m.footerFont, &device);
    m.footerCellWidth = std::max<qreal>(1, footer.averageCharWidth());
    m.footerAscent = footer.ascent();
    return m;
}

WorksheetPageSize WorksheetPageSizeOf(const QPagedPaintDevice& device,
                                      const WorksheetPageMetrics& metrics) {
    WorksheetPageSize size;
    // For example, a device 2400 pixels wide with 22.5-pixel cells holds floor(106.67) = 106
    // cells, which leaves a line width of 98.
    size.lineWidth = cellsIn(device.width(), metrics.cellWidth) - kMarginCells;
    size.rows = static_cast<int>(std::floor(device.height() / metrics.rowHeight));
    size.footerWidth = cellsIn(device.width(), metrics.footerCellWidth) - kMarginCells;
    return size;
}

void DrawWorksheet(const Template& t, QPagedPaintDevice& device, QPainter& painter) {
    const WorksheetPageMetrics m = MeasureWorksheetPage(device);
    const WorksheetPageSize size = WorksheetPageSizeOf(device, m);
    const Worksheet worksheet = BuildWorksheet(t, size.lineWidth);
    QPen pen(Qt::black);
    pen.setWidthF(std::max<qreal>(1, device.logicalDpiX() / 150.0));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Integer division gives 4 cells, so half of the margin is on the left and the rest is left
    // over on the right.
    const qreal left = kMarginCells / 2 * m.cellWidth;
    for (const WorksheetPrintedPage& page : LayOutWorksheetPages(worksheet, size)) {
        // The device already holds an open first page, so a new page is started only before each
        // later one.
        if (page.number > 1) device.newPage();
        painter.setFont(m.font);
        // The first line's top sits three row heights down, matching the layout's two empty rows
        // above the lines.
        int row = 3;
        for (const std::vector<WorksheetPiece>& line : page.lines)
            drawLine(painter, line, left, row++ * m.rowHeight, m);
        painter.setFont(m.footerFont);
        // The footer's baseline is one footer ascent below the top of row rows - 1, the last full
        // row counted in WorksheetPageSizeOf.
        painter.drawText(QPointF(left, (size.rows - 1) * m.rowHeight + m.footerAscent),
                         shown(page.footer));
    }
}

bool PrintWorksheet(const Template& t, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    DrawWorksheet(t, device, painter);
    // Returns end()'s own result, so a device that fails while finishing its output still reports
    // false.
    return painter.end();
}

QByteArray WorksheetPdf(const Template& t) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDotsPerInch);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        // About what a printer cannot reach at its edges.
        writer.setPageMargins(QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch);
        writer.setTitle(shown(t.info().title));
        writer.setCreator(QStringLiteral("Lawcrate"));
        // An empty array tells the caller the painting could not start or could not finish.
        if (!PrintWorksheet(t, writer)) return {};
    }
    return bytes;
}

} // namespace lawcrate
