/*
 * Lays out and paints a column of wrapped rows whose exact heights are found lazily. tops() gives
 * the rows estimated heights for a width, measureDownTo() replaces these with exact ones from the
 * top down, and painting and hit testing call it before they read m_tops. An m_width of -1 marks
 * the layout as stale; setRows() and a font change set it, and the next query rebuilds. Exact
 * heights outlive a rebuild in m_known, keyed by the row's texts. The const methods change these
 * mutable caches, so a reading call can also move rows and ask for a new layout.
 */
#include "ui/diagnostics/RequestLogList.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/host/Clipboard.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kGap = 10;      // under each row
constexpr int kLineGap = 2;   // between the sentence and the technical line
constexpr int kTall = 100000; // room enough for any one wrapped line

// The wrap flags must stay the same as in paintEvent(), or the painted text would break into other
// lines than the height allows for. A width of 0 counts as 1.
int wrappedHeight(const QFontMetrics& metrics, int width, const QString& text)
{
    return metrics.boundingRect(QRect(0, 0, std::max(1, width), kTall), Qt::TextWordWrap | Qt::TextWrapAnywhere, text)
        .height();
}

} // namespace

RequestLogList::RequestLogList(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"req-lines"_s);
    // The click that picks a row also brings the keyboard focus that Ctrl+C needs.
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
        // Found by value before m_rows is replaced: with one new row on top, a pick at 2 becomes
        // 3. Among rows with equal texts the topmost takes the pick; a row that is gone leaves -1.
        const qsizetype at = rows.indexOf(keep);
        m_picked = at < 0 ? -1 : static_cast<int>(at);
    }
    m_rows = std::move(rows);
    // The texts of requests gone from the list are forgotten now and then.
    if (m_known.size() > 2 * m_rows.size() + 64)
        m_known.clear();
    // Forces tops() to rebuild although the width is the same. m_knownWidth stays, so heights
    // measured earlier are still used.
    m_width = -1;
    updateGeometry();
    update();
}

QFont RequestLogList::techFont() const
{
    QFont small = font();
    // A font sized in pixels reports -1 here and keeps its size.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(small.pointSizeF() * 0.9);
    return small;
}

namespace {

QString textKey(const RequestLogRow& row)
{
    return row.sentence + u'\n' + row.tech;
}

// Lines a text takes at a width, judged from its length and the font's average character width.
int guessedHeight(const QFontMetrics& metrics, int width, const QString& text)
{
    // At width 400 and an average of 8 per character a line holds 50, so 120 characters give (120
    // + 49) / 50 = 3 lines. Empty text still counts as one line.
    const qsizetype perLine = std::max<qsizetype>(1, std::max(1, width) / std::max(1, metrics.averageCharWidth()));
    const qsizetype lines = std::max<qsizetype>(1, (text.size() + perLine - 1) / perLine);
    return static_cast<int>(lines) * metrics.lineSpacing();
}

} // namespace

RequestLogList::Height RequestLogList::measured(const RequestLogRow& row) const
{
    // Reads m_width, so tops() must have set it first. A sentence of 40 and a technical line of 15
    // give a row of 40 + 2 + 15 + 10 = 67.
    const int said = wrappedHeight(QFontMetrics(font()), m_width, row.sentence);
    return {said, said + kLineGap + wrappedHeight(QFontMetrics(techFont()), m_width, row.tech) + kGap};
}

RequestLogList::Height RequestLogList::estimated(const RequestLogRow& row, int width) const
{
    const int said = guessedHeight(QFontMetrics(font()), width, row.sentence);
    return {said, said + kLineGap + guessedHeight(QFontMetrics(techFont()), width, row.tech) + kGap};
}

void RequestLogList::retop() const
{
    // One entry more than there are rows, so top[row + 1] is valid for the last row too: heights
    // 50 and 67 give 0, 50, 117, and an empty list gives 0.
    m_tops.resize(m_heights.size() + 1);
    int y = 0;
    for (qsizetype i = 0; i < m_heights.size(); ++i) {
        m_tops[i] = y;
        y += m_heights[i].row;
    }
    m_tops[m_heights.size()] = y;
}

