#pragma once
// The commands that take the open document out of the program: printing
// with its unfinished-document warning, print preview, Save as PDF, export
// to a file, and sending by mail. The work is done by the application
// layer; this asks for printers and file names and shows what happened.

#include <functional>
#include <memory>

#include <QString>

class QPrinter;
class QWidget;

namespace lawcrate {

class DocumentSession;
class Preferences;
class SendFolder;

class DocumentOutput {
  public:
    // returnToInterview is what the warning's Interview button does.
    DocumentOutput(QWidget* window, DocumentSession& session, Preferences& preferences,
                   std::function<void()> returnToInterview);
    ~DocumentOutput();
    DocumentOutput(const DocumentOutput&) = delete;
    DocumentOutput& operator=(const DocumentOutput&) = delete;

    void print();
    // Prints without asking, on the named printer or the default one.
    void printOnPrinter(const QString& printerName);
    void printPreview();
    void saveAsPdf();
    void exportDocument();
    void send();

  private:
    // False when the user chose not to print the unfinished document.
    bool confirmUnfinished();
    void printOn(QPrinter& printer);
    // After a letter is printed: an envelope for each recipient, if wanted.
    void offerEnvelope();

    QWidget* window_;
    DocumentSession& session_;
    Preferences& preferences_;
    std::function<void()> returnToInterview_;
    std::unique_ptr<SendFolder> sendFolder_;
};

} // namespace lawcrate
