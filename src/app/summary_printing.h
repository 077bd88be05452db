#pragma once
// The printed summary on a printer or a PDF: a header and the laid-out
// lines in a fixed-width font, placed in hundredths of an inch from the
// corner of the printable area.

#include <QFont>
#include <span>
#include <string>

#include "app/summary_print_layout.h"

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace lawcrate {

// The fonts on one device and what they measure there.
struct SummaryPrintSetup {
    QFont headerFont, bodyFont;
    double dotsPerUnitX = 1, dotsPerUnitY = 1; // device pixels in a hundredth of an inch
    int lineHeight = 1;                        // hundredths of an inch, with the leading
    int charWidth = 1;
    SummaryPageShape shape;
};

SummaryPrintSetup SetUpSummaryPrint(QPaintDevice& device);

// Draws one page with a painter on the device setup was made for.
void DrawSummaryPage(QPainter& painter, const SummaryPage& page, const SummaryPrintSetup& setup);

// Lays out the entries for the device and prints every page; the number of
// pages, or 0 when the device could not be painted on.
int PrintSummary(QPagedPaintDevice& device, std::span<const std::string> entries);

} // namespace lawcrate
