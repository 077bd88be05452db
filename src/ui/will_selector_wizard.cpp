/*
 * Runs a three-page wizard that asks about marital status and children, then suggests one will
 * from the choices passed in. SuggestedWill turns the answers into a will, and its WillNumber is
 * compared with the WillNumber of each choice's file name. The first match is shown as the only
 * suggestion and carries its index into the choices. accept() records that index and whether the
 * user double-clicked to open it at once, while reject() clears the selection. RunWillSelector
 * warns when wills are missing, runs the wizard and returns the selection.
 */
#include "ui/will_selector_wizard.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/cp1252_text.h"
#include "ui/wizard_look.h"

namespace lawcrate {

namespace {

const QString kPageTitle = QStringLiteral("Will Selector");
// WillNumber's number for a file that is none of the wills.
constexpr int kNotAWill = 99;

QRadioButton* newRadio(const QString& text, const QString& accessibleName, QButtonGroup& group) {
    auto* radio = new QRadioButton(text);
    radio->setAccessibleName(accessibleName);
    // The group makes the radios in it exclusive; the page owns the group.
    group.addButton(radio);
    return radio;
}

// A Yes/No pair in one row, Yes chosen.
QHBoxLayout* yesNoRow(QRadioButton* yes, QRadioButton* no) {
    // Yes starts checked, so the minors question begins enabled.
    yes->setChecked(true);
    auto* row = new QHBoxLayout;
    row->addSpacing(12);
    row->addWidget(yes);
    row->addSpacing(24);
    row->addWidget(no);
    row->addStretch();
    return row;
}

void tell(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Lawcrate"), text, QMessageBox::Ok,
                    parent);
    box.setAccessibleName(box.windowTitle());
    box.exec();
}

} // namespace

WillSelectorWizard::WillSelectorWizard(std::vector<WillChoice> wills, QWidget* parent)
    : QWizard(parent), wills_(std::move(wills)) {
    setWindowTitle(QStringLiteral("Will Wizard"));
    setPage(MaritalPage, maritalPage());
    setPage(ChildrenPage, childrenPage());
    setPage(SuggestionPage, suggestionPage());
    ApplyWizardLook(*this);
    connect(this, &QWizard::helpRequested, this, [this] {
        QMessageBox box(QMessageBox::Information, windowTitle(),
                        QStringLiteral("Answer the questions about your marital status and your "
                                       "children, and the Will Selector suggests the will that "
                                       "suits your family.\n\nDouble-click the suggested will to "
                                       "start it now, or press Finish to read about it in the "
                                       "New Document list first."),
                        QMessageBox::Ok, this);
        box.setAccessibleName(box.windowTitle());
        box.exec();
    });
}

QWizardPage* WillSelectorWizard::maritalPage() {
    QWizardPage* page = NewWizardPage(kPageTitle);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewQuestionLabel(QStringLiteral("What is your current marital status?")));
    auto* group = new QButtonGroup(page);
    // This order has to follow the MaritalStatus values: maritalStatus() casts the checked index
    // to the enum, and maritalButton indexes by it.
    for (const char* status : {"Married", "Single", "Divorced", "Remarried", "Widowed"}) {
        const QString text = QString::fromLatin1(status);
        marital_.push_back(newRadio(text, text, *group));
        auto* indented = new QHBoxLayout;
        indented->addSpacing(12);
        indented->addWidget(marital_.back());
        indented->addStretch();
        layout->addLayout(indented);
    }
    // Married is the default answer.
    marital_.front()->setChecked(true);
    layout->addStretch();
    return page;
}

QWizardPage* WillSelectorWizard::childrenPage() {
    QWizardPage* page = NewWizardPage(kPageTitle);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewQuestionLabel(QStringLiteral("Do you have children?")));
    auto* children = new QButtonGroup(page);
    childrenYes_ = newRadio(QStringLiteral("Yes"), QStringLiteral("Children: Yes"), *children);
    childrenNo_ = newRadio(QStringLiteral("No"), QStringLiteral("Children: No"), *children);
    layout->addLayout(yesNoRow(childrenYes_, childrenNo_));
    layout->addWidget(NewNoteLabel(
        QStringLiteral("Answer Yes if you have any natural children, step-children, children you "
                       "have legally adopted, or plan to have children in the future."),
        QStringLiteral("Note")));
    layout->addSpacing(12);

    // The minors question only applies to someone with children.
    minorsQuestion_ = new QWidget;
    auto* minorsLayout = new QVBoxLayout(minorsQuestion_);
    minorsLayout->setContentsMargins(0, 0, 0, 0);
    minorsLayout->addWidget(NewQuestionLabel(QStringLiteral("Are any of your children minors?")));
    auto* minors = new QButtonGroup(page);
    minorsYes_ = newRadio(QStringLiteral("Yes"), QStringLiteral("Minors: Yes"), *minors);
    minorsNo_ = newRadio(QStringLiteral("No"), QStringLiteral("Minors: No"), *minors);
    minorsLayout->addLayout(yesNoRow(minorsYes_, minorsNo_));
    layout->addWidget(minorsQuestion_);
    layout->addStretch();
    // toggled passes the new checked state, so answering No disables the minors question. Its
    // answer stays, but children() ignores it.
    connect(childrenYes_, &QRadioButton::toggled, minorsQuestion_, &QWidget::setEnabled);
    return page;
}

