/*
 * Builds the Toolbars dialog from ToolbarSettings: a checkable list of the user-choosable
 * toolbars, the Large Buttons and Show ToolTips boxes, and OK, Cancel and Help stacked vertically.
 * Each list item stores its Toolbar value under Qt::UserRole, and settings() reads it back to
 * decide which flag the item's tick sets. settings() starts from the initial copy, so any field
 * the dialog does not show comes back unchanged.
 */
#include "ui/toolbars_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace lawcrate {

namespace {

QCheckBox* checkBox(const QString& text, bool checked) {
    auto* box = new QCheckBox(text);
    box->setChecked(checked);
    // The accessible name drops the mnemonic marker, so "&Large Buttons" becomes "Large Buttons".
    box->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    return box;
}

} // namespace

ToolbarsDialog::ToolbarsDialog(const ToolbarSettings& settings, QWidget* parent)
    : QDialog(parent), initial_(settings) {
    setWindowTitle(QStringLiteral("Toolbars"));
    setAccessibleName(QStringLiteral("Toolbars"));

    list_ = new QListWidget(this);
    list_->setAccessibleName(QStringLiteral("Toolbars"));
    for (const ToolbarDescription& bar : AllToolbars()) {
        // A bar the user cannot choose gets no row, so settings() never changes its flag.
        if (!bar.userChoosable) continue;
        auto* item = new QListWidgetItem(QString::fromStdString(bar.title), list_);
        // The toolbar enum is stored as an int so that settings() can cast it back to the toolbar.
        item->setData(Qt::UserRole, static_cast<int>(bar.toolbar));
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // Standard reads the standard flag; every other bar reads the format flag, and settings()
        // writes back the same way.
        const bool shown = bar.toolbar == Toolbar::Standard ? settings.standard : settings.format;
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
    }
    auto* label = new QLabel(QStringLiteral("&Toolbars:"), this);
    label->setBuddy(list_);
    large_ = checkBox(QStringLiteral("&Large Buttons"), settings.large);
    toolTips_ = checkBox(QStringLiteral("&Show ToolTips"), settings.toolTips);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                             QDialogButtonBox::Help,
                                         Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    buttons->button(QDialogButtonBox::Help)->setAccessibleName(QStringLiteral("Help"));
    // OK closes without any checking; the caller reads settings() afterwards.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        QMessageBox::information(
            this, QStringLiteral("Toolbars"),
            QStringLiteral("Tick a toolbar to show it. The Format toolbar shows in the Editor; "
                           "in the Full Screen Preview its own toolbar replaces both."));
    });

    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(list_);
    left->addWidget(large_);
    left->addWidget(toolTips_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(buttons);
}

ToolbarSettings ToolbarsDialog::settings() const {
    ToolbarSettings s = initial_;
    for (int i = 0; i < list_->count(); ++i) {
        const QListWidgetItem* item = list_->item(i);
        const bool on = item->checkState() == Qt::Checked;
        // Any item that is not Standard sets the format flag. So with two such rows, the last one
        // in the list decides.
        if (static_cast<Toolbar>(item->data(Qt::UserRole).toInt()) == Toolbar::Standard)
            s.standard = on;
        else
            s.format = on;
    }
    s.large = large_->isChecked();
    s.toolTips = toolTips_->isChecked();
    return s;
}

} // namespace lawcrate
