#pragma once
// The reminder shown once a run when the interview reaches questions that
// repeat: how to answer them, and how to end the series.

#include <QDialog>

class QCheckBox;

namespace lawcrate {

class SeriesReminder : public QDialog {
    Q_OBJECT
  public:
    explicit SeriesReminder(QWidget* parent = nullptr);
    // "Don't show this reminder again." is ticked.
    bool neverAgain() const;
    QCheckBox* neverAgainBox() const { return neverAgain_; }

  signals:
    void helpRequested();

  private:
    QCheckBox* neverAgain_;
};

} // namespace lawcrate
