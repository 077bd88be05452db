/*
 * Builds four tab pages of controls from a copy of the incoming sheet and reads them back into a
 * new sheet when sheet() is called; nothing is applied here. The highlight colour and the custom
 * colours live in members rather than widgets, so selectColour and chooseHighlightColour update
 * them and paintSample shows the result. Controls that are hidden and disabled are still read
 * back, so their starting values pass through unchanged.
 */
#include "ui/preferences_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lawcrate {

namespace {

// Colour values keep red in the lowest byte.
QColor toQColor(std::uint32_t c) {
    // For example 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF; the top byte is ignored.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The inverse of toQColor; alpha is dropped, so the top byte is always zero.
std::uint32_t fromQColor(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

QCheckBox* checkBox(const QString& text, bool checked, QLayout* layout) {
    auto* box = new QCheckBox(text);
    box->setChecked(checked);
    // Trimming keeps a label's trailing space out of the screen reader name.
    box->setAccessibleName(text.trimmed());
    layout->addWidget(box);
    return box;
}

} // namespace

PreferencesDialog::PreferencesDialog(const PreferencesSheet& sheet,
                                     std::array<std::uint32_t, 16> customColours, QWidget* parent)
    : QDialog(parent), initial_(sheet), colour_(sheet.preview.highlightColour),
      customColours_(customColours) {
    setWindowTitle(QStringLiteral("Preferences"));
    setAccessibleName(QStringLiteral("Preferences"));
    tabs_ = new QTabWidget(this);
    tabs_->setAccessibleName(QStringLiteral("Pages"));
    tabs_->addTab(generalPage(), QStringLiteral("General"));
    tabs_->addTab(printPage(), QStringLiteral("Print"));
    tabs_->addTab(sendPage(), QStringLiteral("Send"));
    tabs_->addTab(previewPage(), QStringLiteral("Preview"));
    // Connected after the pages are added, so a change signalled while adding the first tab sets
    // no bit; bit i stands for the tab at index i in the order added above, and bits are only ever
    // added.
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int index) { pagesShown_ |= 1u << index; });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(QStringLiteral("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

QWidget* PreferencesDialog::generalPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const GeneralPreferences& g = initial_.general;
    // Each index here is read back at the same position in sheet(), so the two lists must stay in
    // step.
    general_[0] =
        checkBox(QStringLiteral("Save a backup copy of the current document every 10 minutes"),
                 g.autoSave, layout);
    general_[1] = checkBox(QStringLiteral("Enable Auto Correction of commonly misspelled words"),
                           g.autoCorrect, layout);
    general_[2] =
        checkBox(QStringLiteral("Use Smart Data Entry for name fields"), g.smartDataEntry, layout);
    general_[3] = checkBox(QStringLiteral("Allow the Enter key to move between Interview fields"),
                           g.enterAsTab, layout);
    general_[4] = checkBox(QStringLiteral("Display fields containing zeros as blank lines "),
                           g.zeroAsUnderline, layout);
    general_[5] =
        checkBox(QStringLiteral("Display the program in 16 colors only"), g.display16, layout);
    general_[6] =
        checkBox(QStringLiteral("Return to the same question when document is re-opened."),
                 g.saveDesktopOnExit, layout);
    // Kept in the array so sheet() still reads it, and since the user cannot change it, it returns
    // the starting value.
    general_[6]->setVisible(false);
    general_[6]->setEnabled(false);
    auto* label = new QLabel(QStringLiteral("Preferred address data source:"));
    auto* sources = new QComboBox;
    sources->setAccessibleName(QStringLiteral("Preferred address data source"));
    sources->addItem(QStringLiteral("Address book (not available yet)"));
    // The box has one placeholder entry and sheet() does not read it, so it changes no preference.
    sources->setEnabled(false);
    label->setBuddy(sources);
    layout->addWidget(label);
    layout->addWidget(sources);
    layout->addStretch();
    return page;
}

QWidget* PreferencesDialog::printPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const PrintPreferences& p = initial_.print;
    print_[0] = checkBox(QStringLiteral("Print Signing Instructions when the document is printed"),
                         p.printSigning, layout);
    print_[1] =
        checkBox(QStringLiteral("Display Signing Instructions when the document is printed"),
                 p.viewSigning, layout);
    print_[2] = checkBox(QStringLiteral("Include an area for initials at the bottom of each page"),
                         p.printInitial, layout);
    print_[3] = checkBox(QStringLiteral("Create the document as a \" * * DRAFT * * \" copy"),
                         p.printDraft, layout);
    print_[4] = checkBox(QStringLiteral("Don't print the return address block on letters"),
                         p.printLetterHead, layout);
    layout->addStretch();
    return page;
}

QWidget* PreferencesDialog::sendPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const QString texts[] = {
        QStringLiteral("Send the document as an .RTF formatted file"),
        QStringLiteral("Send the document as a Microsoft Word .DOC file"),
        QStringLiteral("Send the document in the .TXT file format"),
        QStringLiteral("Send the document as a Homebrief 8.0 file"),
    };
    // The buttons share one parent page, so Qt makes them exclusive; a send value outside 0 to 3
    // leaves none checked.
    for (int i = 0; i < 4; ++i) {
        send_[i] = new QRadioButton(texts[i]);
        send_[i]->setAccessibleName(texts[i]);
        send_[i]->setChecked(static_cast<int>(initial_.send) == i);
        layout->addWidget(send_[i]);
    }
    layout->addStretch();
    return page;
}