const QList<int>& RequestLogList::tops(int width) const
{
    if (width == m_width)
        return m_tops;
    // The key holds texts but no width, so heights from another width must go.
    if (width != m_knownWidth) {
        m_known.clear();
        m_knownWidth = width;
    }
    m_width = width;
    m_heights.clear();
    m_heights.reserve(m_rows.size());
    for (const RequestLogRow& row : m_rows)
        m_heights.append(estimated(row, width));
    // Rows already measured at this width keep their heights, from the top down.
    m_exact = 0;
    // Stops at the first unknown row, because m_exact has to count an unbroken run from the top.
    // Known rows below a new one stay estimated for now; measureDownTo() later takes their heights
    // from m_known without laying out the text.
    while (m_exact < m_rows.size()) {
        const auto known = m_known.constFind(textKey(m_rows[m_exact]));
        if (known == m_known.constEnd())
            break;
        m_heights[m_exact++] = *known;
    }
    retop();
    return m_tops;
}

void RequestLogList::measureDownTo(int y) const
{
    tops(width());
    if (m_exact >= m_rows.size() || m_tops[m_exact] > y)
        return;
    const int before = m_tops.last();
    // The test uses the shifted tops. With y = 100 and tops 0, 60, 120, a first row that grows by
    // 50 puts the second at 110, and the loop ends.
    while (m_exact < m_rows.size() && m_tops[m_exact] <= y) {
        const QString key = textKey(m_rows[m_exact]);
        auto known = m_known.constFind(key);
        if (known == m_known.constEnd())
            known = m_known.insert(key, measured(m_rows[m_exact]));
        // Negative when the estimate was too tall; the rows below then move up. It must be taken
        // before the estimate is overwritten.
        const int grew = known->row - m_heights[m_exact].row;
        m_heights[m_exact] = *known;
        // Only what lies below the row moves.
        for (qsizetype i = m_exact + 1; i < m_tops.size(); ++i)
            m_tops[i] += grew;
        ++m_exact;
    }
    // Painting comes through here, so the layout is asked again just when the total height has
    // changed.
    if (m_tops.last() != before)
        const_cast<RequestLogList*>(this)->updateGeometry();
}

int RequestLogList::heightForWidth(int width) const
{
    if (width == m_width)
        return m_tops.last();
    // Makes this width the cached layout. The loop below leaves the caches alone, so a passing
    // question about another width costs no measured heights.
    if (width == this->width() || m_width < 0)
        return tops(width).last();
    // Another width the layout only asks about: an estimate, keeping what was measured.
    int height = 0;
    for (const RequestLogRow& row : m_rows)
        height += estimated(row, width).row;
    return height;
}

QSize RequestLogList::sizeHint() const
{
    const int width = m_width > 0 ? m_width : 400;
    return {width, heightForWidth(width)};
}

int RequestLogList::rowAt(const QPoint& point) const
{
    measureDownTo(point.y());
    const QList<int>& top = m_tops;
    // Finds the first top greater than y; the row is the one before. With tops 0, 50, 117, y = 50
    // gives row 1, while y = 117 gives 2, which is past the end and becomes -1. The gap under a
    // row belongs to that row.
    const auto after = std::upper_bound(top.begin(), top.end(), point.y());
    const int row = static_cast<int>(after - top.begin()) - 1;
    return row >= 0 && row < m_rows.size() ? row : -1;
}

void RequestLogList::paintEvent(QPaintEvent* event)
{
    const QRect area = event->rect();
    measureDownTo(area.bottom());
    const QList<int>& top = m_tops;
    const ThemeColors& colours = colorsOf(this);
    QPainter painter(this);
    // Only the rows in the painted area: the first one ending below its top, up to its bottom.
    auto first = std::upper_bound(top.begin(), top.end(), area.top());
    int row = std::max(0, static_cast<int>(first - top.begin()) - 1);
    const QFont small = techFont();
    for (; row < m_rows.size() && top[row] <= area.bottom(); ++row) {
        const int y = top[row];
        const int said = m_heights[row].sentence;
        // The fill starts 5 above the text and is as tall as the row, so half of each neighbouring
        // gap is coloured.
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
    // A click below the last row gives -1 and so clears the pick.
    m_picked = rowAt(event->position().toPoint());
    update();
    QWidget::mousePressEvent(event);
}

void RequestLogList::keyPressEvent(QKeyEvent* event)
{
    // Without a picked row the key goes on to the base class, which leaves it for the parent.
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
    // The cached layout needs no reset: tops() sees the new width at the next paint.
    update();
}

void RequestLogList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The measured heights depend on the font, which is not part of their key, so resetting
        // m_width alone would bring the old ones back.
        m_width = -1;
        m_knownWidth = -1;
        m_known.clear();
        updateGeometry();
    }
}

} // namespace qf
