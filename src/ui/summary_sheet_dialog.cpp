/*
 * Builds the tabbed Summary Information dialog from a SummarySheet, lets the user edit its text
 * fields, and reads them back into a sheet in which every untouched value keeps its original
 * bytes. Values go between stored CP-1252 bytes with \r\n line ends and on-screen QStrings with \n
 * line breaks. sheet() compares each box with its converted original and returns the original
 * bytes when they still match. OK and Print both validate through refused(), which on failure
 * moves to the Safekeeping page's date. RunSummarySheet reads the sheet from the document, shows
 * the dialog and writes back only on OK when the apply succeeds.
 */
#include "ui/summary_sheet_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <chrono>

#include "app/summary_printing.h"
#include "document/document.h"
#include "ui/cp1252_text.h"

namespace lawcrate {

namespace {

// Multi-line values keep the line ends of the files ("\r\n"); the edit
// shows plain line breaks.
QString shownLines(const std::string& stored) {
    QString text = fromCp1252(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // \r\n is replaced first, so "a\r\nb" becomes "a\nb" and not "a\n\nb". Any bare \r left over
    // after that also becomes a break.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

std::string storedLines(const QPlainTextEdit* edit, const std::string& original) {
    const QString text = edit->toPlainText();
    // Untouched, a value keeps its bytes, whatever its line ends were.
    if (text == shownLines(original)) return original;
    QString withLineEnds = text;
    // Edited text gets \r\n throughout: "a\nb" is stored as "a\r\nb", even if the original used
    // bare \r.
    withLineEnds.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toCp1252(withLineEnds);
}

std::string storedLine(const QLineEdit* edit, const std::string& original) {
    // A single-line value keeps its original bytes when its text is unchanged; there are no line
    // ends to convert.
    return edit->text() == fromCp1252(original) ? original : toCp1252(edit->text());
}

// In the multi-line boxes other than Comments, Enter confirms the sheet as in
// any other box, and Ctrl+Enter makes a new line.
class EnterConfirms : public QObject {
  public:
    // ok_ is not owned. The filter's parent is the edit it watches, so it is deleted along with
    // that edit.
    EnterConfirms(QPushButton* ok, QObject* parent) : QObject(parent), ok_(ok) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every key other than Return or Enter passes through to the edit unchanged.
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // The key is consumed, so Ctrl+Enter has to insert the line break by hand. The cast relies
        // on the filter being installed only on QPlainTextEdit, as multiLineEdit does.
        if (key->modifiers() & Qt::ControlModifier)
            static_cast<QPlainTextEdit*>(watched)->insertPlainText(QStringLiteral("\n"));
        else
            ok_->click();
        // Returning true stops the edit from also handling the Enter.
        return true;
    }

  private:
    QPushButton* ok_;
};

QLineEdit* lineEdit(const std::string& text, const QString& name) {
    auto* edit = new QLineEdit(fromCp1252(text));
    edit->setAccessibleName(name);
    return edit;
}

// A label and the value it names, as the program shows it.
QLabel* valueLabel(const std::string& text, const QString& name) {
    auto* label = new QLabel(fromCp1252(text));
    label->setAccessibleName(name);
    // The text can be selected for copying but cannot be edited.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A label over the box it names.
void addLabelled(QVBoxLayout* layout, const QString& label, QWidget* box) {
    auto* text = new QLabel(label);
    text->setBuddy(box);
    layout->addWidget(text);
    layout->addWidget(box);
}

QPushButton* button(const QString& text, const QIcon& icon) {
    auto* b = new QPushButton(icon, text);
    // The accessible name drops the mnemonic marker, so "&Print" is read as "Print".
    b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    // With auto-default off, a focused button does not take Enter; only OK, made the default
    // below, does.
    b->setAutoDefault(false);
    return b;
}

} // namespace

SummarySheetDialog::SummarySheetDialog(const SummarySheet& sheet, QWidget* parent)
    : QDialog(parent), initial_(sheet) {
    setWindowTitle(QStringLiteral("Summary Information"));
    setAccessibleName(QStringLiteral("Summary Information"));

    // The buttons first: the pages' boxes confirm through OK.
    ok_ = button(QStringLiteral("OK"), style()->standardIcon(QStyle::SP_DialogOkButton));
    ok_->setDefault(true);
    auto* cancel =
        button(QStringLiteral("Cancel"), style()->standardIcon(QStyle::SP_DialogCancelButton));
    print_ = button(QStringLiteral("&Print"), QIcon(QStringLiteral(":/artwork/toolbar/print.svg")));
    auto* help =
        button(QStringLiteral("&Help"), QIcon(QStringLiteral(":/artwork/toolbar/help.svg")));
    connect(ok_, &QPushButton::clicked, this, &SummarySheetDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(print_, &QPushButton::clicked, this, &SummarySheetDialog::print);
    connect(help, &QPushButton::clicked, this, [this] {
        QMessageBox::information(
            this, windowTitle(),
            QStringLiteral("Summary Information keeps notes about this document: who wrote it, "
                           "where the signed original and your copies are, who has a copy and "
                           "when to review it. Press OK to keep your changes with the document "
                           "(they are saved with it), or Print to print these notes."));
    });

    tabs_ = new QTabWidget(this);
    tabs_->setAccessibleName(QStringLiteral("Pages"));
    tabs_->tabBar()->setAccessibleName(QStringLiteral("Pages"));
    // Page order matters: refused() switches to index 1, which has to be Safekeeping.
    tabs_->addTab(summaryPage(), QStringLiteral("Summary"));
    tabs_->addTab(safekeepingPage(), QStringLiteral("Safekeeping"));
    tabs_->addTab(copiesPage(), QStringLiteral("Copies"));
    tabs_->addTab(statisticsPage(), QStringLiteral("Statistics"));

    // Print stands where Cancel would, OK and Cancel a place to its left.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    buttons->addWidget(print_);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    // author_ is created by summaryPage, so focus can only be set after the pages are built.
    author_->setFocus();
}

QPlainTextEdit* SummarySheetDialog::multiLineEdit(const std::string& text, const QString& name,
                                                  bool enterIsNewLine) {
    // Tab moves focus rather than inserting a tab character. Unless enterIsNewLine is set, Enter
    // presses OK through EnterConfirms, which needs ok_ to exist already.
    auto* edit = new QPlainTextEdit(shownLines(text));
    edit->setAccessibleName(name);
    edit->setTabChangesFocus(true);
    edit->setMinimumWidth(360);
    if (!enterIsNewLine) edit->installEventFilter(new EnterConfirms(ok_, edit));
    return edit;
}

QWidget* SummarySheetDialog::summaryPage() {
    const SummaryPageValues& v = initial_.summary;
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("Application:"),
                 valueLabel(v.application, QStringLiteral("Application")));
    author_ = lineEdit(v.author, QStringLiteral("Author"));
    form->addRow(QStringLiteral("Author:"), author_);
    // Comments is the one box in which plain Enter makes a new line.
    comments_ = multiLineEdit(v.comments, QStringLiteral("Comments"), true);
    form->addRow(QStringLiteral("Comments:"), comments_);
    // Kept with the page and written back as they came, but not shown.
    keywords_ = lineEdit(v.keywords, QStringLiteral("Keywords"));
    keywords_->setEnabled(false);
    title_ = lineEdit(v.title, QStringLiteral("Title"));
    subject_ = lineEdit(v.subject, QStringLiteral("Subject"));
    templateName_ = lineEdit(v.templateName, QStringLiteral("Template"));
    const std::pair<const char*, QLineEdit*> hidden[] = {{"Keywords:", keywords_},
                                                         {"Title:", title_},
                                                         {"Subject:", subject_},
                                                         {"Template:", templateName_}};
    // The rows are added and then hidden, so their boxes still exist for sheet() to read and write
    // back.
    for (const auto& [label, edit] : hidden) {
        form->addRow(QString::fromLatin1(label), edit);
        form->setRowVisible(edit, false);
    }
    return page;
}

QWidget* SummarySheetDialog::safekeepingPage() {
    const SafekeepingPageValues& v = initial_.safekeeping;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    dateSigned_ = lineEdit(v.dateSigned, QStringLiteral("Date this document was signed"));
    // A longer date read from a file is shown whole; OK then refuses it.
    dateSigned_->setMaxLength(std::max(static_cast<int>(kSigningDateLimit),
                                       static_cast<int>(dateSigned_->text().size())));
    originalLocation_ = multiLineEdit(v.originalLocation,
                                      QStringLiteral("The original document is located"), false);
    reviewPlan_ =
        multiLineEdit(v.reviewPlan, QStringLiteral("I plan to review this document"), false);
    addLabelled(layout, QStringLiteral("Date this document was signed:"), dateSigned_);
    addLabelled(layout, QStringLiteral("The original document is located:"), originalLocation_);
    addLabelled(layout, QStringLiteral("I plan to review this document:"), reviewPlan_);
    return page;
}

QWidget* SummarySheetDialog::copiesPage() {
    const CopiesPageValues& v = initial_.copies;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    copiesLocation_ = multiLineEdit(
        v.copiesLocation, QStringLiteral("My copies of this document are located"), false);
    copyRecipients_ = multiLineEdit(
        v.copyRecipients, QStringLiteral("I have given a copy of this document to"), false);
    addLabelled(layout, QStringLiteral("My copies of this document are located:"), copiesLocation_);
    addLabelled(layout, QStringLiteral("I have given a copy of this document to:"),
                copyRecipients_);
    return page;
}

QWidget* SummarySheetDialog::statisticsPage() {
    const StatisticsPageValues& v = initial_.statistics;
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // These values are shown only as labels; sheet() never reads them, so they return from
    // initial_ unchanged.
    const std::pair<const char*, const std::string*> shown[] = {
        {"Last Saved By:", &v.lastSavedBy},
        {"Revision number:", &v.revisionNumber},
        {"Total Editing Time:", &v.totalEditingTime},
        {"Last Printed:", &v.lastPrinted},
        {"Created:", &v.created},
        {"Last Saved:", &v.lastSaved}};
    for (const auto& [label, value] : shown) {
        const QString text = QString::fromLatin1(label);
        // The accessible name drops the colon, so "Last Saved By:" becomes "Last Saved By".
        form->addRow(text, valueLabel(*value, QString(text).remove(QLatin1Char(':'))));
    }
    const std::pair<const char*, const std::string*> hidden[] = {{"Pages", &v.pageCount},
                                                                 {"Words", &v.wordCount},
                                                                 {"Characters", &v.characterCount},
                                                                 {"Security", &v.security}};
    // These labels are added but hidden, so they are kept on the page without being shown.
    for (const auto& [name, value] : hidden) {
        QLabel* label = valueLabel(*value, QString::fromLatin1(name));
        label->hide();
        form->addRow(label);
    }
    return page;
}

SummarySheet SummarySheetDialog::sheet() const {
    // Starting from the initial copy keeps every value the boxes do not cover.
    SummarySheet s = initial_;
    const SummarySheet& i = initial_;
    s.summary.author = storedLine(author_, i.summary.author);
    s.summary.comments = storedLines(comments_, i.summary.comments);
    s.summary.keywords = storedLine(keywords_, i.summary.keywords);
    s.summary.title = storedLine(title_, i.summary.title);
    s.summary.subject = storedLine(subject_, i.summary.subject);
    s.summary.templateName = storedLine(templateName_, i.summary.templateName);
    s.safekeeping.dateSigned = storedLine(dateSigned_, i.safekeeping.dateSigned);
    s.safekeeping.originalLocation = storedLines(originalLocation_, i.safekeeping.originalLocation);
    s.safekeeping.reviewPlan = storedLines(reviewPlan_, i.safekeeping.reviewPlan);
    s.copies.copiesLocation = storedLines(copiesLocation_, i.copies.copiesLocation);
    s.copies.copyRecipients = storedLines(copyRecipients_, i.copies.copyRecipients);
    return s;
}

bool SummarySheetDialog::refused(const SummarySheet& sheet) {
    // SummarySheetRefusal gives a message when the sheet cannot be taken, or nothing when it can.
    const std::optional<std::string> refusal = SummarySheetRefusal(sheet);
    if (!refusal) return false;
    // On refusal the Safekeeping page is shown and the date text is selected, so that typing
    // replaces it.
    tabs_->setCurrentIndex(1);
    QMessageBox::warning(this, QString::fromLatin1(kApplicationTitle),
                         QString::fromStdString(*refusal));
    dateSigned_->setFocus();
    dateSigned_->selectAll();
    return true;
}

void SummarySheetDialog::accept() {
    // A refused sheet leaves the dialog open with the user's edits in place.
    if (refused(sheet())) return;
    QDialog::accept();
}

void SummarySheetDialog::print() {
    // Print uses the values on screen, which may differ from the document, and checks them the
    // same way OK does.
    const SummarySheet values = sheet();
    if (refused(values)) return;
    const auto entries = SummaryPrintList(values);
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setAccessibleName(QStringLiteral("Print"));
    // Cancelling the print dialog ends silently.
    if (dialog.exec() != QDialog::Accepted) return;
    // A return of 0 from PrintSummary is taken as a failed print.
    if (PrintSummary(printer, entries) == 0)
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("The summary could not be printed."));
}

bool RunSummarySheet(QWidget* parent, Document& doc, std::uint64_t now) {
    // With no document loaded, the sheet is not shown at all.
    if (!doc.isLoaded()) return false;
    // openedAt is passed along with now so the editing time can be counted from when the document
    // was opened.
    SummarySheetDialog dialog(ReadSummarySheet(doc.contents().summary, now, doc.openedAt()),
                              parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // When the apply reports no change, the document is not marked as changed.
    if (!ApplySummarySheet(dialog.sheet(), doc.contents())) return false;
    doc.markRecordsChanged();
    return true;
}

bool RunSummarySheet(QWidget* parent, Document& doc) {
    // FileTimeOf turns the system clock into the FILETIME value that the overload above expects.
    return RunSummarySheet(parent, doc, FileTimeOf(std::chrono::system_clock::now()));
}

} // namespace lawcrate
