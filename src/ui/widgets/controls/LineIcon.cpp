/*
 * Paints icons into a transparent pixmap through a callback and, for the kept form, stores them in
 * a hash shared by all callers. keptLineIcon() calls lineIcon() only when the key is new, so a
 * `draw` that depends on anything outside the key would go on showing its first picture.
 */
#include "ui/widgets/controls/LineIcon.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace qf {

QIcon lineIcon(const QColor& color, int size, const std::function<void(QPainter&)>& draw)
{
    // At least 2: on an ordinary screen an icon of size 20 gets 40 by 40 pixels.
    const qreal ratio = std::max<qreal>(2.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Size 36 scales by 1.5, so the 1.8 pen comes out 2.7 wide.
    painter.scale(size / 24.0, size / 24.0);
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    draw(painter);
    // The painter has to let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(pixmap);
}

QIcon keptLineIcon(const char* set, int icon, const QColor& color, int size, const std::function<void(QPainter&)>& draw)
{
    // Never freed: the icons' pixmaps must not outlive the application object at exit.
    static auto* kept = new QHash<QString, QIcon>;
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QString key = QString::fromLatin1(set) + QLatin1Char('|') + QString::number(icon) + QLatin1Char('|') +
                        QString::number(color.rgba()) + QLatin1Char('|') + QString::number(size) + QLatin1Char('|') +
                        QString::number(ratio);
    if (auto found = kept->constFind(key); found != kept->constEnd())
        return *found;
    // Past 512 entries the whole store is dropped; icons already handed out stay valid, as QIcon
    // shares its data by reference count.
    if (kept->size() > 512)
        kept->clear();
    const QIcon drawn = lineIcon(color, size, draw);
    kept->insert(key, drawn);
    return drawn;
}

} // namespace qf
