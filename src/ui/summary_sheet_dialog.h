#pragma once
// The "Summary Information" sheet: Summary, Safekeeping, Copies and
// Statistics pages over the values of SummarySheet, with OK, Cancel, Print
// and Help. Print prints the values on screen and writes nothing; what OK
// does to the document is RunSummarySheet's.

#include <QDialog>
#include <cstdint>

#include "app/summary_sheet.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace lawcrate {

class Document;

class SummarySheetDialog : public QDialog {
    Q_OBJECT
  public:
    explicit SummarySheetDialog(const SummarySheet& sheet, QWidget* parent = nullptr);

    // The sheet with the values as they stand on screen.
    SummarySheet sheet() const;

    QTabWidget* tabs() const { return tabs_; }
    QPushButton* printButton() const { return print_; }

    // OK refuses values the sheet cannot take, saying why.
    void accept() override;

  private:
    QWidget* summaryPage();
    QWidget* safekeepingPage();
    QWidget* copiesPage();
    QWidget* statisticsPage();
    QPlainTextEdit* multiLineEdit(const std::string& text, const QString& name,
                                  bool enterIsNewLine);
    bool refused(const SummarySheet& sheet);
    void print();

    SummarySheet initial_;
    QTabWidget* tabs_;
    QLineEdit *author_ = nullptr, *keywords_ = nullptr, *title_ = nullptr, *subject_ = nullptr,
              *templateName_ = nullptr, *dateSigned_ = nullptr;
    QPlainTextEdit *comments_ = nullptr, *originalLocation_ = nullptr, *reviewPlan_ = nullptr,
                   *copiesLocation_ = nullptr, *copyRecipients_ = nullptr;
    QPushButton *ok_ = nullptr, *print_ = nullptr;
};

// Shows the sheet over the document's summary and, on OK, writes the edited
// values into it. True when that changed the document, which is then due a
// save. now is a FILETIME; the editing time counts from the document's
// opening.
bool RunSummarySheet(QWidget* parent, Document& doc, std::uint64_t now);
// The same, now from the system clock.
bool RunSummarySheet(QWidget* parent, Document& doc);

} // namespace lawcrate
