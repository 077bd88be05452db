#pragma once
// Print All Questions: the dialog that explains the blank worksheet, then the
// worksheet on a printer, in a print preview or in a PDF file. The worksheet
// itself is built and drawn by document/worksheet_*.

#include <QDialog>

namespace lawcrate {

class Template;

// Explains the worksheet; OK goes on, Cancel ends the command.
class WorksheetDialog : public QDialog {
    Q_OBJECT
  public:
    explicit WorksheetDialog(QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;
};

enum class WorksheetOutput { Printer, PrintPreview, Pdf };

// The Print All Questions command for a document's template: the dialog,
// then the printer dialog, the preview or the file dialog of the PDF.
void PrintAllQuestions(QWidget* parent, const Template& t, WorksheetOutput how);

} // namespace lawcrate
