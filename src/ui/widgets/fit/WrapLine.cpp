/*
 * Groups the non-empty items into lines by the width of their size hints, then either places them
 * or just adds up the height they need. One routine does both, so the height measured for a width
 * agrees with the later placement at that width. The size hint assumes a single unbroken line,
 * while the minimum is the largest item minimum.
 */
#include "ui/widgets/fit/WrapLine.h"

#include <algorithm>

namespace qf {

WrapLine::WrapLine(QWidget* parent, int spacing, int lineSpacing, Qt::Alignment lineAlign)
    : ItemListLayout(parent, SetDefaultConstraint), m_spacing(spacing), m_lineSpacing(lineSpacing), m_align(lineAlign)
{
}

QSize WrapLine::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (QLayoutItem* item : items()) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_spacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
}

QSize WrapLine::minimumSize() const
{
    QSize s;
    for (QLayoutItem* item : items())
        if (!item->isEmpty())
            s = s.expandedTo(item->minimumSize());
    return s;
}

int WrapLine::run(const QRect& rect, bool placing) const
{
    QList<QList<QLayoutItem*>> lines(1);
    QList<int> widths(1, 0);
    for (QLayoutItem* item : items()) {
        if (item->isEmpty())
            continue;
        const int w = item->sizeHint().width();
        // The first test keeps an item wider than the rect on its own line instead of leaving an
        // empty line above it. With spacing 4 and width 100, items of 60, 30 and 20 reach 60, 94
        // and then 118, so the third starts a new line.
        if (!lines.last().isEmpty() && widths.last() + m_spacing + w > rect.width()) {
            lines.append(QList<QLayoutItem*>());
            widths.append(0);
        }
        widths.last() += (lines.last().isEmpty() ? 0 : m_spacing) + w;
        lines.last().append(item);
    }
    const bool rtl = rightToLeft();
    int y = rect.y();
    for (qsizetype l = 0; l < lines.size(); ++l) {
        int height = 0;
        for (QLayoutItem* item : lines[l])
            height = std::max(height, item->sizeHint().height());
        if (placing) {
            const int spare = std::max(0, rect.width() - widths[l]);
            // x runs from the start side; end alignment starts after the spare room.
            int x = m_align & Qt::AlignHCenter ? spare / 2 : (m_align & Qt::AlignLeft ? 0 : spare);
            for (QLayoutItem* item : lines[l]) {
                const QSize s = item->sizeHint();
                // Right to left mirrors x: the item ends x pixels before the right edge.
                const int left = rtl ? rect.x() + rect.width() - x - s.width() : rect.x() + x;
                item->setGeometry(QRect(QPoint(left, y + (height - s.height()) / 2), s));
                x += s.width() + m_spacing;
            }
        }
        y += height + (l + 1 < lines.size() ? m_lineSpacing : 0);
    }
    return y - rect.y();
}

} // namespace qf
