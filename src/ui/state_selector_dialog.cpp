/*
 * Shows a modal dialog that lists states, shows each state's description in a formatted pane and,
 * on OK, records the document version that state maps to. The constructor builds one StateChoice
 * per row from the document and version names. showState and accept both index that vector by the
 * list's current row, so the order of SelectorStates has to line up with it. SelectStateVersion
 * runs the dialog and returns the chosen index, and SelectStateTemplate turns that index back into
 * a catalog variant's file name.
 */
#include "ui/state_selector_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "ui/formatted_text_pane.h"

namespace lawcrate {

// choices_ is filled in the initializer, so it exists before any signal can reach showState or
// accept.
StateSelectorDialog::StateSelectorDialog(HealthDocument document,
                                         const std::vector<std::string>& versionNames,
                                         QWidget* parent)
    : QDialog(parent), choices_(StateChoices(document, versionNames)) {
    setWindowTitle(QString::fromStdString(SelectorCaption(document)));
    setAccessibleName(windowTitle());
    auto* introduction = new QLabel(QString::fromStdString(SelectorIntroduction(document)));
    introduction->setWordWrap(true);
    introduction->setAlignment(Qt::AlignCenter);
    introduction->setAccessibleName(QStringLiteral("Introduction"));

    states_ = new QListWidget;
    states_->setAccessibleName(QStringLiteral("Select State"));
    for (const std::string& state : SelectorStates())
        states_->addItem(QString::fromStdString(state));
    pane_ = new FormattedTextPane;
    pane_->setAccessibleName(QStringLiteral("Description"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                         QDialogButtonBox::Help);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setAccessibleName(QStringLiteral("OK"));
    // With no version names nothing can be chosen. The currentRowChanged connection is only made
    // after the items are added, so this starting state holds until a row becomes current.
    ok_->setEnabled(!versionNames.empty());
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    buttons->button(QDialogButtonBox::Help)->setAccessibleName(QStringLiteral("Help"));
    // OK goes to the override below, which can return without closing the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &StateSelectorDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("Choose the state where you live. The text beside "
                                                "the list says which document that state uses."));
    });
    connect(states_, &QListWidget::currentRowChanged, this, &StateSelectorDialog::showState);
    // A double-click ignores whether OK is enabled, which is why accept checks the row's kind
    // again.
    connect(states_, &QListWidget::itemDoubleClicked, this, &StateSelectorDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(introduction, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Select State")), 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Description")), 1, 1);
    layout->addWidget(states_, 2, 0);
    layout->addWidget(pane_, 2, 1);
    // Only column 1 stretches, so extra width goes to the description pane.
    layout->setColumnStretch(1, 2);
    layout->addWidget(buttons, 3, 0, 1, 2);
    resize(620, 420);
    states_->setFocus();
}

void StateSelectorDialog::showState(int row) {
    // currentRowChanged sends -1 when no row is current. Rows past choices_ are ignored too.
    if (row < 0 || static_cast<std::size_t>(row) >= choices_.size()) return;
    pane_->setMarkup(choices_[static_cast<std::size_t>(row)].text);
    ok_->setEnabled(choices_[static_cast<std::size_t>(row)].okEnabled);
}

void StateSelectorDialog::accept() {
    const int row = states_->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= choices_.size()) return;
    const StateChoice& choice = choices_[static_cast<std::size_t>(row)];
    switch (choice.kind) {
    // No document for this state, so the dialog stays open and nothing is recorded.
    case StateChoice::NoSuchDocument:
        return;
    case StateChoice::NotInstalled: {
        // The notice is shown and the dialog stays open; chosen_ is left as it was.
        QMessageBox box(QMessageBox::Information, QString::fromLatin1(kNotInstalledCaption),
                        QString::fromLatin1(kNotInstalledText), QMessageBox::Ok | QMessageBox::Help,
                        this);
        box.exec();
        return;
    }
    case StateChoice::Version:
        // chosen_ is set only here, so chosenVersion stays empty unless a Version row was
        // accepted.
        chosen_ = choice.version;
        QDialog::accept();
        return;
    }
}

std::optional<std::size_t> SelectStateVersion(QWidget* parent, HealthDocument document,
                                              const std::vector<std::string>& versionNames) {
    StateSelectorDialog dialog(document, versionNames, parent);
    // Cancel or closing the window gives no version.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosenVersion();
}

std::optional<std::string> SelectStateTemplate(QWidget* parent, HealthDocument document,
                                               const CatalogEntry& entry) {
    std::vector<std::string> names;
    // Names follow the variant order, so the returned index is also the variant index.
    for (const CatalogVariant& variant : entry.variants)
        names.push_back(variant.name);
    const std::optional<std::size_t> version = SelectStateVersion(parent, document, names);
    // An index outside the variants is treated like Cancel.
    if (!version || *version >= entry.variants.size()) return std::nullopt;
    return entry.variants[*version].fileName;
}

} // namespace lawcrate
