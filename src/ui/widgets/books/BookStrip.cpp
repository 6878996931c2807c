/*
 * Draws a row of bars, one slot per listed book, with heights taken from the book's count relative
 * to the largest count. The constructor finds that maximum and creates the slots, place() spreads
 * them over the width on resizing, and the slots ask the strip for height and colour when they
 * paint. Without a positive maximum there are no slots and the preferred size is zero.
 */
#include "ui/widgets/books/BookStrip.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/widgets/fit/FitMath.h"

namespace qf {

namespace {

// One book's slot: the bar standing on the bottom edge; the whole slot takes taps.
class BookSlot : public QWidget
{
public:
    // The slot keeps a plain pointer to the strip, which is also its parent and so outlives it.
    BookSlot(const BookStrip* strip, int book, std::function<void(int)> onTap, QWidget* parent)
        : QWidget(parent), m_strip(strip), m_book(book), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->setAccepted(event->button() == Qt::LeftButton); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap(m_book);
        event->accept();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double h = m_strip->barHeight(m_book);
        // Half a pixel is left free on both sides, which makes a gap of one pixel between
        // neighbouring bars.
        const QRectF bar(0.5, height() - h, std::max(0.0, width() - 1.0), h);
        QPainterPath path;
        // The shape reaches 2 pixels below the bar and the clip cuts that off, so only the top
        // corners look rounded.
        path.addRoundedRect(bar.adjusted(0, 0, 0, 2), 2, 2);
        painter.setClipRect(bar);
        painter.fillPath(path, m_strip->barColor(m_book));
    }

private:
    const BookStrip* m_strip;
    int m_book;
    std::function<void(int)> m_onTap;
};

} // namespace

BookStrip::BookStrip(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    // The maximum covers the counts of books that are not listed too, so the bars keep their scale
    // when fewer books are shown.
    for (int count : std::as_const(m_options.counts))
        m_max = std::max(m_max, count);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_max <= 0)
        return;
    for (int book : std::as_const(m_options.books)) {
        auto* slot = new BookSlot(this, book, m_options.onTap, this);
        slot->setObjectName(QStringLiteral("book-strip-") + QString::number(book));
        const QString name = m_options.nameOf ? m_options.nameOf(book) : QString::number(book);
        slot->setToolTip(name + QStringLiteral("  ") + QString::number(m_options.counts.value(book, 0)));
        m_slots.append(slot);
    }
}

double BookStrip::barHeight(int book) const
{
    return fit::bookBarHeight(m_options.counts.value(book, 0), m_max);
}

QColor BookStrip::barColor(int book) const
{
    // No theme colours yet: the palette's roles stand for primary, surface and outline variant.
    if (m_options.inScope && !m_options.inScope(book))
        return palette().color(QPalette::Mid);
    if (m_options.counts.value(book, 0) != 0)
        return palette().color(QPalette::Highlight);
    return palette().color(QPalette::Midlight);
}

QSize BookStrip::sizeHint() const
{
    if (m_max <= 0)
        return {0, 0};
    const QMargins& m = m_options.insets;
    // Asks for 4 pixels per slot, so 66 books want 264 plus the insets.
    return {static_cast<int>(m_slots.size()) * 4 + m.left() + m.right(),
            static_cast<int>(fit::kBookSlotHeight) + m.top() + m.bottom()};
}

QSize BookStrip::minimumSizeHint() const
{
    return sizeHint();
}

void BookStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void BookStrip::place()
{
    if (m_slots.isEmpty())
        return;
    const QRect inner = rect().marginsRemoved(m_options.insets);
    const double slotWidth = static_cast<double>(inner.width()) / static_cast<double>(m_slots.size());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        // Right-to-left reverses the positions: of three slots, the first goes to position 2.
        const auto at = static_cast<double>(rtl ? m_slots.size() - 1 - i : i);
        const int left = inner.x() + static_cast<int>(std::lround(at * slotWidth));
        // Rounding the shared edges and not the widths leaves no gaps or overlaps: three slots in
        // 100 pixels have edges at 0, 33, 67 and 100, so their widths are 33, 34 and 33.
        const int right = inner.x() + static_cast<int>(std::lround((at + 1) * slotWidth));
        m_slots[i]->setGeometry(left, inner.y(), right - left, static_cast<int>(fit::kBookSlotHeight));
    }
}

} // namespace qf
