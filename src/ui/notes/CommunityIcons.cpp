/*
 * Draws each icon as a few strokes in fixed coordinates, inside a callback given to lineIcon()
 * with the colour and size.
 */
#include "ui/notes/CommunityIcons.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/widgets/controls/IconShapes.h"
#include "ui/widgets/controls/LineIcon.h"

namespace qf {

namespace {

// The head is an ellipse and the shoulders a second subpath, started by moveTo() so that no line
// joins the two. Closing it gives the outline its base.
QPainterPath personPath()
{
    QPainterPath path;
    path.addEllipse(QPointF(12, 8), 3.5, 3.5);
    path.moveTo(5, 20);
    path.quadTo(5, 14, 12, 14);
    path.quadTo(19, 14, 19, 20);
    path.closeSubpath();
    return path;
}

} // namespace

QIcon communityIcon(CommunityIcon icon, const QColor& color, int size)
{
    // The icon and colour are captured by value, so the callback doesn't depend on this call's
    // arguments.
    return lineIcon(color, size, [icon, color](QPainter& p) {
        switch (icon) {
        case CommunityIcon::Add:
            drawPlus(p);
            break;
        case CommunityIcon::SignIn:
            p.drawPolyline(QPolygonF({QPointF(14, 4), QPointF(19, 4), QPointF(19, 20), QPointF(14, 20)}));
            p.drawLine(QPointF(4, 12), QPointF(14, 12));
            p.drawPolyline(QPolygonF({QPointF(10, 8), QPointF(14, 12), QPointF(10, 16)}));
            break;
        case CommunityIcon::Person:
            p.drawPath(personPath());
            break;
        case CommunityIcon::PersonFilled:
            p.setBrush(color);
            p.drawPath(personPath());
            break;
        case CommunityIcon::EditNote:
            // The page outline stops at (13, 20) and (17, 9), leaving its lower right corner open
            // for the pencil stroke.
            p.drawPolyline(QPolygonF({QPointF(13, 20), QPointF(5, 20), QPointF(5, 4), QPointF(17, 4), QPointF(17, 9)}));
            p.drawLine(QPointF(8, 9), QPointF(14, 9));
            p.drawLine(QPointF(8, 13), QPointF(12, 13));
            p.drawLine(QPointF(15, 19), QPointF(21, 13));
            break;
        }
    });
}

} // namespace qf
