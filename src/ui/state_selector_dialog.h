#pragma once
// The state selector: the user's state of residence picked from the list,
// its text explaining which health care document applies, and OK giving the
// state's version of the document. What each state gets is the application
// layer's (app/state_selector).

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "app/document_catalog.h"
#include "app/state_selector.h"

class QListWidget;
class QPushButton;

namespace lawcrate {

class FormattedTextPane;

class StateSelectorDialog : public QDialog {
    Q_OBJECT
  public:
    StateSelectorDialog(HealthDocument document, const std::vector<std::string>& versionNames,
                        QWidget* parent = nullptr);

    // The version chosen, after OK.
    std::optional<std::size_t> chosenVersion() const { return chosen_; }
    QListWidget* stateList() const { return states_; }
    FormattedTextPane* description() const { return pane_; }
    QPushButton* okButton() const { return ok_; }

  public slots:
    void accept() override;

  private:
    void showState(int row);

    std::vector<StateChoice> choices_;
    QListWidget* states_;
    FormattedTextPane* pane_;
    QPushButton* ok_;
    std::optional<std::size_t> chosen_;
};

// Runs the selector; the chosen version, or none on Cancel.
std::optional<std::size_t> SelectStateVersion(QWidget* parent, HealthDocument document,
                                              const std::vector<std::string>& versionNames);

// Runs the selector over the state versions of a catalog entry; the file name
// of the version chosen, or none on Cancel.
std::optional<std::string> SelectStateTemplate(QWidget* parent, HealthDocument document,
                                               const CatalogEntry& entry);

} // namespace lawcrate
