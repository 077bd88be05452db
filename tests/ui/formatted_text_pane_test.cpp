// The formatted text pane as a reader uses it: a folded section opens with a
// click on its triangle and shuts with another, a legal term is a link, and
// the "Will Selector..." button stands where the text puts it.

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/formatted_text_pane.h"

namespace lawcrate {
namespace {

TEST(FormattedTextPane, SectionsOpenAndShutAndLinksAndTheButtonAnswer) {
    FormattedTextPane pane;
    pane.resize(420, 320);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    pane.setMarkup("@F{Arial}@S{11}A will names an @Bexecutor@b and a [L]guardian[/L].\r\n"
                   "@ZWhich will is right for me?@z\r\n"
                   "@MMarried people with children choose among several wills.\r\n"
                   "Ask the Will Selector: @W@w@m\r\n"
                   "@ZSigning@z\r\n");
    const FormattedLayout& folded = pane.shownLayout();
    ASSERT_EQ(folded.headings, 2);
    const std::size_t foldedLines = folded.lines.size();
    EXPECT_FALSE(pane.willSelectorButton()->isVisible()) << "the button is in a folded section";

    QSignalSpy links(&pane, &FormattedTextPane::linkActivated);
    const QRect link = pane.linkRect("guardian");
    ASSERT_FALSE(link.isEmpty());
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, link.center());
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.at(0).at(0).toString(), QStringLiteral("guardian"));

    // The first heading opens: its two lines show, with the button.
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pane.toggleRect(0).center());
    EXPECT_EQ(pane.shownLayout().lines.size(), foldedLines + 2);
    ASSERT_TRUE(pane.willSelectorButton()->isVisible());
    QSignalSpy selector(&pane, &FormattedTextPane::willSelectorRequested);
    QTest::mouseClick(pane.willSelectorButton(), Qt::LeftButton);
    EXPECT_EQ(selector.count(), 1);

    // A heading without a body moves nothing; the first shuts again.
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pane.toggleRect(1).center());
    EXPECT_EQ(pane.shownLayout().lines.size(), foldedLines + 2);
    QTest::mouseClick(pane.viewport(), Qt::LeftButton, {}, pane.toggleRect(0).center());
    EXPECT_EQ(pane.shownLayout().lines.size(), foldedLines);
    EXPECT_FALSE(pane.willSelectorButton()->isVisible());
}

TEST(FormattedTextPane, DamagedMarkupShowsWhatItCan) {
    FormattedTextPane pane;
    pane.resize(200, 100);
    pane.show();
    for (const char* markup : {"@F{unclosed", "@S{999999}huge", "[L", "@Z@M@W", "\r\n\n\r",
                               "averyveryverylongwordthatrunsoutofthepaneswidthentirely"}) {
        pane.setMarkup(markup);
        pane.viewport()->repaint();
        EXPECT_GE(pane.shownLayout().height, 0) << markup;
    }
    pane.setMarkup("@S{999999}huge");
    ASSERT_FALSE(pane.shownLayout().segments.empty());
    EXPECT_EQ(pane.shownLayout().segments.front().style.points, kMarkupLargestPoints);
}

} // namespace
} // namespace lawcrate
