/*
 * Draws a check box by hand in the theme's colours, while QCheckBox keeps the state and does the
 * toggling. Painting goes from back to front: the focus disc, the box, then the tick, so a
 * different order would cover the mark. No label text is drawn.
 */
#include "ui/library/TickBox.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/shell/Theme.h"

namespace qf {

namespace {

constexpr int kSide = 18; // the box
constexpr int kRoom = 28; // the widget, with room for the focus ring

} // namespace

TickBox::TickBox(QWidget* parent) : QCheckBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize TickBox::sizeHint() const
{
    return {kRoom, kRoom};
}

// The whole widget takes clicks, including the margin around the smaller painted box.
bool TickBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void TickBox::paintEvent(QPaintEvent*)
{
    const ThemeColors& colors = colorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centred: at 28 wide, (28 - 18) / 2 = 5, so the box runs from 5 to 23.
    const QRectF box(QPointF((width() - kSide) / 2.0, (height() - kSide) / 2.0), QSizeF(kSide, kSide));
    QColor edge = isChecked() ? colors.primary : colors.onSurfaceVariant;
    QColor fill = isChecked() ? colors.primary : Qt::transparent;
    if (!isEnabled()) {
        edge = colors.onSurface;
        edge.setAlphaF(0.38);
        // Copies the edge with its 0.38 alpha, so box and border fade alike.
        if (isChecked())
            fill = edge;
    }
    if (hasFocus()) {
        QColor ring = colors.primary;
        ring.setAlphaF(0.3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ring);
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.setPen(QPen(edge, 2));
    painter.setBrush(fill);
    // The 2 wide pen straddles its path; the inset of 1 keeps the stroke inside the 18 pixel
    // square.
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    if (isChecked()) {
        QPainterPath tick;
        tick.moveTo(box.left() + kSide * 0.22, box.top() + kSide * 0.52);
        tick.lineTo(box.left() + kSide * 0.42, box.top() + kSide * 0.72);
        tick.lineTo(box.left() + kSide * 0.78, box.top() + kSide * 0.30);
        painter.setPen(
            QPen(isEnabled() ? colors.onPrimary : colors.surface, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    }
}

} // namespace qf
