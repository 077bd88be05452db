// The state selector as a user meets it: a state's text, OK disabled where
// the state has no such document, the message for a version not installed,
// and the state's version given on OK or a double click.

#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "modal_windows.h"
#include "ui/formatted_text_pane.h"
#include "ui/state_selector_dialog.h"

namespace lawcrate {
namespace {

using testing::whenModal;

QString shownText(StateSelectorDialog& dialog) {
    // The segments' words, whatever the lines they stand in.
    QString text;
    for (const FormattedSegment& s : dialog.description()->shownLayout().segments)
        text += QString::fromStdString(s.text) + QLatin1Char(' ');
    return text.simplified();
}

void choose(StateSelectorDialog& dialog, const char* state) {
    const auto found = dialog.stateList()->findItems(QString::fromLatin1(state), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    dialog.stateList()->setCurrentItem(found.front());
    dialog.stateList()->scrollToItem(found.front());
}

TEST(StateSelectorDialog, TheChosenStateGivesItsVersionOrSaysWhyNot) {
    StateSelectorDialog dialog(HealthDocument::LivingWill, {"Texas", "Ohio"});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Living Will Selector"));
    EXPECT_EQ(dialog.stateList()->count(), 51);

    choose(dialog, "Delaware");
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_TRUE(shownText(dialog).startsWith("For this state, an Advance Health Care Directive"));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "no such document: the selector stays";

    choose(dialog, "Alaska");
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    bool told = false;
    whenModal<QMessageBox>([&told](QMessageBox* box) {
        told = box->windowTitle() == QStringLiteral("Health Care Documents Not Installed");
        box->accept();
    });
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_TRUE(told);
    EXPECT_TRUE(dialog.isVisible());

    choose(dialog, "Ohio");
    EXPECT_TRUE(shownText(dialog).startsWith("The Living Will contains specific language"));
    const QRect ohio = dialog.stateList()->visualItemRect(dialog.stateList()->currentItem());
    // A double click is a click and then a second one.
    QTest::mouseClick(dialog.stateList()->viewport(), Qt::LeftButton, {}, ohio.center());
    QTest::mouseDClick(dialog.stateList()->viewport(), Qt::LeftButton, {}, ohio.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenVersion(), 1u);
}

TEST(StateSelectorDialog, WithoutVersionsOkIsDisabledAndCancelGivesNothing) {
    StateSelectorDialog dialog(HealthDocument::OrganDonation, {});
    dialog.show();
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    dialog.reject();
    EXPECT_FALSE(dialog.chosenVersion());
}

} // namespace
} // namespace lawcrate
