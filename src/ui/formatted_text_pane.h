#pragma once
// A read-only, scrolling pane that shows text written in the description
// markup: the New Document dialog's descriptions, the Advisor's, the state
// selector's texts. Headings fold their sections open and shut with a click
// on their triangle, legal terms open their definitions, and the "Will
// Selector..." button stands where the text places it. The layout is
// app/formatted_layout's; the pane measures fonts and paints.

#include <QAbstractScrollArea>
#include <memory>
#include <set>
#include <string>

#include "app/formatted_layout.h"

class QPushButton;

namespace lawcrate {

class FormattedTextPane : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit FormattedTextPane(QWidget* parent = nullptr);
    ~FormattedTextPane() override;

    // The markup, in Windows-1252, replacing what was shown, from the top.
    void setMarkup(const std::string& markup);
    // The layout as shown now, sections folded.
    const FormattedLayout& shownLayout() const { return shown_; }
    // Where heading h's toggle is, in the viewport; empty when there is none.
    QRect toggleRect(int heading) const;
    QRect linkRect(const std::string& term) const;
    QPushButton* willSelectorButton() const { return button_; }

  signals:
    void linkActivated(const QString& term, const QPoint& globalPosition);
    void willSelectorRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void layOut();
    QRectF segmentRect(const FormattedSegment& s) const;

    class Metrics;
    std::unique_ptr<Metrics> metrics_;
    std::vector<MarkupItem> items_;
    FormattedLayout full_, shown_;
    std::set<int> expanded_;
    QPushButton* button_;
};

} // namespace lawcrate
