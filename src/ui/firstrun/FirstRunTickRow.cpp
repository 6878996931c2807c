/*
 * Draws a language row as a tick box with a name and an optional size. The checked state and the
 * size text are pushed in through setTicked() and setSize(), which return early when nothing
 * changed and otherwise ask for a repaint. The size also feeds the spoken name and the size hint,
 * so setSize() updates all three together. Painting lays the parts out left to right first and
 * mirrors them for a right-to-left row.
 */
#include "ui/firstrun/FirstRunTickRow.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/firstrun/FirstRunRowLook.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kBox = 20;
constexpr int kHeight = 56;

} // namespace

FirstRunTickRow::FirstRunTickRow(const QString& code, const QString& name, QWidget* parent)
    : QAbstractButton(parent), m_code(code)
{
    setObjectName(u"first-run-more-"_s + code);
    setUpFirstRunRow(this, name, code);
    setFocusPolicy(Qt::StrongFocus);
}

void FirstRunTickRow::setTicked(bool ticked)
{
    if (ticked == isChecked())
        return;
    setChecked(ticked);
    update();
}

void FirstRunTickRow::setSize(const QString& size)
{
    // The size starts empty, so a first call with an empty text changes nothing and the plain name
    // set at construction stands.
    if (size == m_size)
        return;
    m_size = size;
    setAccessibleName(size.isEmpty() ? text() : text() + u", "_s + size);
    updateGeometry();
    update();
}

QSize FirstRunTickRow::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Four page spacings: before the box, after it, between name and size, and at the far edge.
    // All four count even while the size is empty.
    return {metrics.horizontalAdvance(text()) + metrics.horizontalAdvance(m_size) + kBox + 4 * spacing::page, kHeight};
}

void FirstRunTickRow::paintEvent(QPaintEvent*)
{
    const ThemeColors& colors = colorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
        QColor fill = colors.secondaryContainer;
        fill.setAlphaF(0.45);
        fillFirstRunRow(painter, this, fill);
    }
    if (hasFocus())
        ringFirstRunRow(painter, this);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const int boxX = rtl ? width() - spacing::page - kBox : spacing::page;
    const QRectF box(boxX, (height() - kBox) / 2.0, kBox, kBox);
    if (isChecked()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.primary);
        painter.drawRoundedRect(box, 3, 3);
        QPainterPath tick;
        tick.moveTo(box.left() + 4.5, box.center().y());
        // In a 20 wide box the tick runs from (4.5, 10) down to (8.5, 15) and up to (16, 5).
        tick.lineTo(box.left() + 8.5, box.bottom() - 5);
        tick.lineTo(box.right() - 4, box.top() + 5);
        painter.setPen(QPen(colors.onPrimary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        painter.setPen(QPen(colors.outline, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
    }
    const int start = spacing::page + kBox + spacing::page;
    const QFontMetrics metrics(font());
    // Includes the gap before the size, so the name box gives up both; the size box below takes
    // the gap off again and ends one page spacing from the edge.
    const int sizeWidth = m_size.isEmpty() ? 0 : metrics.horizontalAdvance(m_size) + spacing::page;
    QRect nameBox(start, 0, width() - start - spacing::page - sizeWidth, height());
    QRect sizeBox(width() - spacing::page - sizeWidth + spacing::page, 0, sizeWidth - spacing::page, height());
    if (rtl) {
        // QRect::right() is left + width - 1, hence the extra 1. In a row 400 wide, a box covering
        // 60 to 259 moves to 140 to 339, leaving the same 60 free on the other side.
        nameBox.moveLeft(width() - nameBox.right() - 1);
        sizeBox.moveLeft(width() - sizeBox.right() - 1);
    }
    painter.setFont(font());
    painter.setPen(colors.onSurface);
    painter.drawText(nameBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, text());
    if (!m_size.isEmpty()) {
        painter.setPen(colors.onSurfaceVariant);
        // Sizes are digits and Latin letters: always left to right.
        painter.setLayoutDirection(Qt::LeftToRight);
        painter.drawText(sizeBox, Qt::AlignVCenter | (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute,
                         m_size);
    }
}

} // namespace qf
