/*
 * Paints the word study's line figures and hands each one out as a QIcon. wordStudyIcon() passes
 * lineIcon() a callback that holds the chosen figure, and draw() picks the strokes for it on the
 * painter it is given. The speaker's body is shared by the sounding and the muted figure, while
 * the stop, info, help and plus signs come from the common icon shapes. Nothing is stored between
 * calls.
 */
#include "ui/original/wordstudy/WordStudyIcons.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/widgets/controls/IconShapes.h"
#include "ui/widgets/controls/LineIcon.h"

namespace qf {

namespace {

// Every figure is drawn on a 24 by 24 grid.
void drawSpeaker(QPainter& p)
{
    QPainterPath body;
    body.moveTo(4, 9.5);
    body.lineTo(8, 9.5);
    body.lineTo(13, 5);
    body.lineTo(13, 19);
    body.lineTo(8, 14.5);
    body.lineTo(4, 14.5);
    body.closeSubpath();
    p.drawPath(body);
}

void draw(QPainter& p, WordStudyIcon icon)
{
    // There is no default case, so a new enumerator without a case here would leave its icon
    // blank.
    switch (icon) {
    case WordStudyIcon::Speaker:
        drawSpeaker(p);
        // Qt counts arc angles in sixteenths of a degree from three o'clock, so each wave runs
        // from 50 degrees below to 50 above the middle line. Both boxes are centred on y 12 like
        // the speaker; their right edges, 17 and 21, set how far the waves reach.
        p.drawArc(QRectF(11, 8, 6, 8), -50 * 16, 100 * 16);
        p.drawArc(QRectF(11, 5, 10, 14), -50 * 16, 100 * 16);
        break;
    case WordStudyIcon::SpeakerOff:
        drawSpeaker(p);
        p.drawLine(QPointF(16, 9), QPointF(21, 15));
        p.drawLine(QPointF(21, 9), QPointF(16, 15));
        break;
    case WordStudyIcon::Stop:
        drawStopSquare(p, false);
        break;
    case WordStudyIcon::List:
        for (const double y : {7.0, 12.0, 17.0}) {
            p.drawPoint(QPointF(5, y));
            p.drawLine(QPointF(9, y), QPointF(20, y));
        }
        break;
    case WordStudyIcon::Info:
    case WordStudyIcon::InfoFilled:
        drawInfoSign(p, icon == WordStudyIcon::InfoFilled);
        break;
    case WordStudyIcon::Help:
        drawHelpSign(p);
        break;
    case WordStudyIcon::Feedback: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(4, 5, 16, 11), 2.5, 2.5);
        p.drawPath(bubble);
        // The tail's two strokes start and end on y 16, the bubble's lower edge (5 + 11), so that
        // edge closes the triangle.
        p.drawLine(QPointF(8, 16), QPointF(8, 20));
        p.drawLine(QPointF(8, 20), QPointF(12, 16));
        p.drawLine(QPointF(8, 10.5), QPointF(16, 10.5));
        break;
    }
    case WordStudyIcon::Plus:
        drawPlus(p);
        break;
    case WordStudyIcon::ChevronDown:
        p.drawLine(QPointF(6, 9), QPointF(12, 15));
        p.drawLine(QPointF(12, 15), QPointF(18, 9));
        break;
    case WordStudyIcon::ChevronUp:
        p.drawLine(QPointF(6, 15), QPointF(12, 9));
        p.drawLine(QPointF(12, 9), QPointF(18, 15));
        break;
    case WordStudyIcon::ChevronEnd:
        p.drawLine(QPointF(9, 6), QPointF(15, 12));
        p.drawLine(QPointF(15, 12), QPointF(9, 18));
        break;
    }
}

} // namespace

QIcon wordStudyIcon(WordStudyIcon icon, const QColor& color, int size)
{
    return lineIcon(color, size, [icon](QPainter& p) { draw(p, icon); });
}

} // namespace qf
