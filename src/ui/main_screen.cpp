/*
 * Draws a fixed-size picture centred in the widget below a banner strip, fills the rest with tiles
 * aligned to the picture, and keeps four picture buttons at fixed offsets from the picture's
 * origin. Pointer hover, Tab and Shift+Tab all go through showHintOf, which records the hinted
 * button and repaints the hint panel. A click, or Return, Enter or Space on the hinted button,
 * goes through trigger, which resets every button and emits one request signal. The loop index b
 * serves both as an index into kPlaces, hints_ and buttons_ and as a Button value, so those orders
 * must match the enum.
 */
#include "ui/main_screen.h"

#include <QKeyEvent>
#include <QPainter>

#include "ui/picture_button.h"
#include "ui/svg_picture.h"

namespace lawcrate {

namespace {

constexpr QSize kPictureSize(640, 398);
constexpr int kBannerHeight = 32;
// Hint panel in picture coordinates. paintEvent shifts it by the origin and insets it 4 px per
// side, so with origin (192, 177) the text wraps inside 172×107 at (431, 291).
constexpr QRect kHintPanel(235, 110, 180, 115);

struct ButtonPlace {
    const char* name;
    const char* accessibleName;
    QRect rect; // from the picture's origin
};
// The constructor turns each index into Button(b) and takes hints_[b], so entries keep the enum
// order: new, open, advisor, online.
constexpr ButtonPlace kPlaces[] = {
    {"new", "New Document", QRect(420, 54, 182, 148)},
    {"open", "Open Document", QRect(320, 228, 278, 138)},
    {"advisor", "Document Advisor", QRect(20, 74, 210, 140)},
    {"online", "Online", QRect(60, 240, 232, 142)},
};
// Tab goes round the buttons in this order.
constexpr int kTabOrder[] = {MainScreen::DocumentAdvisor, MainScreen::NewDocument,
                             MainScreen::OpenDocument, MainScreen::Online};

} // namespace

MainScreen::MainScreen(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Introduction"));
    setFocusPolicy(Qt::StrongFocus);
    // Each SVG is rendered with its logical size plus the device pixel ratio. The background tile
    // is rendered at the full picture size, so one tile spans one picture.
    const qreal ratio = devicePixelRatioF();
    picture_ = RenderSvg(QStringLiteral(":/artwork/main-picture.svg"), kPictureSize, ratio);
    backgroundTile_ =
        RenderSvg(QStringLiteral(":/artwork/background-tile.svg"), kPictureSize, ratio);
    banner_ = RenderSvg(QStringLiteral(":/artwork/banner.svg"), QSize(640, kBannerHeight), ratio);
    bannerTile_ =
        RenderSvg(QStringLiteral(":/artwork/banner-tile.svg"), QSize(640, kBannerHeight), ratio);
    // Same order as kPlaces. Each hint also becomes its button's accessible description.
    hints_ = {
        QStringLiteral("Choose from a combined list of Homebrief and Tradebrief documents to "
                       "complete."),
        QStringLiteral("Re-open the documents you have already created and saved."),
        QStringLiteral("Discover the documents that may be appropriate for your needs with the "
                       "Document Advisor."),
        QStringLiteral("Go online to download FREE software from Corvane Technology and access "
                       "other vital legal information."),
    };
    for (int b = 0; b < 4; ++b) {
        const ButtonPlace& place = kPlaces[b];
        auto* button = new PictureButton(
            QStringLiteral(":/artwork/button-%1.svg").arg(QLatin1String(place.name)),
            QStringLiteral(":/artwork/mask-%1.svg").arg(QLatin1String(place.name)),
            place.rect.size(), this);
        button->setAccessibleName(QLatin1String(place.accessibleName));
        button->setAccessibleDescription(hints_[b]);
        connect(button, &PictureButton::entered, this, [this, b] { showHintOf(b); });
        // A leaving button clears the hint only if it is still the hinted one. So if the next
        // button's entered arrives before this left, the new hint survives.
        connect(button, &PictureButton::left, this, [this, b] {
            if (hinted_ == b) showHintOf(-1);
        });
        connect(button, &PictureButton::clicked, this, [this, b] { trigger(Button(b)); });
        buttons_[b] = button;
    }
    // Sets the first positions. resizeEvent repeats this on every size change, because the origin
    // moves with the size.
    placeButtons();
}

QPoint MainScreen::pictureOrigin() const {
    // Centres the picture, then lowers it by half the banner height: a 1024×720 widget gives (192,
    // 161 + 16) = (192, 177). A widget smaller than the picture gives a negative origin, and the
    // picture is clipped.
    return QPoint((width() - kPictureSize.width()) / 2,
                  (height() - kPictureSize.height()) / 2 + kBannerHeight / 2);
}

void MainScreen::placeButtons() {
    const QPoint origin = pictureOrigin();
    for (int b = 0; b < 4; ++b)
        buttons_[b]->move(origin + kPlaces[b].rect.topLeft());
}

void MainScreen::resizeEvent(QResizeEvent*) {
    placeButtons();
}

void MainScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPoint origin = pictureOrigin();
    // The tiles cover everything the picture and the banner leave.
    painter.drawTiledPixmap(rect(), backgroundTile_, QPoint(-origin.x(), -origin.y()));
    painter.drawPixmap(origin, picture_);
    painter.drawTiledPixmap(QRect(0, 0, width(), kBannerHeight), bannerTile_,
                            QPoint(-origin.x(), 0));
    // The banner follows the picture horizontally but stays pinned to the top edge.
    painter.drawPixmap(QPoint(origin.x(), 0), banner_);
    if (!hint_.isEmpty()) {
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(16);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(QColor(40, 40, 40));
        painter.drawText(kHintPanel.translated(origin).adjusted(4, 4, -4, -4), Qt::TextWordWrap,
                         hint_);
    }
    // Emitted after every paint, including repaints caused by hint changes.
    emit painted();
}