QWizardPage* WillSelectorWizard::suggestionPage() {
    QWizardPage* page = NewWizardPage(kPageTitle);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(NewQuestionLabel(
        QStringLiteral("The following document has been suggested \nfor your consideration:")));
    suggestion_ = new QListWidget;
    suggestion_->setAccessibleName(QStringLiteral("Suggested document"));
    // One line: a single suggestion at most.
    suggestion_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    suggestion_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A sample row is added only to measure one row's height, then cleared. The list is then tall
    // enough for exactly one row plus its frame.
    suggestion_->addItem(QStringLiteral("Will"));
    suggestion_->setFixedHeight(suggestion_->sizeHintForRow(0) + 2 * suggestion_->frameWidth());
    suggestion_->clear();
    layout->addWidget(suggestion_);
    layout->addSpacing(12);
    layout->addWidget(
        NewNoteLabel(QStringLiteral("Double click on the suggested document to complete it."),
                     QStringLiteral("About double click")));
    layout->addWidget(NewNoteLabel(
        QStringLiteral("Or press the Finish button to learn more about the suggested document."),
        QStringLiteral("About Finish")));
    layout->addStretch();
    connect(suggestion_, &QListWidget::itemDoubleClicked, this, [this] {
        // openNow_ is set before Finish is clicked, so accept() records that the will should open
        // now.
        openNow_ = true;
        button(QWizard::FinishButton)->click();
    });
    return page;
}

MaritalStatus WillSelectorWizard::maritalStatus() const {
    const auto checked = std::find_if(marital_.begin(), marital_.end(),
                                      [](const QRadioButton* r) { return r->isChecked(); });
    // If no radio is checked the answer is Married; otherwise the checked position becomes the
    // enum value.
    return checked == marital_.end() ? MaritalStatus::Married
                                     : static_cast<MaritalStatus>(checked - marital_.begin());
}

Children WillSelectorWizard::children() const {
    // No children gives None whatever the minors answer; otherwise the minors answer chooses
    // between Minor and AdultOnly.
    if (childrenNo_->isChecked()) return Children::None;
    return minorsYes_->isChecked() ? Children::Minor : Children::AdultOnly;
}

QRadioButton* WillSelectorWizard::maritalButton(MaritalStatus status) const {
    // Indexes by the enum value, in the same order that maritalStatus() relies on.
    return marital_[static_cast<std::size_t>(status)];
}

void WillSelectorWizard::initializePage(int id) {
    // Runs each time the suggestion page is entered going forward, so the suggestion follows the
    // current answers.
    QWizard::initializePage(id);
    if (id == SuggestionPage) showSuggestion();
}

void WillSelectorWizard::showSuggestion() {
    suggestion_->clear();
    const int suggested = WillNumber(SuggestedWill(maritalStatus(), children()));
    for (std::size_t i = 0; i < wills_.size(); ++i) {
        // The first choice whose file maps to the suggested number wins. With no match, the list
        // stays empty.
        if (WillNumber(wills_[i].fileName) != suggested) continue;
        auto* item = new QListWidgetItem(fromCp1252(wills_[i].name), suggestion_);
        // The choice's index is stored with the item, and accept() reads it back as the variant.
        item->setData(Qt::UserRole, static_cast<qulonglong>(i));
        suggestion_->setCurrentItem(item);
        return;
    }
}

void WillSelectorWizard::accept() {
    const QList<QListWidgetItem*> selected = suggestion_->selectedItems();
    // With nothing selected, the first item is used. An empty list gives no variant.
    const QListWidgetItem* item = selected.isEmpty() ? suggestion_->item(0) : selected.front();
    // Reset first, so an empty suggestion does not leave an earlier value behind.
    selection_.variant.reset();
    if (item) selection_.variant = item->data(Qt::UserRole).toULongLong();
    selection_.openNow = openNow_;
    QWizard::accept();
}

void WillSelectorWizard::reject() {
    // Cancel clears the whole selection, so the caller sees no variant.
    selection_ = {};
    QWizard::reject();
}

WillSelection RunWillSelector(QWidget* parent, const std::vector<WillChoice>& wills) {
    if (wills.empty()) {
        // With no wills at all, the user is warned and the wizard does not run.
        tell(parent, QStringLiteral("No Wills!"));
        return {};
    }
    // Counts the choices whose file maps to a known will number. When there are fewer than
    // kWillCount, the user is warned but the wizard still runs.
    const auto numbered = std::count_if(wills.begin(), wills.end(), [](const WillChoice& w) {
        return WillNumber(w.fileName) != kNotAWill;
    });
    if (numbered < kWillCount) tell(parent, QStringLiteral("Not all Wills."));
    WillSelectorWizard wizard(wills, parent);
    // The exec result is not needed: reject() has already cleared the selection.
    wizard.exec();
    return wizard.selection();
}

} // namespace lawcrate
