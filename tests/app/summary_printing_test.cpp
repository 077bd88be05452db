// The printed summary drawn: fonts, places on the page, and whole print jobs.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "app/summary_printing.h"
#include "app/summary_sheet.h"

namespace lawcrate {
namespace {

// A page of letter paper at 100 dots an inch: a dot is a hundredth of an inch.
QImage letterPage() {
    // 850 by 1100 dots is 8.5 by 11 inches, and 3937 dots a metre is 100 dots an inch, so painter
    // and font metrics measure in hundredths of an inch.
    QImage page(850, 1100, QImage::Format_RGB32);
    page.setDotsPerMeterX(3937);
    page.setDotsPerMeterY(3937);
    page.fill(Qt::white);
    return page;
}

// The leftmost inked column in rows [top, bottom); -1 when they are blank.
int leftmostInk(const QImage& page, int top, int bottom) {
    // Scans column by column from the left, each column over every row of the band; a pixel darker
    // than mid grey counts as ink.
    for (int x = 0; x < page.width(); ++x)
        for (int y = top; y < bottom; ++y)
            if (qGray(page.pixel(x, y)) < 128) return x;
    return -1;
}

TEST(SummaryPrinting, FixedWidthFontsWithAnItalicUnderlinedHeader) {
    QImage page = letterPage();
    const SummaryPrintSetup setup = SetUpSummaryPrint(page);
    EXPECT_TRUE(QFontInfo(setup.bodyFont).fixedPitch());
    EXPECT_FALSE(setup.bodyFont.italic() || setup.bodyFont.underline());
    EXPECT_TRUE(setup.headerFont.italic() && setup.headerFont.underline());
    // A cell of 0.14 inch; lines and characters measured in hundredths.
    EXPECT_NEAR(QFontMetricsF(setup.bodyFont, &page).height(), 14, 1);
    EXPECT_GE(setup.lineHeight, 14);
    EXPECT_LE(setup.lineHeight, 17);
    EXPECT_GE(setup.charWidth, 7);
    EXPECT_LE(setup.charWidth, 9);
    // Width is the characters that fit across the page less 1.5 inches. Budget is the page height
    // less 1.5 inches, divided by two line heights, minus five.
    EXPECT_EQ(setup.shape.width, (850 - 150) / setup.charWidth);
    EXPECT_EQ(setup.shape.budget, (1100 - 150) / (2 * setup.lineHeight) - 5);
}

TEST(SummaryPrinting, TheHeaderAndTheLinesStandAtTheirMargins) {
    QImage page = letterPage();
    const SummaryPrintSetup setup = SetUpSummaryPrint(page);
    SummaryPage content;
    content.lines = {{2, "Application:  Lawcrate"}, {4, "Author:  Ann"}};
    {
        QPainter painter(&page);
        DrawSummaryPage(painter, content, setup);
    }
    // Row r is drawn in the band starting 100 + r·h hundredths down, one inch below the top. The
    // checks below find each line in its band and nothing in between.
    const int h = setup.lineHeight;
    EXPECT_NEAR(leftmostInk(page, 50, 70), 350, 3) << "the header half an inch down";
    EXPECT_EQ(leftmostInk(page, 0, 48), -1) << "nothing above the header";
    EXPECT_EQ(leftmostInk(page, 70, 100 + 2 * h), -1) << "a blank line before the first entry";
    EXPECT_NEAR(leftmostInk(page, 100 + 2 * h, 100 + 3 * h), 75, 3);
    EXPECT_NEAR(leftmostInk(page, 100 + 4 * h, 100 + 5 * h), 75, 3);
    EXPECT_EQ(leftmostInk(page, 100 + 5 * h, page.height()), -1);
}

TEST(SummaryPrinting, APrintJobHasAPageForEveryPageOfTheLayout) {
    SummarySheet sheet;
    for (int i = 0; i < 1000; ++i)
        sheet.summary.comments += "comment" + std::to_string(i) + " ";
    const auto entries = SummaryPrintList(sheet);

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(300);
    // The expected count comes from a layout made with the writer's own setup shape, so it matches
    // the job at 300 dots an inch.
    const std::size_t expected = LayOutSummary(entries, SetUpSummaryPrint(writer).shape).size();
    ASSERT_GE(expected, 2u);
    EXPECT_EQ(PrintSummary(writer, entries), static_cast<int>(expected));
    pdf.close();
    // Each page object in the PDF carries "/Type /Page" followed by a line break; that break keeps
    // the "/Type /Pages" tree node from being counted.
    EXPECT_EQ(pdf.data().count("/Type /Page\n"), static_cast<qsizetype>(expected));
}

} // namespace
} // namespace lawcrate