void MainScreen::showHintOf(int b) {
    hinted_ = b;
    // -1 means no button: the hint empties and the panel is skipped at the next paint.
    hint_ = b < 0 ? QString() : hints_[b];
    update();
}

// Compares the name with each kPlaces name. A name that matches none changes nothing.
void MainScreen::pointAt(const QString& buttonName) {
    for (int b = 0; b < 4; ++b)
        if (buttonName == QLatin1String(kPlaces[b].name)) buttons_[b]->showHovered();
}

void MainScreen::trigger(Button b) {
    for (PictureButton* button : buttons_)
        button->reset();
    // Only the advisor clears the hint before its request is emitted.
    if (b == DocumentAdvisor) showHintOf(-1);
    switch (b) {
    case NewDocument:
        emit newDocumentRequested();
        break;
    case OpenDocument:
        emit openDocumentRequested();
        break;
    case DocumentAdvisor:
        emit documentAdvisorRequested();
        break;
    case Online:
        emit onlineRequested();
        break;
    }
}

// Tab moves from button to button, showing each one's hint.
bool MainScreen::focusNextPrevChild(bool next) {
    // at becomes the hinted button's position in kTabOrder, or stays -1 when none is hinted.
    int at = -1;
    for (int i = 0; i < 4; ++i)
        if (kTabOrder[i] == hinted_) at = i;
    // Stepping back is a step of 3 modulo 4. With New Document hinted (position 1), next gives
    // Open Document and previous gives Document Advisor. With nothing hinted, both directions give
    // Document Advisor.
    const int step = next ? 1 : 3;
    const int target = at < 0 ? kTabOrder[0] : kTabOrder[(at + step) % 4];
    for (PictureButton* button : buttons_)
        button->reset();
    showHintOf(target);
    // Returning true keeps Tab cycling among the four buttons, so it never moves focus to another
    // widget.
    return true;
}

void MainScreen::keyPressEvent(QKeyEvent* event) {
    // These keys act only while a button is hinted. Otherwise they pass on to QWidget.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
         event->key() == Qt::Key_Space) &&
        hinted_ >= 0) {
        trigger(Button(hinted_));
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainScreen::focusOutEvent(QFocusEvent* event) {
    for (PictureButton* button : buttons_)
        button->reset();
    // Losing focus drops every hover look and the hint, so no stale panel stays on screen.
    showHintOf(-1);
    QWidget::focusOutEvent(event);
}

} // namespace lawcrate
