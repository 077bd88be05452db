/*
 * Shows a legal term in a fixed-width Qt::Popup frame: a bold, centred title over a sunken line,
 * then the word-wrapped definition. The frame is deleted when closed. showAt sizes it to its text
 * and leaves its placement to PlacePopup, working in screen-relative coordinates.
 */
#include "ui/definition_popup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "app/popup_placement.h"

namespace lawcrate {

namespace {
// The pop-up keeps its width; a long definition makes it taller.
constexpr int kWidth = 300;
} // namespace

DefinitionPopup::DefinitionPopup(const QString& title, const QString& definition, QWidget* parent)
    : QFrame(parent, Qt::Popup) {
    // Closing deletes the frame, so no pointer to it may be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAccessibleName(QStringLiteral("Definition"));

    title_ = new QLabel(title);
    QFont bold = title_->font();
    bold.setWeight(QFont::DemiBold);
    title_->setFont(bold);
    title_->setAlignment(Qt::AlignCenter);
    title_->setAccessibleName(QStringLiteral("Term"));
    auto* groove = new QFrame;
    groove->setFrameShape(QFrame::HLine);
    groove->setFrameShadow(QFrame::Sunken);
    definition_ = new QLabel(definition);
    definition_->setWordWrap(true);
    // Plain text makes markup characters in a definition show literally.
    definition_->setTextFormat(Qt::PlainText);
    definition_->setAccessibleName(QStringLiteral("Definition text"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(3);
    layout->addWidget(title_);
    layout->addWidget(groove);
    layout->addWidget(definition_);
    setFixedWidth(kWidth);
}

void DefinitionPopup::showAt(const QPoint& globalPointer) {
    // Sizing comes first, so the width and height passed to PlacePopup fit the wrapped text.
    adjustSize();
    const QScreen* screen = QGuiApplication::screenAt(globalPointer);
    // A pointer on no screen falls back to the primary screen.
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    // Coordinates are made relative to the screen and back; for a screen starting at x 1920, a
    // pointer at 2000 becomes 80.
    const PopupPosition p = PlacePopup(globalPointer.x() - area.x(), globalPointer.y() - area.y(),
                                       width(), height(), area.width(), area.height());
    move(area.x() + p.x, area.y() + p.y);
    show();
}

QString DefinitionPopup::title() const {
    return title_->text();
}

QString DefinitionPopup::definition() const {
    return definition_->text();
}

} // namespace lawcrate
