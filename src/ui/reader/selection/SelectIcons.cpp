/*
 * Draws four small line icons with vector strokes and returns them as QIcon. selectIcon() gives
 * lineIcon() a callback, which strokes the chosen shape with the pen the painter already carries.
 */
#include "ui/reader/selection/SelectIcons.h"

#include <QPainter>

#include "ui/widgets/controls/LineIcon.h"

namespace qf {

namespace {

// Coordinates of all four shapes stay between 3 and 21 on both axes; nothing here scales them to
// the requested size.
void draw(QPainter& p, SelectIcon icon)
{
    switch (icon) {
    case SelectIcon::Copy:
        p.drawRoundedRect(QRectF(8.5, 7.5, 11, 13), 1.5, 1.5);
        p.drawPolyline(QPolygonF({QPointF(5, 16.5), QPointF(5, 4.5), QPointF(15, 4.5)}));
        return;
    case SelectIcon::Share:
        p.drawEllipse(QPointF(17.5, 5.5), 2.5, 2.5);
        p.drawEllipse(QPointF(6.5, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(17.5, 18.5), 2.5, 2.5);
        // Each end lies about 2.56 from a circle's centre, just past the radius of 2.5, so the
        // lines do not cross the hollow circles.
        p.drawLine(QPointF(8.7, 10.7), QPointF(15.3, 6.8));
        p.drawLine(QPointF(8.7, 13.3), QPointF(15.3, 17.2));
        return;
    case SelectIcon::Unfold:
        p.drawPolyline(QPolygonF({QPointF(8, 8), QPointF(12, 4), QPointF(16, 8)}));
        p.drawPolyline(QPolygonF({QPointF(8, 16), QPointF(12, 20), QPointF(16, 16)}));
        p.drawLine(QPointF(12, 4.5), QPointF(12, 19.5));
        return;
    case SelectIcon::Tune:
        p.drawLine(QPointF(4, 7), QPointF(20, 7));
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawLine(QPointF(4, 17), QPointF(20, 17));
        for (const QPointF& knob : {QPointF(15, 7), QPointF(8, 12), QPointF(13, 17)}) {
            // Save and restore keep the solid fill to this knob.
            p.save();
            p.setBrush(p.pen().color());
            p.drawEllipse(knob, 1.8, 1.8);
            p.restore();
        }
        return;
    }
}

} // namespace

QIcon selectIcon(SelectIcon icon, const QColor& color, int size)
{
    return lineIcon(color, size, [icon](QPainter& p) { draw(p, icon); });
}

} // namespace qf