QWidget* PreferencesDialog::previewPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* text = new QLabel(QStringLiteral(
        "Press Select Color... to choose a display color in the Full Screen Preview for the "
        "information you enter.  \n\nTo help ensure its validity, the document will always be "
        "printed in black text regardless of the selected display color."));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* select = new QPushButton(QStringLiteral("Select Color..."));
    select->setAccessibleName(QStringLiteral("Select Color"));
    connect(select, &QPushButton::clicked, this, &PreferencesDialog::selectColour);
    sample_ = new QFrame;
    sample_->setAccessibleName(QStringLiteral("Display color"));
    sample_->setFixedSize(64, 24);
    sample_->setFrameShape(QFrame::Box);
    // Auto fill lets the Window colour that paintSample sets show as the swatch's background.
    sample_->setAutoFillBackground(true);
    auto* row = new QHBoxLayout;
    row->addWidget(select);
    row->addWidget(sample_);
    row->addStretch();
    layout->addLayout(row);
    autoScroll_ = checkBox(QStringLiteral("Scroll the Preview area with the Interview"),
                           initial_.preview.autoScroll, layout);
    // Like general_[6], hidden and disabled but still read back, so the starting autoScroll value
    // is kept.
    autoScroll_->setVisible(false);
    autoScroll_->setEnabled(false);
    layout->addStretch();
    // Paints the colour from the incoming sheet before the page is first shown.
    paintSample();
    return page;
}

void PreferencesDialog::paintSample() {
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::Window, toQColor(colour_));
    sample_->setPalette(palette);
}

void PreferencesDialog::chooseHighlightColour(std::uint32_t colour) {
    colour_ = colour;
    paintSample();
}

void PreferencesDialog::selectColour() {
    // QColorDialog's custom colours are shared by the whole application, so they are loaded from
    // this dialog's copy before it opens and read back after it closes.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, toQColor(customColours_[i]));
    const QColor chosen = QColorDialog::getColor(toQColor(colour_), this, QStringLiteral("Color"));
    // Read back even when the colour dialog is cancelled, because custom colours can be edited
    // before Cancel; the changed flag only ever turns on.
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t c = fromQColor(QColorDialog::customColor(i));
        customColoursChanged_ |= c != customColours_[i];
        customColours_[i] = c;
    }
    // An invalid colour means Cancel, and the current colour stays as it was.
    if (chosen.isValid()) chooseHighlightColour(fromQColor(chosen));
}

PreferencesSheet PreferencesDialog::sheet() const {
    // Starting from the copy keeps any fields these pages do not show.
    PreferencesSheet s = initial_;
    // Brace initialisation is positional, so this order must match the member order of
    // GeneralPreferences; the same holds for the print values below.
    s.general = {general_[0]->isChecked(), general_[1]->isChecked(), general_[2]->isChecked(),
                 general_[3]->isChecked(), general_[4]->isChecked(), general_[5]->isChecked(),
                 general_[6]->isChecked()};
    s.print = {print_[0]->isChecked(), print_[1]->isChecked(), print_[2]->isChecked(),
               print_[3]->isChecked(), print_[4]->isChecked()};
    // When no button is checked, the loop leaves the starting send value.
    for (int i = 0; i < 4; ++i)
        if (send_[i]->isChecked()) s.send = static_cast<SendFormat>(i);
    s.preview = {autoScroll_->isChecked(), colour_};
    return s;
}

} // namespace lawcrate
