#pragma once
// The "Toolbars" dialog: which bars show, large buttons, tool tips. It edits
// a copy of the settings and writes nothing itself.

#include <QDialog>

#include "app/toolbar_settings.h"

class QCheckBox;
class QListWidget;

namespace lawcrate {

class ToolbarsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ToolbarsDialog(const ToolbarSettings& settings, QWidget* parent = nullptr);

    ToolbarSettings settings() const;
    QListWidget* toolbarList() const { return list_; }

  private:
    ToolbarSettings initial_;
    QListWidget* list_;
    QCheckBox* large_;
    QCheckBox* toolTips_;
};

} // namespace lawcrate
