#pragma once
// A pane of interview text: the question of a page, or the hint of a
// control. Dictionary links are underlined in dark green; clicking one asks
// for the term's definition. Long texts scroll.

#include <QScrollArea>

#include "interview/question_text.h"

class QLabel;

namespace lawcrate {

class QuestionPane : public QScrollArea {
    Q_OBJECT
  public:
    explicit QuestionPane(QWidget* parent = nullptr);

    // The text (Windows-1252) with its links; a larger font for questions.
    void showText(const ShownText& text, bool large = true);
    void showPlainText(const QString& text, bool large = true);
    // The text as shown, without markup: what tests and screen readers read.
    QString plainText() const;
    // Where the link to term k is drawn, for clicks in tests.
    QRect linkRect(int k) const;
    QLabel* label() const { return label_; }
    // As a click on link k does.
    void activateLink(int k);

  signals:
    // term is UTF-8, globalPosition where it was clicked.
    void termClicked(const QString& term, const QPoint& globalPosition);

  private:
    QLabel* label_;
    std::vector<QString> terms_;
    QString plain_;
};

} // namespace lawcrate
