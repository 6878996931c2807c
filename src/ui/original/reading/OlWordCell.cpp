/*
 * Draws one word of the original text as a small painted tile, with transliteration and meaning
 * below it. The constructor measures the texts once and fixes the size, and paintEvent() lays out
 * the same lines with the same fonts and line factors, so the two must be changed together. Light
 * and stretch marks are backgrounds that do not affect the size, which is why setLit() just
 * repaints. Taps and long presses leave through the onTap and onLongPress callbacks, which may be
 * empty.
 */
#include "ui/original/reading/OlWordCell.h"

#include <algorithm>
#include <cmath>

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kPadX = 4;
constexpr int kPadY = 3;
constexpr int kMeaningLines = 3;
constexpr double kWordLine = 1.35;
constexpr double kSmallLine = 1.25;

QFont italic(QFont font)
{
    font.setItalic(true);
    return font;
}

// The lines of a text wrapped at the width, at most `most`, the last cut with an ellipsis.
QStringList wrapped(const QString& text, const QFont& font, double width, int most)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // At index most - 1 all the text still left goes into one line, elided at the width: with
        // most 3, two wrapped lines and then the rest, uncut if it fits.
        if (lines.size() == most - 1) {
            const QString rest = text.mid(line.textStart());
            lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

} // namespace

OlWordCell::OlWordCell(OlWordLook look, QWidget* parent) : QWidget(parent), m_look(std::move(look))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    measure();
    setFixedSize(m_size);
    // An unpainted child that carries the stretch key as its object name; it lets the mouse
    // through so the cell itself still gets the click.
    if (!m_look.stretchKey.isEmpty()) {
        auto* box = new QWidget(this);
        box->setObjectName(m_look.stretchKey);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setGeometry(rect());
    }
    if (!m_meaningLines.isEmpty() && !m_look.meaningKey.isEmpty()) {
        // The meaning is painted by the cell; this box names it for tests and screen readers.
        auto* box = new QWidget(this);
        box->setObjectName(m_look.meaningKey);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setAccessibleName(m_look.meaning.line);
        box->setGeometry(0, m_meaningTop, m_size.width(), m_size.height() - m_meaningTop);
    }
}

void OlWordCell::measure()
{
    const QFontMetricsF word(m_look.word);
    // A fallback meaning is set in italics, and paintEvent() makes the same choice; measuring the
    // upright font would give wrong breaks and widths.
    const QFont small = m_look.meaning.fallback ? italic(m_look.small) : m_look.small;
    const QFontMetricsF smallMetrics(small);
    const QFontMetricsF translit(italic(m_look.small));
    const double most = m_look.maxWidth - 2 * kPadX;
    double width = word.horizontalAdvance(m_look.text);
    if (!m_look.translit.isEmpty())
        width = std::max(width, translit.horizontalAdvance(m_look.translit));
    if (!m_look.meaning.line.isEmpty())
        width = std::max(width, smallMetrics.horizontalAdvance(m_look.meaning.line));
    // Rounded up with one pixel to spare so that rounding does not elide a text that fits. With
    // maxWidth 150 the cap is 142: a widest text of 60.2 gives 62 and a cell 70 wide, one of 200
    // gives 142 and a cell 150 wide, its meaning wrapped.
    width = std::min(std::ceil(width) + 1, most);
    double height = word.height() * kWordLine;
    if (!m_look.translit.isEmpty())
        height += translit.height() * kSmallLine;
    m_meaningLines.clear();
    m_meaningTop = kPadY + int(height);
    if (!m_look.meaning.line.isEmpty()) {
        m_meaningLines = wrapped(m_look.meaning.line, small, width, kMeaningLines);
        height += smallMetrics.height() * kSmallLine * double(m_meaningLines.size());
    }
    m_size = QSize(int(width) + 2 * kPadX, int(std::ceil(height)) + 2 * kPadY);
}

void OlWordCell::setLit(bool on)
{
    if (m_look.lit == on)
        return;
    m_look.lit = on;
    update();
}

void OlWordCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& colours = colorsOf(this);
    // Inset by half of the 1.5 pen, so the outline of a stretch end is not clipped at the widget's
    // edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    // The light wins over the stretch marks; without it, fill and outline can both be drawn, for a
    // word that lies in the stretch and ends it.
    if (m_look.lit) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours.readAloud);
        painter.drawRoundedRect(box, radius::field, radius::field);
    } else if (m_look.inStretch || m_look.stretchEnd) {
        if (m_look.inStretch) {
            QColor fill = colours.secondaryContainer;
            fill.setAlphaF(0.45f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(box, radius::field, radius::field);
        }
        if (m_look.stretchEnd) {
            painter.setPen(QPen(colours.primary, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(box, radius::field, radius::field);
        }
    }
    if (hasFocus()) {
        painter.setPen(QPen(colours.primary, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, radius::field, radius::field);
    }

    const double width = this->width() - 2 * kPadX;
    double y = kPadY;
    // Draws one line at y and moves y down by its height, so the calls below must run in the order
    // the lines are stacked. A word or transliteration wider than the cell is elided here.
    auto line = [&](const QString& text, const QFont& font, double lineHeight, const QColor& colour, bool rtl) {
        const QFontMetricsF metrics(font);
        const double h = metrics.height() * lineHeight;
        painter.setFont(font);
        painter.setPen(colour);
        painter.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        const QString shown = metrics.elidedText(text, Qt::ElideRight, width);
        painter.drawText(QRectF(kPadX, y, width, h), int(Qt::AlignHCenter | Qt::AlignVCenter) | Qt::TextSingleLine,
                         shown);
        y += h;
    };
    line(m_look.text, m_look.word, kWordLine, colours.onSurface, m_look.hebrew);
    if (!m_look.translit.isEmpty())
        line(m_look.translit, italic(m_look.small), kSmallLine, colours.onSurfaceVariant, false);
    const QFont small = m_look.meaning.fallback ? italic(m_look.small) : m_look.small;
    const QColor meaningColour = m_look.meaning.fallback ? colours.onSurfaceVariant : colours.onSurface;
    // A fallback meaning is drawn left to right even when the edition runs right to left.
    for (const QString& text : std::as_const(m_meaningLines))
        line(text, small, kSmallLine, meaningColour, !m_look.meaning.fallback && m_look.editionRtl);
}

void OlWordCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap) {
        event->accept();
        onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void OlWordCell::contextMenuEvent(QContextMenuEvent* event)
{
    if (onLongPress) {
        event->accept();
        onLongPress();
    }
}

void OlWordCell::keyPressEvent(QKeyEvent* event)
{
    // Other keys go to the base class, which ignores them, so they travel up to the parent
    // widgets.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onTap) {
        event->accept();
        onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qf
