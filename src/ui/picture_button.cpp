/*
 * Draws one of three stacked state pictures and changes between them from mouse events,
 * hit-testing against the optional mask so only its opaque part responds. setState is the one
 * place the state changes: it repaints and turns crossings between Normal and the other two states
 * into entered and left. clicked comes only from a release inside after a press inside.
 */
#include "ui/picture_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/svg_picture.h"

namespace lawcrate {

PictureButton::PictureButton(const QString& strip, const QString& mask, QSize size, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(size);
    // Tracking makes move events arrive with no button down, which is what produces the hovered
    // picture.
    setMouseTracking(true);
    const qreal ratio = devicePixelRatioF();
    strip_ = RenderSvg(strip, QSize(size.width(), size.height() * 3), ratio);
    // The mask is rendered at ratio 1.0 in logical size, so a widget point indexes its pixel
    // directly; with no mask the whole rectangle counts.
    if (!mask.isEmpty()) mask_ = RenderSvg(mask, size, 1.0).toImage();
}

bool PictureButton::isInside(const QPoint& point) const {
    if (!rect().contains(point)) return false;
    if (mask_.isNull()) return true;
    return qAlpha(mask_.pixel(point)) > 127;
}

void PictureButton::setState(State state) {
    if (state == state_) return;
    // Pressed and Hovered both count as inside, so moving between them emits neither entered nor
    // left.
    const bool wasInside = state_ != State::Normal;
    state_ = state;
    update();
    const bool inside = state != State::Normal;
    if (inside && !wasInside) emit entered();
    if (!inside && wasInside) emit left();
}

void PictureButton::reset() {
    pressed_ = false;
    setState(State::Normal);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The source row is in device pixels: for size 40×20 at ratio 2, Hovered (2) starts at y =
    // 20·2·2 = 80 and is 40 high.
    const qreal ratio = strip_.devicePixelRatio();
    const QRectF source(0, height() * static_cast<int>(state_) * ratio, width() * ratio,
                        height() * ratio);
    painter.drawPixmap(QRectF(rect()), strip_, source);
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isInside(event->position().toPoint())) return;
    pressed_ = true;
    setState(State::Pressed);
}

void PictureButton::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = isInside(event->position().toPoint());
    if (pressed_)
        setState(inside ? State::Pressed : State::Normal);
    else
        setState(inside ? State::Hovered : State::Normal);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool click = pressed_ && isInside(event->position().toPoint());
    pressed_ = false;
    setState(click ? State::Hovered : State::Normal);
    if (click) emit clicked();
}

void PictureButton::leaveEvent(QEvent*) {
    if (!pressed_) setState(State::Normal);
}

} // namespace lawcrate
