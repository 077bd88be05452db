#pragma once
// The "Preferences" sheet: General, Print, Send and Preview pages over the
// values of PreferencesSheet. It reads and writes nothing itself.

#include <QDialog>
#include <array>

#include "app/preferences_sheet.h"

class QCheckBox;
class QFrame;
class QRadioButton;
class QTabWidget;

namespace lawcrate {

class PreferencesDialog : public QDialog {
    Q_OBJECT
  public:
    PreferencesDialog(const PreferencesSheet& sheet, std::array<std::uint32_t, 16> customColours,
                      QWidget* parent = nullptr);

    PreferencesSheet sheet() const;
    // The pages the user looked at (PreferencesPage bits); the first is
    // shown on opening.
    unsigned pagesShown() const { return pagesShown_; }
    const std::array<std::uint32_t, 16>& customColours() const { return customColours_; }
    bool customColoursChanged() const { return customColoursChanged_; }

    QTabWidget* tabs() const { return tabs_; }
    // Sets the preview colour as the colour dialog would.
    void chooseHighlightColour(std::uint32_t colour);

  private:
    QWidget* generalPage();
    QWidget* printPage();
    QWidget* sendPage();
    QWidget* previewPage();
    void selectColour();
    void paintSample();

    PreferencesSheet initial_;
    QTabWidget* tabs_;
    std::array<QCheckBox*, 7> general_{};
    std::array<QCheckBox*, 5> print_{};
    std::array<QRadioButton*, 4> send_{};
    QCheckBox* autoScroll_ = nullptr;
    QFrame* sample_ = nullptr;
    std::uint32_t colour_;
    std::array<std::uint32_t, 16> customColours_;
    bool customColoursChanged_ = false;
    unsigned pagesShown_ = kGeneralPage;
};

} // namespace lawcrate
