/*
 * Lets the user pick a template from the document catalog to start a new document. The constructor
 * builds a tree of catalog items beside a description pane and a search group, then fill loads the
 * browse tree. runSearch swaps in a filtered tree and displayAll restores the full one, with
 * searchActive_ recording which is shown. Each tree row stores an index into numbered_, whose
 * pointers lead into shown_, so itemOf turns a row back into its CatalogTreeItem. activate and
 * accept ask ChooseItem what a row means; on success accept leaves the template's full path in
 * chosen_ before the dialog closes.
 */
#include "ui/new_document_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include "app/catalog_search.h"
#include "app/startup_command_line.h"
#include "app/state_selector.h"
#include "document/document_file.h"
#include "platform/encoding.h"
#include "template/template_heading.h"
#include "ui/formatted_text_pane.h"
#include "ui/message_box_notifier.h"
#include "ui/state_selector_dialog.h"

namespace lawcrate {
namespace {

// The first role Qt leaves free for application data; it holds the row's index into numbered_.
constexpr int kNumberRole = Qt::UserRole;

QString fromCp1252(const std::string& text) {
    return QString::fromStdString(cp1252ToUtf8(text));
}

// The button is created without a parent and is owned by whichever layout or button box it is
// added to. The accessible name is given apart from the text so the mnemonic ampersand is not read
// out.
QPushButton* button(const QString& text, const QString& name) {
    auto* b = new QPushButton(text);
    b->setAccessibleName(name);
    return b;
}

} // namespace

NewDocumentDialog::NewDocumentDialog(const DocumentCatalog& catalog,
                                     std::vector<CatalogFolder> folders, QWidget* parent)
    : QDialog(parent), catalog_(catalog), folders_(std::move(folders)) {
    setWindowTitle(QStringLiteral("New Document"));
    setAccessibleName(windowTitle());

    tree_ = new QTreeWidget;
    tree_->setAccessibleName(QStringLiteral("Documents"));
    tree_->setHeaderHidden(true);
    // itemDoubleClicked goes to activate, which toggles expansion itself; if Qt toggled it too, a
    // double-click would open and close the row at once.
    tree_->setExpandsOnDoubleClick(false);
    tree_->setColumnCount(1);
    pane_ = new FormattedTextPane;
    pane_->setAccessibleName(QStringLiteral("Description"));

    auto* searchGroup = new QGroupBox(QStringLiteral("Search"));
    searchGroup->setAccessibleName(QStringLiteral("Search"));
    auto* findHint = new QLabel(QStringLiteral(
        "You can find a document by entering the desired word and pressing the Search button."));
    findHint->setWordWrap(true);
    auto* resetHint =
        new QLabel(QStringLiteral("Press Display All to reset the list of documents."));
    resetHint->setWordWrap(true);
    searchField_ = new QLineEdit;
    searchField_->setAccessibleName(QStringLiteral("Search for:"));
    searchField_->setMaxLength(kSearchFieldLength);
    // Lets eventFilter catch Enter and the focus changes in the search field.
    searchField_->installEventFilter(this);
    auto* searchLabel = new QLabel(QStringLiteral("Search &for:"));
    searchLabel->setBuddy(searchField_);
    search_ = button(QStringLiteral("&Search"), QStringLiteral("Search"));
    displayAll_ = button(QStringLiteral("&Display All"), QStringLiteral("Display All"));
    auto* searchLayout = new QGridLayout(searchGroup);
    searchLayout->addWidget(findHint, 0, 0, 1, 3);
    searchLayout->addWidget(searchLabel, 1, 0);
    searchLayout->addWidget(searchField_, 1, 1);
    searchLayout->addWidget(search_, 1, 2);
    searchLayout->addWidget(resetHint, 2, 0, 1, 2);
    searchLayout->addWidget(displayAll_, 2, 2);

    ok_ = button(QStringLiteral("OK"), QStringLiteral("OK"));
    ok_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    auto* cancel = button(QStringLiteral("Cancel"), QStringLiteral("Cancel"));
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    auto* howDoI = button(QStringLiteral("How Do I?"), QStringLiteral("How Do I?"));
    howDoI->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    willSelector_ = button(QStringLiteral("&Will Selector"), QStringLiteral("Will Selector"));
    businessSelector_ =
        button(QStringLiteral("&Business Selector"), QStringLiteral("Business Selector"));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(ok_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    buttons->addButton(howDoI, QDialogButtonBox::HelpRole);
    buttons->addButton(businessSelector_, QDialogButtonBox::ActionRole);
    buttons->addButton(willSelector_, QDialogButtonBox::ActionRole);
    // An auto-default button becomes the default while it has the focus, so Enter would press it.
    // With this off, only OK or Search ever answers Enter.
    for (QPushButton* b : {search_, displayAll_, cancel, howDoI, willSelector_, businessSelector_})
        b->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(tree_, 0, 0);
    layout->addWidget(pane_, 0, 1);
    layout->addWidget(searchGroup, 1, 0, 1, 2);
    layout->addWidget(buttons, 2, 0, 1, 2);
    // The description pane gets the wider share, 3 parts to the tree's 2.
    layout->setColumnStretch(0, 2);
    layout->setColumnStretch(1, 3);
    layout->setRowStretch(0, 1);
    resize(760, 520);

    connect(ok_, &QPushButton::clicked, this, &NewDocumentDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(howDoI, &QPushButton::clicked, this, [this] {
        MessageBoxNotifier(this).notify(
            "Choose the document you want in the list; its description appears beside it. "
            "Press OK (or double-click it) to start its interview.\n\nTo find a document by a "
            "word, type the word and press Search; Display All brings the whole list back.\n\n"
            "The Will Selector suggests the will that suits you, and the Business Selector "
            "scores the forms a business can take.",
            "How Do I?", NotifyButtons::Ok, NotifyIcon::Information);
    });
    connect(search_, &QPushButton::clicked, this, &NewDocumentDialog::runSearch);
    connect(displayAll_, &QPushButton::clicked, this, &NewDocumentDialog::displayAll);
    connect(willSelector_, &QPushButton::clicked, this, &NewDocumentDialog::willSelectorRequested);
    connect(businessSelector_, &QPushButton::clicked, this,
            &NewDocumentDialog::businessSelectorRequested);
    // The description pane can ask for the will selector or a definition itself; both requests
    // leave the dialog as its own signals.
    connect(pane_, &FormattedTextPane::willSelectorRequested, this,
            &NewDocumentDialog::willSelectorRequested);
    connect(pane_, &FormattedTextPane::linkActivated, this,
            &NewDocumentDialog::definitionRequested);
    // This keeps the description in step with the selection; fill blocks these signals and calls
    // showDescription itself.
    connect(tree_, &QTreeWidget::currentItemChanged, this, &NewDocumentDialog::showDescription);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, &NewDocumentDialog::activate);

    // The full browse tree is shown first, so Display All starts disabled. With an empty catalog
    // the user is told before the dialog appears, and OK and Search stay off. The will selector is
    // offered only when the catalog has wills.
    fill(BrowseTree(catalog_));
    displayAll_->setEnabled(false);
    if (catalog_.entries.empty()) message(kNoDocumentFound);
    const bool any = !catalog_.entries.empty();
    ok_->setEnabled(any);
    search_->setEnabled(any);
    searchField_->setEnabled(any);
    if (any) ok_->setDefault(true);
    willSelector_->setEnabled(catalog_.wills() != nullptr);
    // Selecting the first top row gives the pane a description and OK a target straight away.
    if (any) tree_->setCurrentItem(tree_->topLevelItem(0));
    tree_->setFocus();
}

// The tree's updates and signals are held while it is rebuilt, so it is not repainted and
// currentItemChanged does not fire for each cleared or added row. numbered_ is emptied before
// shown_ is replaced because its pointers lead into the old items. showDescription runs at the end
// since the blocked signal could not call it.
void NewDocumentDialog::fill(std::vector<CatalogTreeItem> items) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tree_->setUpdatesEnabled(false);
    const QSignalBlocker quiet(tree_);
    tree_->clear();
    numbered_.clear();
    shown_ = std::move(items);
    for (const CatalogTreeItem& item : shown_)
        addItem(item, nullptr);
    tree_->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    showDescription();
}

// Rows are numbered in preorder. For a top item A with children B and C, followed by D, the
// numbers are A=0, B=1, C=2, D=3, and numbered_ holds their items in that order. marksChildren
// shows an expander even when no children are added.
void NewDocumentDialog::addItem(const CatalogTreeItem& item, QTreeWidgetItem* parent) {
    auto* widgetItem = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    widgetItem->setText(0, fromCp1252(item.text));
    widgetItem->setData(0, kNumberRole, static_cast<int>(numbered_.size()));
    numbered_.push_back(&item);
    if (item.marksChildren) widgetItem->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    for (const CatalogTreeItem& child : item.children)
        addItem(child, widgetItem);
}

// A null row, or a number outside numbered_, gives nullptr, so callers only have to check for
// null.
const CatalogTreeItem* NewDocumentDialog::itemOf(QTreeWidgetItem* widgetItem) const {
    if (!widgetItem) return nullptr;
    const int number = widgetItem->data(0, kNumberRole).toInt();
    return number >= 0 && static_cast<std::size_t>(number) < numbered_.size()
               ? numbered_[static_cast<std::size_t>(number)]
               : nullptr;
}

// Every notice from the dialog carries the application title and is parented to the dialog.
void NewDocumentDialog::message(const char* text) {
    MessageBoxNotifier(this).notify(text, kApplicationTitle, NotifyButtons::Ok,
                                    NotifyIcon::Information);
}

// The field's text is turned back from UTF-8 into cp1252 before it is parsed. A parse problem, an
// empty catalog or no match only shows a message and leaves the list and searchActive_ as they
// were. A match is expanded in full, so hits inside folders are visible, and Display All becomes
// available.
void NewDocumentDialog::runSearch() {
    const SearchCriterion criterion =
        ParseSearchCriterion(utf8ToCp1252(searchField_->text().toStdString()));
    if (criterion.problem) {
        message(criterion.problem);
        return;
    }
    if (catalog_.entries.empty()) {
        message(kNoDocumentFound);
        return;
    }
    std::vector<CatalogTreeItem> found = SearchTree(catalog_, criterion.terms);
    if (found.empty()) {
        message(kSearchNoMatch); // the list stays as it was
        return;
    }
    fill(std::move(found));
    tree_->expandAll();
    searchActive_ = true;
    displayAll_->setEnabled(true);
    tree_->setFocus();
}

// This does nothing unless search results are showing. It clears the field and restores the full
// tree before clearing searchActive_.
void NewDocumentDialog::displayAll() {
    if (!searchActive_) return;
    searchField_->clear();
    fill(BrowseTree(catalog_));
    displayAll_->setEnabled(false);
    tree_->setFocus();
    searchActive_ = false;
}

// With no current row the pane is emptied. Otherwise ItemDescription builds the markup, reading a
// template's own description through the lambda when it needs one.
void NewDocumentDialog::showDescription() {
    const CatalogTreeItem* item = itemOf(tree_->currentItem());
    if (!item) {
        pane_->setMarkup("");
        return;
    }
    pane_->setMarkup(ItemDescription(catalog_, *item, [this](const std::string& file) {
        // A template file that cannot be found, or whose heading fails to read, adds an empty
        // description instead of stopping the dialog.
        const std::string path = CatalogTemplatePath(folders_, file);
        if (path.empty()) return std::string{};
        try {
            return ReadTemplateHeading(path).description;
        } catch (const std::exception&) {
            return std::string{}; // a damaged template shows no description
        }
    }));
}

// A double-click first makes the row current, so accept acts on the same row. A row that
// ChooseItem says to expand is toggled, and one for the will selector emits the signal. Anything
// else goes through accept, which asks ChooseItem again.
void NewDocumentDialog::activate(QTreeWidgetItem* widgetItem) {
    const CatalogTreeItem* item = itemOf(widgetItem);
    if (!item) return;
    tree_->setCurrentItem(widgetItem);
    const CatalogChoice choice = ChooseItem(catalog_, *item);
    if (choice.action == CatalogChoice::Expand)
        widgetItem->setExpanded(!widgetItem->isExpanded());
    else if (choice.action == CatalogChoice::WillSelector)
        emit willSelectorRequested();
    else
        accept();
}

// OK, Enter and double-click all arrive here. The dialog closes only once a template path is
// settled. Expanding a row, asking for the will selector, a kind with no health document, a
// cancelled state choice or a vanished file each return with the dialog still open.
void NewDocumentDialog::accept() {
    QTreeWidgetItem* widgetItem = tree_->currentItem();
    const CatalogTreeItem* item = itemOf(widgetItem);
    if (!item) return;
    const CatalogEntry& entry = catalog_.entries.at(item->entry);
    const CatalogChoice choice = ChooseItem(catalog_, *item);
    std::string file;
    switch (choice.action) {
    case CatalogChoice::Expand:
        widgetItem->setExpanded(!widgetItem->isExpanded());
        return;
    case CatalogChoice::WillSelector:
        emit willSelectorRequested();
        return;
    case CatalogChoice::OpenTemplate:
        file = choice.fileName;
        break;
    // The entry's kind names a health document, and the user picks which state's version to use.
    // No answer means the dialog stays open.
    case CatalogChoice::StateSelector: {
        const std::optional<HealthDocument> document = HealthDocumentOfKind(entry.kind);
        if (!document) return;
        const std::optional<std::string> version = SelectStateTemplate(this, *document, entry);
        if (!version) return;
        file = *version;
        break;
    }
    }
    // chosen_ becomes the full path of the chosen file under folders_; an empty result means it
    // could not be found there.
    chosen_ = CatalogTemplatePath(folders_, file);
    if (chosen_.empty()) {
        // Listed by the catalog but gone since it was built.
        message(kLaunchTemplateMissing);
        return;
    }
    QDialog::accept();
}

// Search results may leave out the wills, so the full list is restored first. The variant is
// looked for among the children of top rows whose entry is of the wills kind, by its shown text.
// openNow accepts at once; otherwise the row is left selected for the user, and a name that
// matches nothing changes only the list.
void NewDocumentDialog::selectWill(const std::string& variantName, bool openNow) {
    if (searchActive_) displayAll();
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree_->topLevelItem(i);
        const CatalogTreeItem* item = itemOf(top);
        if (!item || catalog_.entries[item->entry].kind != catalog_kind::kWills) continue;
        for (int c = 0; c < top->childCount(); ++c) {
            if (top->child(c)->text(0) != fromCp1252(variantName)) continue;
            top->setExpanded(true);
            tree_->setCurrentItem(top->child(c));
            if (openNow)
                accept();
            else
                tree_->setFocus();
            return;
        }
    }
}

bool NewDocumentDialog::eventFilter(QObject* watched, QEvent* event) {
    // While the search field has the focus, Enter searches (and Search shows
    // as the default button); elsewhere it is OK.
    if (watched == searchField_ && event->type() == QEvent::KeyPress) {
        // Consuming the key here keeps it from also reaching the dialog, where Enter would press
        // the default button.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runSearch();
            return true;
        }
    } else if (watched == searchField_ && event->type() == QEvent::FocusIn) {
        search_->setDefault(true);
    } else if (watched == searchField_ && event->type() == QEvent::FocusOut) {
        search_->setDefault(false);
        // OK becomes the default again only when it is enabled, so an empty catalog leaves no
        // default button.
        if (ok_->isEnabled()) ok_->setDefault(true);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lawcrate
