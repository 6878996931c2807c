/*
 * Paints a row of labels in equal slots across the line or a centred part of it. The setters store
 * a value and ask for a repaint only when it changed, and paintEvent works out the slots afresh
 * from the current width.
 */
#include "ui/reader/LanguageLine.h"

#include <algorithm>

#include <QPainter>

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kGap = 12;
constexpr int kSide = 18;
constexpr int kAbove = 6;
constexpr int kBelow = 2;

} // namespace

LanguageLine::LanguageLine(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"reader-lang-line"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LanguageLine::setLabels(const QStringList& labels)
{
    if (labels == m_labels)
        return;
    m_labels = labels;
    setToolTip(labels.join(u'\n'));
    update();
}

void LanguageLine::setSpan(int width)
{
    if (width == m_span)
        return;
    m_span = width;
    update();
}

QSize LanguageLine::sizeHint() const
{
    return QSize(200, kAbove + fontMetrics().height() + kBelow);
}

void LanguageLine::paintEvent(QPaintEvent* /*event*/)
{
    // Also keeps the division by the label count from meeting zero.
    if (m_labels.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const int outer = m_span > 0 ? std::min(m_span, width()) : width();
    const int left = (width() - outer) / 2 + kSide;
    const int span = std::max(0, outer - 2 * kSide);
    const int count = int(m_labels.size());
    // In a width of 400 with two labels, span is 364 and each share (364 - 12) / 2 = 176.
    const int share = std::max(0, (span - kGap * (count - 1)) / count);
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    for (int i = 0; i < count; ++i) {
        // Right to left, the first label takes the rightmost slot.
        const int slot = mirrored ? count - 1 - i : i;
        const QRect box(left + slot * (share + kGap), kAbove, share, fontMetrics().height());
        painter.drawText(box, Qt::AlignLeading | Qt::AlignVCenter,
                         fontMetrics().elidedText(m_labels.at(i), Qt::ElideRight, share));
    }
}

} // namespace qf
