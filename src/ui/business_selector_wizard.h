#pragma once
// The Business Selector: five questions about a planned business on their
// own pages, then a score for each of six business forms, recomputed each
// time the last page shows. The scores are the application layer's
// (app/document_wizards).

#include <QWizard>
#include <array>
#include <vector>

#include "app/document_wizards.h"

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;

namespace lawcrate {

class BusinessSelectorWizard : public QWizard {
    Q_OBJECT
  public:
    enum Page {
        IntroPage,
        OwnersPage,
        ProfitsPage,
        LiabilityPage,
        FactorsPage,
        ScoringPage,
        ScoresPage
    };
    enum class Factor {
        Transfer,
        FringeBenefits,
        Continuity,
        MultipleStates,
        PublicShares,
        FiscalYear
    };

    explicit BusinessSelectorWizard(QWidget* parent = nullptr);

    BusinessAnswers answers() const;

    // The choices of the owners, profits and liability pages, in the order shown.
    QRadioButton* choiceButton(Page page, int choice) const;
    QCheckBox* factorBox(Factor factor) const;
    QPlainTextEdit* scoreText() const { return scores_; }

  protected:
    void initializePage(int id) override;

  private:
    QWizardPage* introPage();
    QWizardPage* choicesPage(const QString& question, const std::vector<QString>& choices,
                             std::vector<QRadioButton*>& buttons);
    QWizardPage* liabilityPage();
    QWizardPage* factorsPage();
    QWizardPage* scoringPage();
    QWizardPage* scoresPage();
    void showScores();

    std::vector<QRadioButton*> owners_, profits_, liability_;
    std::array<QCheckBox*, 6> factors_{};
    QPlainTextEdit* scores_ = nullptr;
};

// Runs the selector; what the user answered has no further effect.
void RunBusinessSelector(QWidget* parent);

} // namespace lawcrate
