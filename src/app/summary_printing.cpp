/*
 * Renders laid-out summary pages on a Qt paint device. SetUpSummaryPrint measures a fixed-width
 * font on the device and turns the device's size into a page shape. PrintSummary lays out the
 * entries with that shape and draws each page with DrawSummaryPage, starting a new device page
 * before every page after the first. Positions stay in hundredths of an inch and are scaled to
 * device pixels only when drawn.
 */
#include "app/summary_printing.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/encoding.h"

namespace lawcrate {

namespace {

// Places and sizes in hundredths of an inch.
constexpr int kFontCellHeight = 14;
constexpr int kHeaderLeft = 350;
constexpr int kHeaderTop = 50;
constexpr int kBodyLeft = 75;
constexpr int kBodyTop = 100;

// A fixed-width font whose cell (ascent and descent) is the given height on
// the device: font sizes name the em, which is smaller than the cell.
QFont fixedWidthFont(QPaintDevice& device, double cellPixels) {
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // The first size is measured and then scaled by cell/measured. Example: a 14-hundredth cell at
    // 600 dpi is 84 pixels; if size 84 measures 96 high, the size becomes round(84*84/96) = 74.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(cellPixels))));
    const double measured = QFontMetricsF(font, &device).height();
    if (measured > 0)
        font.setPixelSize(
            std::max(1, static_cast<int>(std::lround(cellPixels * cellPixels / measured))));
    return font;
}

} // namespace

SummaryPrintSetup SetUpSummaryPrint(QPaintDevice& device) {
    SummaryPrintSetup setup;
    // Logical dots per inch divided by 100 gives pixels per hundredth of an inch. A DPI below 1 is
    // taken as 1, so the later divisions by these factors stay finite.
    setup.dotsPerUnitX = std::max(device.logicalDpiX(), 1) / 100.0;
    setup.dotsPerUnitY = std::max(device.logicalDpiY(), 1) / 100.0;
    setup.bodyFont = fixedWidthFont(device, kFontCellHeight * setup.dotsPerUnitY);
    setup.headerFont = setup.bodyFont;
    setup.headerFont.setItalic(true);
    setup.headerFont.setUnderline(true);

    const QFontMetricsF metrics(setup.bodyFont, &device);
    // The line pitch includes the leading. Both metrics are rounded to whole hundredths with a
    // floor of 1, the units SummaryPageShapeFor works in.
    setup.lineHeight = std::max(
        1,
        static_cast<int>(std::lround((metrics.height() + metrics.leading()) / setup.dotsPerUnitY)));
    setup.charWidth =
        std::max(1, static_cast<int>(std::lround(metrics.averageCharWidth() / setup.dotsPerUnitX)));
    setup.shape = SummaryPageShapeFor(static_cast<int>(device.width() / setup.dotsPerUnitX),
                                      static_cast<int>(device.height() / setup.dotsPerUnitY),
                                      setup.lineHeight, setup.charWidth);
    return setup;
}

void DrawSummaryPage(QPainter& painter, const SummaryPage& page, const SummaryPrintSetup& setup) {
    // Saving and restoring keeps the pen and font changes inside this page.
    painter.save();
    painter.setPen(Qt::black);
    // Text is placed by the top of its cell.
    const auto drawAt = [&](const QFont& font, int left, int top, const QString& text) {
        painter.setFont(font);
        const double ascent = QFontMetricsF(font, painter.device()).ascent();
        // drawText places text by its baseline, so adding the ascent puts the top of the cell at
        // the given position.
        painter.drawText(QPointF(left * setup.dotsPerUnitX, top * setup.dotsPerUnitY + ascent),
                         text);
    };
    drawAt(setup.headerFont, kHeaderLeft, kHeaderTop, QStringLiteral("Summary Information"));
    for (const SummaryLine& line : page.lines)
        drawAt(setup.bodyFont, kBodyLeft, kBodyTop + line.row * setup.lineHeight,
               QString::fromStdString(cp1252ToUtf8(line.text)));
    painter.restore();
}

int PrintSummary(QPagedPaintDevice& device, std::span<const std::string> entries) {
    const SummaryPrintSetup setup = SetUpSummaryPrint(device);
    // Layout uses only the measured setup, so it is done before the painter begins.
    const std::vector<SummaryPage> pages = LayOutSummary(entries, setup.shape);
    QPainter painter;
    if (!painter.begin(&device)) return 0;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // If the device refuses a new page, the number of pages already drawn is returned.
        if (i > 0 && !device.newPage()) return static_cast<int>(i);
        DrawSummaryPage(painter, pages[i], setup);
    }
    painter.end();
    // With no entries there are no pages, and 0 is returned, just as when begin fails.
    return static_cast<int>(pages.size());
}

} // namespace lawcrate
