/*
 * Paints and runs one tappable tile. The constructor copies the look into the button's text, name
 * and tooltip and makes the marks as a child widget, which resizeEvent then keeps in place;
 * paintEvent draws the box and the label, asking labelScale for the shrink at the present width.
 * Mouse and keyboard taps both end in the button's clicked signal, which runs the tap function.
 */
#include "ui/pickers/PickerCell.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/shell/Theme.h"

namespace qf {

namespace {

constexpr double kRadius = 6;
constexpr double kInner = 4;

} // namespace

PickerCell::PickerCell(Look look, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), m_look(std::move(look))
{
    setObjectName(m_look.key);
    setText(m_look.label);
    setAccessibleName(m_look.hint.isEmpty() ? m_look.label : m_look.hint);
    if (!m_look.hint.isEmpty())
        setToolTip(m_look.hint);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    if (onTap)
        connect(this, &QAbstractButton::clicked, this, [tap = std::move(onTap)] { tap(); });
    if (m_look.marks && !m_look.marks->isEmpty()) {
        m_marks = new AffinityMarks(*m_look.marks, m_look.colors, m_look.dots, 3, this);
        // Marks that end up showing nothing are dropped, so a non-null m_marks means there is
        // something to place.
        if (m_marks->shownIds().isEmpty()) {
            delete m_marks;
            m_marks = nullptr;
        }
    }
}

void PickerCell::setLabelFont(const QFont& font)
{
    m_font = font;
    update();
}

double PickerCell::labelScale() const
{
    // With a width of 48 the room is 40, so a label 50 wide gives 0.8. A tile narrower than 8 has
    // negative room, which counts as 0.
    const double room = width() - 2 * kInner;
    const double needed = QFontMetricsF(m_font).horizontalAdvance(text());
    return needed > room && needed > 0 ? std::max(0.0, room) / needed : 1.0;
}

void PickerCell::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    if (m_marks) {
        const QSize size = m_marks->size();
        const int x = layoutDirection() == Qt::RightToLeft ? 3 : width() - 3 - size.width();
        m_marks->move(x, 2);
    }
}

void PickerCell::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PickerCell::paintEvent(QPaintEvent*)
{
    const ThemeColors& colors = colorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half of the 1.5 pen lies outside the path, so the inset of 0.75 keeps that border within the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(path, m_look.fill);
    if (underMouse() || isDown()) {
        QColor over = colors.onSurface;
        over.setAlphaF(isDown() ? 0.16f : 0.08f);
        painter.fillPath(path, over);
    }
    if (m_look.current || hasFocus()) {
        painter.setPen(QPen(hasFocus() ? colors.onSurface : colors.primary, hasFocus() ? 2.0 : 1.5));
        painter.drawPath(path);
    }
    // Shrunk to fit the tile, never grown past the level's size.
    const double scale = labelScale();
    // The floor of 0.5 keeps the size above zero, as Qt demands, when labelScale returns 0.
    QFont font = m_font;
    if (scale < 1.0)
        font.setPointSizeF(std::max(0.5, font.pointSizeF() * scale));
    painter.setFont(font);
    painter.setPen(colors.onSurface);
    painter.drawText(QRectF(rect()).adjusted(kInner, kInner, -kInner, -kInner),
                     int(Qt::AlignCenter) | Qt::TextSingleLine, text());
}

} // namespace qf
