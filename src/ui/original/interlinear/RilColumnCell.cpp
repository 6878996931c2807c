/*
 * Draws one word column as a stack of centred lines in a widget of fixed size. The constructor
 * decides the lines, their fonts and heights and from these the size; paintEvent() walks the same
 * list down with the stored heights. Without tags the cell has a single line, no box and no
 * reaction to mouse or keys.
 */
#include "ui/original/interlinear/RilColumnCell.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kPad = 4;
constexpr int kLeast = 48;

// Rounds to whole pixels: 0.62 of a 21 px text is 13.02, so 13. The floor of 1 keeps the size one
// that Qt accepts.
QFont sized(const QFont& base, double px, bool italic = false)
{
    QFont font = base;
    font.setPixelSize(std::max(1, int(std::lround(px))));
    font.setItalic(italic);
    return font;
}

} // namespace

RilColumnCell::RilColumnCell(RilWord word, bool heading, double fontSize, int maxWidth, QWidget* parent)
    : QWidget(parent), m_word(std::move(word))
{
    const QFont base = font();
    m_lines.append(
        {m_word.text, heading ? sized(base, fontSize * 0.8, true) : sized(base, fontSize), false, heading ? 1 : 0, 0});
    // The order of the appends is the order on screen. The original word and the gloss are left
    // out when empty, so no blank line takes up height.
    if (m_word.tagged()) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        if (!m_word.orig.isEmpty())
            m_lines.append({m_word.orig, sized(base, fontSize * 1.05), m_word.hebrew, 2, 0});
        m_lines.append({m_word.strongs.join(u' '), sized(base, fontSize * 0.62), false, 1, 0});
        if (!m_word.gloss.isEmpty())
            m_lines.append({m_word.gloss, sized(base, fontSize * 0.62, true), false, 1, 0});
    }
    double width = 0;
    double height = 0;
    for (Line& line : m_lines) {
        const QFontMetricsF metrics(line.font);
        width = std::max(width, metrics.horizontalAdvance(line.text));
        // A fifth more than the font's height as leading, kept in the line because painting moves
        // down by the same amount.
        line.height = metrics.height() * 1.2;
        height += line.height;
    }
    int w = int(std::ceil(width)) + 2 * kPad;
    int h = int(std::ceil(height)) + 2 * kPad;
    // Text 30.2 wide gives 31 + 8 = 39, which a tagged cell raises to 48 so that it can be tapped
    // easily.
    if (m_word.tagged()) {
        w = std::max(w, kLeast);
        h = std::max(h, kLeast);
    }
    // The width is capped but the height is not. A cap under 48 counts as 48, so it cannot undo
    // the least size above.
    setFixedSize(std::min(w, std::max(kLeast, maxWidth)), h);
}

void RilColumnCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colours = colorsOf(this);
    if (m_word.tagged()) {
        QColor fill = colours.secondaryContainer;
        fill.setAlphaF(hasFocus() || underMouse() ? 0.6f : 0.3f);
        painter.setPen(hasFocus() ? QPen(colours.primary, 1) : Qt::NoPen);
        painter.setBrush(fill);
        // The half-pixel inset keeps the one-pixel focus outline inside the widget instead of
        // cutting it at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius::box, radius::box);
    }
    const double width = this->width() - 2 * kPad;
    double y = kPad;
    for (const Line& line : std::as_const(m_lines)) {
        const QFontMetricsF metrics(line.font);
        painter.setFont(line.font);
        painter.setPen(line.role == 2 ? colours.primary : line.role == 1 ? colours.outline : colours.onSurface);
        painter.setLayoutDirection(line.rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // A line wider than the capped cell is shortened with an ellipsis here, so the list keeps
        // its full text.
        painter.drawText(QRectF(kPad, y, width, line.height),
                         int(Qt::AlignHCenter | Qt::AlignVCenter) | Qt::TextSingleLine,
                         metrics.elidedText(line.text, Qt::ElideRight, width));
        y += line.height;
    }
}

// Acts on release and only inside the cell, so a press that is dragged off opens nothing.
void RilColumnCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_word.tagged() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) {
        event->accept();
        onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

// Return and the keypad's Enter are separate keys in Qt, hence both.
void RilColumnCell::keyPressEvent(QKeyEvent* event)
{
    if (m_word.tagged() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onTap) {
        event->accept();
        onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qf
