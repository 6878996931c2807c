#include "ui/widgets/controls/LineIcon.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

namespace qf {

QIcon lineIcon(const QColor& color, int size, const std::function<void(QPainter&)>& draw)
{
    const qreal ratio = std::max<qreal>(2.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    draw(painter);
    painter.end();
    return QIcon(pixmap);
}

} // namespace qf
