/*
 * Draws the icons as strokes on the painter that lineIcon hands to the lambda; a few kinds use
 * shared shapes from IconShapes.h, wholly or in part. The figures spelled out here use one set of
 * coordinates, about 3 to 21 each way, whatever the size, so fitting them to the size is left to
 * lineIcon.
 */
#include "ui/info/InfoIcons.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/widgets/controls/IconShapes.h"
#include "ui/widgets/controls/LineIcon.h"

namespace qf {

QIcon infoIcon(InfoIcon icon, const QColor& color, int size)
{
    return lineIcon(color, size, [icon](QPainter& p) {
        switch (icon) {
        case InfoIcon::Help:
            drawHelpSign(p);
            break;
        case InfoIcon::Waiting:
            p.drawEllipse(QRectF(3, 3, 18, 18));
            p.drawLine(QPointF(12, 7), QPointF(12, 12));
            p.drawLine(QPointF(12, 12), QPointF(15.5, 14));
            break;
        case InfoIcon::Space:
            p.drawRoundedRect(QRectF(4, 4, 16, 6), 1.5, 1.5);
            p.drawRoundedRect(QRectF(4, 14, 16, 6), 1.5, 1.5);
            p.drawPoint(QPointF(7.5, 7));
            p.drawPoint(QPointF(7.5, 17));
            break;
        case InfoIcon::Bin:
            // The strokes below add a body that narrows from 11 wide at the top to 9 at the foot,
            // with two ribs inside it.
            drawBinLid(p);
            p.drawLine(QPointF(6.5, 6.5), QPointF(7.5, 20));
            p.drawLine(QPointF(7.5, 20), QPointF(16.5, 20));
            p.drawLine(QPointF(16.5, 20), QPointF(17.5, 6.5));
            p.drawLine(QPointF(10.5, 10), QPointF(10.5, 16.5));
            p.drawLine(QPointF(13.5, 10), QPointF(13.5, 16.5));
            break;
        case InfoIcon::Check: {
            // The fill takes the pen's own colour; save and restore keep that brush from staying
            // on the painter.
            p.save();
            p.setBrush(p.pen().color());
            p.drawEllipse(QRectF(3, 3, 18, 18));
            p.restore();
            // The tick is cut out of the disc, so it shows the background under it.
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.drawLine(QPointF(7.5, 12.5), QPointF(10.5, 15.5));
            p.drawLine(QPointF(10.5, 15.5), QPointF(16.5, 9));
            break;
        }
        case InfoIcon::Download: {
            QPainterPath cloud;
            cloud.moveTo(7, 17);
            cloud.cubicTo(3.5, 17, 3, 12.5, 6.5, 11.5);
            cloud.cubicTo(7, 7, 13.5, 5.5, 15.5, 9.5);
            cloud.cubicTo(19.5, 9, 21.5, 13, 19.5, 15.5);
            cloud.cubicTo(19, 16.5, 18, 17, 17, 17);
            // The path stays open at the bottom between x 17 and x 7, so no edge is stroked where
            // the arrow at x 12 comes through.
            p.drawPath(cloud);
            p.drawLine(QPointF(12, 11), QPointF(12, 19.5));
            p.drawLine(QPointF(9.5, 17), QPointF(12, 19.5));
            p.drawLine(QPointF(14.5, 17), QPointF(12, 19.5));
            break;
        }
        case InfoIcon::Info:
            drawInfoSign(p);
            break;
        }
    });
}

} // namespace qf
