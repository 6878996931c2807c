#include "ui/diagnostics/RequestLogList.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/Clipboard.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kGap = 10;      // under each row
constexpr int kLineGap = 2;   // between the sentence and the technical line
constexpr int kTall = 100000; // room enough for any one wrapped line

int wrappedHeight(const QFontMetrics& metrics, int width, const QString& text)
{
    return metrics.boundingRect(QRect(0, 0, std::max(1, width), kTall), Qt::TextWordWrap | Qt::TextWrapAnywhere, text)
        .height();
}

} // namespace

RequestLogList::RequestLogList(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"req-lines"_s);
    setFocusPolicy(Qt::ClickFocus);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void RequestLogList::setRows(QList<RequestLogRow> rows)
{
    if (rows == m_rows)
        return;
    if (m_picked >= 0 && m_picked < m_rows.size()) {
        // A new request comes on top: the picked one moves down with its row.
        const RequestLogRow keep = m_rows[m_picked];
        const qsizetype at = rows.indexOf(keep);
        m_picked = at < 0 ? -1 : static_cast<int>(at);
    }
    m_rows = std::move(rows);
    m_measuredWidth = -1;
    updateGeometry();
    update();
}

QFont RequestLogList::techFont() const
{
    QFont small = font();
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.9);
    return small;
}

const QList<int>& RequestLogList::tops(int width) const
{
    if (width == m_measuredWidth)
        return m_tops;
    m_measuredWidth = width;
    m_tops.clear();
    m_sentenceHeights.clear();
    const QFontMetrics body(font());
    const QFontMetrics small(techFont());
    int y = 0;
    for (const RequestLogRow& row : m_rows) {
        m_tops.append(y);
        const int said = wrappedHeight(body, width, row.sentence);
        m_sentenceHeights.append(said);
        y += said + kLineGap + wrappedHeight(small, width, row.tech) + kGap;
    }
    m_tops.append(y);
    return m_tops;
}

int RequestLogList::heightForWidth(int width) const
{
    return tops(width).last();
}

QSize RequestLogList::sizeHint() const
{
    const int width = m_measuredWidth > 0 ? m_measuredWidth : 400;
    return {width, heightForWidth(width)};
}

int RequestLogList::rowAt(const QPoint& point) const
{
    const QList<int>& top = tops(width());
    const auto after = std::upper_bound(top.begin(), top.end(), point.y());
    const int row = static_cast<int>(after - top.begin()) - 1;
    return row >= 0 && row < m_rows.size() ? row : -1;
}

void RequestLogList::paintEvent(QPaintEvent* event)
{
    const QList<int>& top = tops(width());
    const ThemeColors& colours = colorsOf(this);
    QPainter painter(this);
    const QRect area = event->rect();
    // Only the rows in the painted area: the first one ending below its top, up to its bottom.
    auto first = std::upper_bound(top.begin(), top.end(), area.top());
    int row = std::max(0, static_cast<int>(first - top.begin()) - 1);
    const QFont small = techFont();
    for (; row < m_rows.size() && top[row] <= area.bottom(); ++row) {
        const int y = top[row];
        const int said = m_sentenceHeights[row];
        if (row == m_picked)
            painter.fillRect(QRect(0, y - kGap / 2, width(), top[row + 1] - y), colours.secondaryContainer);
        painter.setFont(font());
        painter.setPen(row == m_picked ? colours.onSecondaryContainer : palette().color(QPalette::WindowText));
        painter.drawText(QRect(0, y, width(), said), Qt::TextWordWrap | Qt::TextWrapAnywhere, m_rows[row].sentence);
        painter.setFont(small);
        painter.setPen(row == m_picked ? colours.onSecondaryContainer : colours.onSurfaceVariant);
        painter.drawText(QRect(0, y + said + kLineGap, width(), top[row + 1] - kGap - (y + said + kLineGap)),
                         Qt::TextWordWrap | Qt::TextWrapAnywhere, m_rows[row].tech);
    }
}

void RequestLogList::mousePressEvent(QMouseEvent* event)
{
    m_picked = rowAt(event->position().toPoint());
    update();
    QWidget::mousePressEvent(event);
}

void RequestLogList::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) && m_picked >= 0 && m_picked < m_rows.size()) {
        (void)copyPlain(m_rows[m_picked].sentence + u'\n' + m_rows[m_picked].tech);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RequestLogList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}

void RequestLogList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_measuredWidth = -1;
        updateGeometry();
    }
}

} // namespace qf
