/*
 * Renders an SVG file into a transparent pixmap of size times the device pixel ratio, then tags it
 * with that ratio. For example, 16×16 at a ratio of 2 gives 32×32 pixels drawn at 16×16.
 */
#include "ui/svg_picture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace lawcrate {

QPixmap RenderSvg(const QString& file, QSize size, qreal devicePixelRatio) {
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(file);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace lawcrate
