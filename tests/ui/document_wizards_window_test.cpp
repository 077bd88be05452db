// The Will Selector and the Business Selector as a user meets them: answers
// clicked page by page, the will suggested and how the wizard ends, the
// messages about missing wills, and the business forms' scores.

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "modal_windows.h"
#include "ui/business_selector_wizard.h"
#include "ui/will_selector_wizard.h"

namespace lawcrate {
namespace {

using testing::whenModal;

// The seven wills out of number order and in mixed case, with a file that
// is none of them in between.
const std::vector<WillChoice> kAllWills = {
    {"Will with Trust for Minors", "mtrust.csi"}, {"Simple Will", "S_WILL.CSI"},
    {"Will for a Spouse", "SPOUSE.CSI"},          {"Codicil", "CODICIL.CSI"},
    {"Will for Adult Children", "Adults.Csi"},    {"Single Person's Will", "SINGEL.CSI"},
    {"Remarried, Minor Children", "MMINOR.CSI"},  {"Remarried, Adult Children", "MADULT.CSI"}};

// An ASSERT in a void helper returns from this helper only. The failure is recorded and the
// calling test carries on. A hidden button is refused, so no click reaches a button the user could
// not see.
void click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

void next(QWizard& wizard) {
    // Next is pressed through the real button, so it must be shown on the current page.
    click(wizard.button(QWizard::NextButton));
}

// children and minors pick the radio pairs on the second page. suggested is both the SCOPED_TRACE
// label and the single list entry the case expects.
struct FamilyCase {
    MaritalStatus status;
    bool children;
    bool minors;
    const char* suggested; // the will's name, empty when it is missing
};

// Answers the first two pages as the case says and goes to the suggestion.
void answer(WillSelectorWizard& wizard, const FamilyCase& c) {
    // The marital status is the only answer on the first page.
    click(wizard.maritalButton(c.status));
    next(wizard);
    // The minors question first: it cannot be answered once "No" children disables it.
    click(c.minors ? wizard.minorsYes() : wizard.minorsNo());
    click(c.children ? wizard.childrenYes() : wizard.childrenNo());
    next(wizard);
    // Two Next clicks must land on the suggestion page. If they do not, the helper stops and the
    // caller's checks that follow report the rest.
    ASSERT_EQ(wizard.currentId(), WillSelectorWizard::SuggestionPage);
}

// Collects the list's texts in row order, so a whole list compares in one EXPECT.
std::vector<std::string> lines(const QListWidget* list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i)
        texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

// Gives the position in the list passed in, which is what selection().variant is expected to hold.
// The name must match exactly; no match gives nullopt.
std::optional<std::size_t> indexOf(const std::vector<WillChoice>& wills, const char* name) {
    for (std::size_t i = 0; i < wills.size(); ++i)
        if (wills[i].name == name) return i;
    return std::nullopt;
}

TEST(WillSelectorWizard, SuggestsTheWillForTheFamilyAndFinishGivesIt) {
    const FamilyCase cases[] = {
        {MaritalStatus::Married, true, true, "Will with Trust for Minors"},
        {MaritalStatus::Remarried, true, true, "Remarried, Minor Children"},
        {MaritalStatus::Remarried, true, false, "Remarried, Adult Children"},
        // The minors answer left on Yes is ignored without children.
        {MaritalStatus::Widowed, false, true, "Single Person's Will"},
        {MaritalStatus::Married, false, false, "Will for a Spouse"},
        {MaritalStatus::Divorced, true, false, "Will for Adult Children"},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.suggested);
        // A fresh wizard for each case, so no answer carries over from the one before.
        WillSelectorWizard wizard(kAllWills);
        wizard.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Will Wizard"));
        EXPECT_EQ(wizard.currentPage()->title(), QStringLiteral("Will Selector"));
        EXPECT_TRUE(wizard.maritalButton(MaritalStatus::Married)->isChecked());
        answer(wizard, c);
        EXPECT_EQ(lines(wizard.suggestion()), std::vector<std::string>{c.suggested});
        // The single suggestion is already selected, so Finish gives it with no click on the list.
        ASSERT_EQ(wizard.suggestion()->selectedItems().size(), 1);
        click(wizard.button(QWizard::FinishButton));
        EXPECT_EQ(wizard.result(), QDialog::Accepted);
        // The expected variant is the position in kAllWills; "Will for a Spouse", for example, is
        // index 2. openNow stays false because Finish alone does not ask to open the will.
        EXPECT_EQ(wizard.selection().variant, indexOf(kAllWills, c.suggested));
        EXPECT_FALSE(wizard.selection().openNow);
    }
}

// Both second-page questions start on Yes. Children No disables both minors buttons and reports
// None. Children Yes enables them again and reports Minor, since minors was left on Yes.
TEST(WillSelectorWizard, NoChildrenDisablesTheMinorsQuestionAndYesEnablesIt) {
    WillSelectorWizard wizard(kAllWills);
    wizard.show();
    next(wizard);
    EXPECT_TRUE(wizard.childrenYes()->isChecked());
    EXPECT_TRUE(wizard.minorsYes()->isChecked());
    click(wizard.childrenNo());
    EXPECT_FALSE(wizard.minorsYes()->isEnabled());
    EXPECT_FALSE(wizard.minorsNo()->isEnabled());
    EXPECT_EQ(wizard.children(), Children::None);
    click(wizard.childrenYes());
    EXPECT_TRUE(wizard.minorsNo()->isEnabled());
    EXPECT_EQ(wizard.children(), Children::Minor);
}

// The married-with-minors answers are given, then Back twice to the first page and Remarried
// picked. Two Next clicks pass the kept second-page answers, and the list must hold only the new
// will, not both.
TEST(WillSelectorWizard, ComingBackToTheSuggestionReplacesIt) {
    WillSelectorWizard wizard(kAllWills);
    wizard.show();
    answer(wizard, {MaritalStatus::Married, true, true, ""});
    click(wizard.button(QWizard::BackButton));
    click(wizard.button(QWizard::BackButton));
    click(wizard.maritalButton(MaritalStatus::Remarried));
    next(wizard);
    next(wizard);
    EXPECT_EQ(lines(wizard.suggestion()), std::vector<std::string>{"Remarried, Minor Children"});
}

// How the wizard ends, driven through RunWillSelector as the New Document
// list runs it.
TEST(WillSelectorWizard, HowItEndsDecidesTheVariantAndWhetherToOpenIt) {
    // Only DoubleClick sets openNow. FinishWithNothingSelected still yields the trust will, so
    // Finish gives the suggestion even when the selection was cleared.
    enum class End { DoubleClick, Finish, FinishWithNothingSelected, Cancel };
    const std::optional<std::size_t> trust = indexOf(kAllWills, "Will with Trust for Minors");
    const struct {
        End end;
        std::optional<std::size_t> variant;
        bool openNow;
    } cases[] = {{End::DoubleClick, trust, true},
                 {End::Finish, trust, false},
                 {End::FinishWithNothingSelected, trust, false},
                 {End::Cancel, std::nullopt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.end));
        bool driven = false;
        // The handler drives the wizard that RunWillSelector opens modally. It is armed here
        // because the call does not return until that wizard closes.
        whenModal<WillSelectorWizard>([&](WillSelectorWizard* wizard) {
            answer(*wizard, {MaritalStatus::Married, true, true, ""});
            QListWidget* list = wizard->suggestion();
            switch (c.end) {
            case End::DoubleClick: {
                // A single click at the centre of the first row selects it, then a double click at
                // the same point ends the wizard.
                const QPoint at = list->visualItemRect(list->item(0)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                break;
            }
            case End::FinishWithNothingSelected:
                list->clearSelection();
                // With the selection cleared, this case ends with the same Finish click as the
                // plain Finish case.
                [[fallthrough]];
            case End::Finish:
                click(wizard->button(QWizard::FinishButton));
                break;
            case End::Cancel:
                click(wizard->button(QWizard::CancelButton));
                break;
            }
            // Set once the switch has run, so the test can tell the handler was reached at all.
            driven = true;
            // A wizard the case failed to end would hold the test.
            if (wizard->isVisible()) wizard->reject();
        });
        const WillSelection selection = RunWillSelector(nullptr, kAllWills);
        EXPECT_TRUE(driven);
        EXPECT_EQ(selection.variant, c.variant);
        EXPECT_EQ(selection.openNow, c.openNow);
    }
}

// With an empty list only the message appears, and accepting it must leave no variant and no open
// request.
TEST(WillSelectorWizard, WithoutWillsSaysSoAndSelectsNothing) {
    std::string told;
    whenModal<QMessageBox>([&told](QMessageBox* box) {
        told = box->text().toStdString();
        box->accept();
    });
    const WillSelection selection = RunWillSelector(nullptr, {});
    EXPECT_EQ(told, "No Wills!");
    EXPECT_FALSE(selection.variant);
    EXPECT_FALSE(selection.openNow);
}

// Seven variants, but one is no will and the trust will is missing: the
// message, then a wizard whose suggestion is missing gives nothing on Finish.
TEST(WillSelectorWizard, WithSomeWillsMissingSaysSoAndGoesOn) {
    // Dropping the trust will leaves seven of the eight entries. The married-with-minors answers
    // then point at the will that is missing.
    std::vector<WillChoice> wills;
    for (const WillChoice& w : kAllWills)
        if (w.fileName != "mtrust.csi") wills.push_back(w);
    ASSERT_EQ(wills.size(), 7u);
    std::string told;
    whenModal<QMessageBox>([&told](QMessageBox* box) {
        told = box->text().toStdString();
        box->accept();
    });
    // Starts at -1 so that a handler that never ran is not mistaken for an empty list of 0.
    int suggestions = -1;
    whenModal<WillSelectorWizard>([&suggestions](WillSelectorWizard* wizard) {
        answer(*wizard, {MaritalStatus::Married, true, true, ""});
        suggestions = wizard->suggestion()->count();
        click(wizard->button(QWizard::FinishButton));
        if (wizard->isVisible()) wizard->reject();
    });
    // The message comes first and the wizard after, each met by the handler armed for its type.
    const WillSelection selection = RunWillSelector(nullptr, wills);
    EXPECT_EQ(told, "Not all Wills.");
    EXPECT_EQ(suggestions, 0);
    EXPECT_FALSE(selection.variant);
}

// Each radio index counts from 0 on its page. scores is the expected text of the scores page, line
// for line.
struct BusinessCase {
    int owners, profits, liability; // the choices clicked, first choice 0
    bool allFactors;
    const char* scores;
};

// The first Next leaves the opening page. Then one choice is clicked on each of the owners,
// profits and liability pages. Each factor box is clicked once only when allFactors is set. The
// last two Next clicks reach the scores page.
std::string businessScores(BusinessSelectorWizard& wizard, const BusinessCase& c) {
    using W = BusinessSelectorWizard;
    next(wizard);
    click(wizard.choiceButton(W::OwnersPage, c.owners));
    next(wizard);
    click(wizard.choiceButton(W::ProfitsPage, c.profits));
    next(wizard);
    click(wizard.choiceButton(W::LiabilityPage, c.liability));
    next(wizard);
    if (c.allFactors)
        for (auto f : {W::Factor::Transfer, W::Factor::FringeBenefits, W::Factor::Continuity,
                       W::Factor::MultipleStates, W::Factor::PublicShares, W::Factor::FiscalYear})
            click(wizard.factorBox(f));
    next(wizard);
    next(wizard);
    EXPECT_EQ(wizard.currentId(), W::ScoresPage);
    return wizard.scoreText()->toPlainText().toStdString();
}

TEST(BusinessSelectorWizard, TheAnswersClickedGiveTheScores) {
    const BusinessCase cases[] = {
        // One owner, profits distributed, virtually no liability, no factors.
        {0, 1, 0, false,
         "Sole Proprietorship\t\t4\nGeneral Partnership\t\t0\nLimited Partnership\t\t0\n"
         "\"C\" Corporation\t\t\t0\n\"S\" Corporation\t\t\t2\nLimited Liability Company\t\t2"},
        // "2 - 75" owners, profits retained, liability risk, every factor.
        {1, 0, 1, true,
         "Sole Proprietorship\t\t0\nGeneral Partnership\t\t0\nLimited Partnership\t\t1\n"
         "\"C\" Corporation\t\t\t13\n\"S\" Corporation\t\t\t9\nLimited Liability Company\t\t5"},
    };
    for (const BusinessCase& c : cases) {
        // A new wizard for each case, so choices from the first case cannot reach the second.
        BusinessSelectorWizard wizard;
        wizard.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Business Wizard"));
        EXPECT_EQ(wizard.currentPage()->title(), QStringLiteral("Business Selector"));
        EXPECT_EQ(businessScores(wizard, c), c.scores);
    }
}

// Six Next clicks with every choice left as it is, as businessScores makes with its own choices.
// Moving liability to choice 1 then shifts the scores: Sole Proprietorship 2 to 0, "C" 2 to 6, "S"
// 0 to 4, LLC 0 to 4.
TEST(BusinessSelectorWizard, TheScoresFollowAChangedAnswerAndLineUp) {
    BusinessSelectorWizard wizard;
    wizard.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
    // Every radio left on its first choice.
    for (int i = 0; i < 5; ++i)
        next(wizard);
    next(wizard);
    EXPECT_EQ(wizard.scoreText()->toPlainText().toStdString(),
              std::string("Sole Proprietorship\t\t2\nGeneral Partnership\t\t0\nLimited "
                          "Partnership\t\t0\n\"C\" Corporation\t\t\t2\n\"S\" "
                          "Corporation\t\t\t0\nLimited Liability Company\t\t0"));
    // Three Back clicks from the scores page land on LiabilityPage, and three Next clicks return
    // to the scores.
    for (int i = 0; i < 3; ++i)
        click(wizard.button(QWizard::BackButton));
    ASSERT_EQ(wizard.currentId(), BusinessSelectorWizard::LiabilityPage);
    click(wizard.choiceButton(BusinessSelectorWizard::LiabilityPage, 1));
    for (int i = 0; i < 3; ++i)
        next(wizard);
    QPlainTextEdit* scores = wizard.scoreText();
    EXPECT_EQ(scores->toPlainText().toStdString(),
              std::string("Sole Proprietorship\t\t0\nGeneral Partnership\t\t0\nLimited "
                          "Partnership\t\t0\n\"C\" Corporation\t\t\t6\n\"S\" "
                          "Corporation\t\t\t4\nLimited Liability Company\t\t4"));

    // Every score starts at the same column, well clear of the longest name.
    std::optional<int> column;
    // For each line the cursor is set just after its last tab, where the number begins.
    // cursorRect's x gives that column in pixels, and each line must match the first line's x.
    for (QTextBlock b = scores->document()->begin(); b.isValid(); b = b.next()) {
        QTextCursor cursor(b);
        cursor.setPosition(b.position() + static_cast<int>(b.text().lastIndexOf('\t')) + 1);
        const int x = scores->cursorRect(cursor).x();
        if (!column) column = x;
        EXPECT_EQ(x, *column) << b.text().toStdString();
    }
    // The common column must lie right of the pixel width of the longest business name in the
    // score box's font.
    const int longestName =
        scores->fontMetrics().horizontalAdvance(QStringLiteral("Limited Liability Company"));
    EXPECT_GT(*column, longestName);
}

} // namespace
} // namespace lawcrate
