#pragma once
// Pictures drawn from the program's SVG artwork at a given pixel density, so
// that they stay sharp on every screen.

#include <QPixmap>
#include <QString>

namespace lawcrate {

QPixmap RenderSvg(const QString& file, QSize size, qreal devicePixelRatio);

} // namespace lawcrate
