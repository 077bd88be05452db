#pragma once
// The worksheet drawn on a printer or a PDF writer: plain monospaced text in
// rows, circles and boxes of one character cell, a footer in a smaller font.

#include <QByteArray>
#include <QFont>

class QPagedPaintDevice;
class QPainter;

namespace lawcrate {

class Template;
struct WorksheetPageSize;

// The fonts and the cells they make on one device, in its pixels.
struct WorksheetPageMetrics {
    QFont font;       // 9 points
    QFont footerFont; // 7 points
    qreal cellWidth = 1;
    qreal rowHeight = 1;
    qreal ascent = 0;
    qreal footerCellWidth = 1;
    qreal footerAscent = 0;
};

WorksheetPageMetrics MeasureWorksheetPage(const QPagedPaintDevice& device);

// The page in characters: the line width leaves eight cells of margin.
WorksheetPageSize WorksheetPageSizeOf(const QPagedPaintDevice& device,
                                      const WorksheetPageMetrics& metrics);

// Builds the worksheet for the device's page and draws every page, starting
// a new one on the device between them. painter is active on device.
void DrawWorksheet(const Template& t, QPagedPaintDevice& device, QPainter& painter);

// Opens a painter on the device (a printer, a PDF writer) and draws the
// worksheet. False when the device cannot be painted on.
bool PrintWorksheet(const Template& t, QPagedPaintDevice& device);

// The worksheet as a PDF document of Letter pages, titled with the
// document's title.
QByteArray WorksheetPdf(const Template& t);

} // namespace lawcrate
