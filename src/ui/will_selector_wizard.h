#pragma once
// The Will Selector: marital status and children asked on two pages, and the
// will that suits them offered on the third, to open at once (double click)
// or to read about in the New Document list (Finish). Which will is suggested
// is the application layer's (app/document_wizards).

#include <QWizard>
#include <optional>
#include <string>
#include <vector>

#include "app/document_wizards.h"

class QListWidget;
class QRadioButton;

namespace lawcrate {

// One of the wills group's variants, in catalog order.
struct WillChoice {
    std::string name; // as the catalog holds it (Windows-1252)
    std::string fileName;
};

struct WillSelection {
    std::optional<std::size_t> variant; // index into the choices
    bool openNow = false;
};

class WillSelectorWizard : public QWizard {
    Q_OBJECT
  public:
    explicit WillSelectorWizard(std::vector<WillChoice> wills, QWidget* parent = nullptr);

    // What the user chose; no variant until Finish.
    WillSelection selection() const { return selection_; }
    MaritalStatus maritalStatus() const;
    Children children() const;

    QRadioButton* maritalButton(MaritalStatus status) const;
    QRadioButton* childrenYes() const { return childrenYes_; }
    QRadioButton* childrenNo() const { return childrenNo_; }
    QRadioButton* minorsYes() const { return minorsYes_; }
    QRadioButton* minorsNo() const { return minorsNo_; }
    QListWidget* suggestion() const { return suggestion_; }

    enum Page { MaritalPage, ChildrenPage, SuggestionPage };

  public slots:
    void accept() override;
    void reject() override;

  protected:
    void initializePage(int id) override;

  private:
    QWizardPage* maritalPage();
    QWizardPage* childrenPage();
    QWizardPage* suggestionPage();
    void showSuggestion();

    std::vector<WillChoice> wills_;
    std::vector<QRadioButton*> marital_;
    QRadioButton* childrenYes_ = nullptr;
    QRadioButton* childrenNo_ = nullptr;
    QRadioButton* minorsYes_ = nullptr;
    QRadioButton* minorsNo_ = nullptr;
    QWidget* minorsQuestion_ = nullptr;
    QListWidget* suggestion_ = nullptr;
    bool openNow_ = false;
    WillSelection selection_;
};

// Says "No Wills!" and gives no selection when there are no wills; says "Not
// all Wills." and goes on when some of the seven are missing.
WillSelection RunWillSelector(QWidget* parent, const std::vector<WillChoice>& wills);

} // namespace lawcrate
