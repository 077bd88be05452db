#pragma once
// The New Document window: the catalog as a tree of titles, the selected
// document's description, a word search, and the buttons that start the
// Will Selector and the Business Selector. What an item lists, shows and
// opens is the application layer's (app/catalog_tree); OK leaves the chosen
// template's path in chosenTemplate().

#include <QDialog>
#include <string>
#include <vector>

#include "app/catalog_builder.h"
#include "app/catalog_tree.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lawcrate {

class FormattedTextPane;

class NewDocumentDialog : public QDialog {
    Q_OBJECT
  public:
    NewDocumentDialog(const DocumentCatalog& catalog, std::vector<CatalogFolder> folders,
                      QWidget* parent = nullptr);

    // The template a new document starts from, after OK.
    const std::string& chosenTemplate() const { return chosen_; }

    // After the Will Selector: lists every document again and selects the
    // will of that name; then creates it at once (openNow) or shows its
    // description.
    void selectWill(const std::string& variantName, bool openNow);

    // The wills group's variants, for the Will Selector; empty without one.
    const CatalogEntry* wills() const { return catalog_.wills(); }

    QTreeWidget* tree() const { return tree_; }
    FormattedTextPane* description() const { return pane_; }
    QLineEdit* searchField() const { return searchField_; }
    QPushButton* searchButton() const { return search_; }
    QPushButton* displayAllButton() const { return displayAll_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* willSelectorButton() const { return willSelector_; }
    QPushButton* businessSelectorButton() const { return businessSelector_; }

  public slots:
    void accept() override;

  signals:
    void willSelectorRequested();
    void businessSelectorRequested();
    void definitionRequested(const QString& term, const QPoint& globalPosition);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Replaces what the tree shows.
    void fill(std::vector<CatalogTreeItem> items);
    void addItem(const CatalogTreeItem& item, QTreeWidgetItem* parent);
    const CatalogTreeItem* itemOf(QTreeWidgetItem* widgetItem) const;
    void runSearch();
    void displayAll();
    void showDescription();
    void activate(QTreeWidgetItem* widgetItem);
    void message(const char* text);

    const DocumentCatalog& catalog_;
    std::vector<CatalogFolder> folders_;
    std::vector<CatalogTreeItem> shown_;
    std::vector<const CatalogTreeItem*> numbered_; // by each tree item's running number
    bool searchActive_ = false;
    std::string chosen_;

    QTreeWidget* tree_;
    FormattedTextPane* pane_;
    QLineEdit* searchField_;
    QPushButton* search_;
    QPushButton* displayAll_;
    QPushButton* ok_;
    QPushButton* willSelector_;
    QPushButton* businessSelector_;
};

} // namespace lawcrate
