#pragma once
// The definition of a legal term: a small borderless window next to the
// pointer with the term as its title and the definition below a groove.
// Escape or a click anywhere else closes it.

#include <QFrame>

class QLabel;

namespace lawcrate {

class DefinitionPopup : public QFrame {
    Q_OBJECT
  public:
    // title and definition are UTF-8.
    DefinitionPopup(const QString& title, const QString& definition, QWidget* parent);

    // Shows it placed by the pointer at globalPointer.
    void showAt(const QPoint& globalPointer);

    QString title() const;
    QString definition() const;

  private:
    QLabel* title_;
    QLabel* definition_;
};

} // namespace lawcrate
