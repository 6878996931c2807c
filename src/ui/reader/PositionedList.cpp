/*
 * Keeps the list's place as one pair, the anchor item's index and the y of its top, and works out
 * the rest from it. Wheel and keys come in through userMove and the animation through
 * jumpToPixels, both going on to moveContent; the scroll bar, jumps and resets set the pair
 * directly. These paths lead to relayout, which has settle bound the pair, then lays out rows
 * around the view, frees the others, syncs the bar and reports positions. Rows come from the
 * factory when needed, while heights stay cached for one content width, so a freed row can return
 * without being measured again.
 */
#include "ui/reader/PositionedList.h"

#include <algorithm>
#include <cmath>

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QVariantAnimation>
#include <QWheelEvent>

namespace qf {

namespace {

// Scroll-bar units per item: the bar shows the top item and how much of it is scrolled past.
constexpr int kBarUnit = 100;
// One wheel notch and one arrow key, in pixels.
constexpr int kWheelStep = 60;
constexpr int kArrowStep = 40;
// A page step keeps this much of the previous screen in view.
constexpr int kPageOverlap = 48;
// Pixels a drag must move sideways before it may count as a swipe.
constexpr int kSwipeSlop = 24;
// The speed of a drag is taken over its last this many milliseconds.
constexpr qint64 kSpeedWindowMs = 100;
// How far the offset may reach beyond rows that are not laid out yet.
constexpr double kFarExtent = 1e6;

} // namespace

bool outOfSight(const std::vector<ItemPosition>& positions, int index, bool back)
{
    // -1 marks that no inside item was found yet, which works because item indexes start at 0.
    int low = -1;
    int high = -1;
    for (const ItemPosition& shown : positions) {
        if (shown.trailing <= 0 || shown.leading >= 1)
            continue;
        low = low < 0 ? shown.index : std::min(low, shown.index);
        high = std::max(high, shown.index);
    }
    if (high < 0)
        return false;
    // With items 3 to 6 inside, 7 is out of sight either way, while 2 is so only with back set.
    return index > high || (back && index < low);
}

PositionedList::PositionedList(QWidget* parent) : QAbstractScrollArea(parent), m_animation(new QVariantAnimation(this))
{
    // The standard ease-in-out (0.42, 0, 0.58, 1).
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    m_animation->setEasingCurve(curve);
    // The animation takes the same path as a direct jumpToPixels, so it raises no user scroll
    // signals.
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { jumpToPixels(value.toDouble()); });
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, moves would arrive only while a button is held, and rows could not set the
    // cursor under a hovering mouse.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    m_endTimer.setSingleShot(true);
    m_endTimer.setInterval(kScrollEndMs);
    // User moves restart this timer, so it fires once, kScrollEndMs after the last move of a run.
    connect(&m_endTimer, &QTimer::timeout, this, [this] {
        m_userRun = false;
        Q_EMIT scrollEnded();
    });
}

PositionedList::~PositionedList()
{
    // Rows observe widgets parented to the viewport: they go first.
    m_rows.clear();
}

void PositionedList::reset(int count, Factory factory, int index, double alignment)
{
    m_factory = std::move(factory);
    m_count = std::max(0, count);
    m_rows.clear();
    m_heights.clear();
    m_peakRows = 0;
    // The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs bounds in
    // order.
    m_anchor = std::clamp(index, 0, std::max(0, m_count - 1));
    // The alignment is a share of the height, so it cannot become pixels yet; resizeEvent finishes
    // the start once there is a height.
    if (viewHeight() <= 0) {
        m_pendingStart = true;
        m_pendingAlignment = alignment;
        m_anchorY = 0;
        return;
    }
    m_pendingStart = false;
    // An alignment of 0.25 in a view 800 high puts the item's top at 200, and -0.1 puts it at -80.
    m_anchorY = int(std::lround(alignment * viewHeight()));
    relayout();
}

void PositionedList::itemsChanged(int count)
{
    // The top item keeps the share of it that was scrolled past, whatever its new height.
    double hidden = 0;
    // Read before the heights are cleared below. A top item 200 high at -50 has 0.25 hidden; if
    // its new height is 400, it ends up at -100.
    if (m_anchorY < 0 && m_heights.value(m_anchor) > 0)
        hidden = double(-m_anchorY) / m_heights.value(m_anchor);
    m_count = std::max(0, count);
    m_rows.clear();
    m_heights.clear();
    // The anchor may lie past a smaller count, and the factory must not be asked for such an item;
    // settle clamps the anchor later.
    if (hidden > 0 && m_anchor < m_count && viewHeight() > 0)
        m_anchorY = -int(std::lround(hidden * heightOf(m_anchor)));
    relayout();
}

// Leaves m_pixels as it is: the scroll extents are worked out from m_pixels and the current
// layout, so they follow the jump by themselves.
void PositionedList::jumpTo(int index, double alignment)
{
    m_anchor = std::clamp(index, 0, std::max(0, m_count - 1));
    if (viewHeight() <= 0) {
        m_pendingStart = true;
        m_pendingAlignment = alignment;
        return;
    }
    m_anchorY = int(std::lround(alignment * viewHeight()));
    relayout();
}

void PositionedList::scrollByUser(int dy)
{
    userMove(dy);
}

void PositionedList::refreshRows(const QList<int>& indexes)
{
    // Only those rows are made and painted again: nothing moves, as their heights stay.
    for (int index : indexes) {
        // An item without a live row needs nothing, as the factory makes its row anew when it
        // comes near the view.
        if (m_rows.erase(index) == 0)
            continue;
        for (const Laid& item : m_laid) {
            if (item.index != index)
                continue;
            // The new row's controls start hidden and without a place, so they are put where the
            // old ones were.
            ListRow* live = row(index);
            if (QWidget* controls = live ? live->widget() : nullptr) {
                controls->setGeometry(rowRect(item));
                controls->show();
            }
            viewport()->update(rowRect(item));
        }
    }
}

void PositionedList::restyleRows(const std::function<bool(ListRow&)>& change)
{
    for (const auto& live : m_rows) {
        if (!change(*live.second))
            continue;
        for (const Laid& item : m_laid) {
            if (item.index == live.first)
                viewport()->update(rowRect(item));
        }
    }
}

bool PositionedList::hasPixels() const
{
    return viewHeight() > 0 && !m_pendingStart && m_count > 0;
}

double PositionedList::minScrollExtent() const
{
    // Heights above the first laid-out item are not known here, so the top end counts as far away
    // until item 0 is laid out.
    if (m_laid.empty() || m_laid.front().index > 0)
        return m_pixels - kFarExtent;
    // With item 0 at -300 and a top padding of 20, 320 pixels are left to scroll back.
    return m_pixels - std::max(0, m_padding.top() - m_laid.front().top);
}

double PositionedList::maxScrollExtent() const
{
    if (m_laid.empty())
        return m_pixels;
    const Laid& last = m_laid.back();
    // How far the end of the laid-out rows lies under the viewport's bottom: a last row at 500,
    // 400 high, with 20 of padding in a view 800 high gives 120.
    const int below = last.top + last.height + m_padding.bottom() - viewHeight();
    if (last.index < m_count - 1)
        return m_pixels + std::max(0, below) + kFarExtent;
    return m_pixels + std::max(0, below);
}

void PositionedList::jumpToPixels(double value)
{
    // Both ends are rounded, not their difference, so small steps add up: 10.4 to 10.6 moves one
    // pixel (10 to 11), and 10.6 to 11.4 moves none but still stores 11.4.
    const int dy = int(std::lround(value) - std::lround(m_pixels));
    const double before = m_pixels;
    moveContent(dy);
    // A whole move keeps the fraction asked for; one cut short at an end counts what moved.
    if (std::lround(m_pixels - before) == dy)
        m_pixels = value;
}

void PositionedList::animateToPixels(double value, int ms)
{
    // Stopping first and starting from m_pixels lets a new target take over from wherever the
    // content is.
    m_animation->stop();
    m_animation->setDuration(std::max(1, ms));
    m_animation->setStartValue(m_pixels);
    m_animation->setEndValue(value);
    m_animation->start();
}

bool PositionedList::isScrolling() const
{
    return m_userRun || m_animation->state() == QAbstractAnimation::Running;
}

void PositionedList::moveContent(int dy)
{
    if (dy == 0)
        return;
    // settle may shorten the move and choose another anchor, so the old anchor's top before and
    // after tells what really moved. Asked for 100 with 30 left, its top goes from 0 to -30 and 30
    // is counted.
    const int index = m_anchor;
    const int top = m_anchorY;
    m_anchorY -= dy;
    relayout();
    // Stands when the old anchor is no longer laid out, after a move too long to be measured by
    // it.
    int moved = dy;
    for (const Laid& item : m_laid) {
        if (item.index == index) {
            moved = top - item.top;
            break;
        }
    }
    m_pixels += moved;
}

void PositionedList::setPadding(const QMargins& padding)
{
    if (padding == m_padding)
        return;
    m_padding = padding;
    m_heights.clear();
    relayout();
}

void PositionedList::setMaxContentWidth(int width)
{
    if (width == m_maxContentWidth)
        return;
    m_maxContentWidth = width;
    relayout();
}

int PositionedList::contentWidth() const
{
    const int available = viewport()->width() - m_padding.left() - m_padding.right();
    const int width = m_maxContentWidth > 0 ? std::min(available, m_maxContentWidth) : available;
    // Padding wider than the viewport would give zero or less, so rows are measured with at least
    // one pixel.
    return std::max(1, width);
}

// Looks up without making a row, unlike row(), so painting and mouse handling leave the set of
// live rows alone.
ListRow* PositionedList::rowAt(int index) const
{
    const auto found = m_rows.find(index);
    return found == m_rows.end() ? nullptr : found->second.get();
}

QRect PositionedList::itemRect(int index) const
{
    for (const Laid& item : m_laid)
        if (item.index == index)
            return rowRect(item);
    return {};
}

int PositionedList::viewHeight() const
{
    return viewport()->height();
}

ListRow* PositionedList::row(int index)
{
    if (auto found = m_rows.find(index); found != m_rows.end())
        return found->second.get();
    std::unique_ptr<ListRow> made = m_factory ? m_factory(index) : nullptr;
    // A missing row is not remembered, so the factory is asked again next time; heightOf counts it
    // as 0 high.
    if (!made)
        return nullptr;
    ListRow* raw = made.get();
    m_rows.emplace(index, std::move(made));
    m_peakRows = std::max(m_peakRows, int(m_rows.size()));
    if (QWidget* controls = raw->widget()) {
        // A row may be made just to be measured, so its controls stay hidden until relayout knows
        // their place. The viewport as parent makes them clip and move with the view.
        controls->setParent(viewport());
        controls->hide();
    }
    return raw;
}

int PositionedList::heightOf(int index)
{
    const int width = contentWidth();
    // The cached heights hold for one width only; a change drops them together, and items are
    // measured again as they are needed.
    if (width != m_measuredWidth) {
        m_heights.clear();
        m_measuredWidth = width;
    }
    if (const auto found = m_heights.constFind(index); found != m_heights.cend())
        return *found;
    ListRow* item = row(index);
    const int height = item ? std::max(0, item->heightForWidth(width)) : 0;
    m_heights.insert(index, height);
    return height;
}

QRect PositionedList::rowRect(const Laid& laid) const
{
    const int available = viewport()->width() - m_padding.left() - m_padding.right();
    const int width = contentWidth();
    // Centres the rows in what the padding leaves: a viewport 1000 wide with 20 at both sides and
    // a limit of 700 gives 20 + (960 - 700) / 2 = 150.
    const int x = m_padding.left() + std::max(0, (available - width) / 2);
    return QRect(x, laid.top, width, laid.height);
}

void PositionedList::settle()
{
    const int height = viewHeight();
    m_anchor = std::clamp(m_anchor, 0, std::max(0, m_count - 1));
    if (m_count == 0) {
        m_anchorY = m_padding.top();
        return;
    }
    // Walks up from the anchor to find where item 0 would sit, and pulls the anchor up by any gap
    // over the top padding. An anchor of 1 at 150 under an item 100 high, with a padding of 20,
    // puts item 0 at 50, so the anchor goes to 120. The walk stops early once the rows above fill
    // the space.
    const auto clampTop = [this] {
        int i = m_anchor;
        int y = m_anchorY;
        while (i > 0 && y > m_padding.top())
            y -= heightOf(--i);
        if (i == 0 && y > m_padding.top())
            m_anchorY -= y - m_padding.top();
    };
    clampTop();
    // The last item's bottom may not rise above this line. With it at 580 and content ending at
    // 500, everything moves down by 80.
    const int floor = height - m_padding.bottom();
    int i = m_anchor;
    int y = m_anchorY;
    while (i < m_count && y < floor)
        y += heightOf(i++);
    if (i == m_count && y < floor) {
        m_anchorY += floor - y;
        // A list shorter than the view stays at its top.
        clampTop();
    }
    // Passes items that lie wholly above the view: item 4 at -250 and 200 high hands over to item
    // 5 at -50. The last item is kept as anchor even then.
    while (m_anchor < m_count - 1 && m_anchorY + heightOf(m_anchor) <= 0) {
        m_anchorY += heightOf(m_anchor);
        ++m_anchor;
    }
    // The other way round, an anchor below the view's top gives way to the items above it. Only
    // item 0 can end with its top below 0, held there by the top padding.
    while (m_anchor > 0 && m_anchorY > 0) {
        --m_anchor;
        m_anchorY -= heightOf(m_anchor);
    }
}

void PositionedList::relayout()
{
    const int height = viewHeight();
    std::vector<Laid> laid;
    if (height > 0 && m_count > 0 && m_factory) {
        settle();
        // Half a view is laid out beyond both edges, so rows and their controls exist before they
        // scroll in.
        const int margin = height / 2;
        int y = m_anchorY;
        for (int i = m_anchor - 1; i >= 0 && y > -margin; --i) {
            const int h = heightOf(i);
            y -= h;
            laid.push_back({i, y, h});
        }
        // These were gathered upwards, but the extents and the row clean-up below rely on m_laid
        // running in index order.
        std::reverse(laid.begin(), laid.end());
        y = m_anchorY;
        for (int i = m_anchor; i < m_count && y < height + margin; ++i) {
            const int h = heightOf(i);
            laid.push_back({i, y, h});
            y += h;
        }
    }
    m_laid = std::move(laid);

    // Rows outside the laid-out stretch go, with their widgets.
    const int first = m_laid.empty() ? 0 : m_laid.front().index;
    // With nothing laid out, 0 and -1 make a range that no index fits, so the loop drops every
    // row.
    const int last = m_laid.empty() ? -1 : m_laid.back().index;
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (it->first < first || it->first > last)
            it = m_rows.erase(it);
        else
            ++it;
    }
    for (const Laid& item : m_laid) {
        // A cached height needs no row, so a laid-out item may still lack one; row() makes it
        // here, before painting looks for it.
        ListRow* live = row(item.index);
        if (QWidget* controls = live ? live->widget() : nullptr) {
            controls->setGeometry(rowRect(item));
            controls->show();
        }
    }

    QScrollBar* bar = verticalScrollBar();
    // Setting the range or value calls scrollContentsBy, which would take it for the user's scroll
    // without this flag.
    m_syncingBar = true;
    bar->setRange(0, std::max(0, (m_count - 1) * kBarUnit));
    bar->setPageStep(kBarUnit);
    bar->setSingleStep(kBarUnit / 5);
    int value = m_anchor * kBarUnit;
    // Item 12, 200 high and at -50, gives 1200 + 25 = 1225. The cap of 99 keeps the value from
    // naming the next item.
    if (const int h = m_count > 0 && height > 0 ? heightOf(m_anchor) : 0; h > 0 && m_anchorY < 0)
        value += std::min(kBarUnit - 1, int(-m_anchorY * kBarUnit / h));
    bar->setValue(value);
    m_syncingBar = false;

    std::vector<ItemPosition> positions;
    for (const Laid& item : m_laid)
        if (item.top < height && item.top + item.height > 0)
            positions.push_back({item.index, double(item.top) / height, double(item.top + item.height) / height});
    viewport()->update();
    // The signal comes last and only on a real change, so its receivers see the new rows, bar and
    // positions.
    if (positions != m_positions) {
        m_positions = std::move(positions);
        Q_EMIT positionsChanged();
    }
}

// The order matters to listeners: scrollStarted opens a run, then userScrolled reports the
// distance asked for before the content moves. The animation is stopped so that it does not pull
// against the user.
void PositionedList::userMove(int dy)
{
    if (!m_userRun) {
        m_userRun = true;
        Q_EMIT scrollStarted();
    }
    m_animation->stop();
    Q_EMIT userScrolled(dy);
    moveContent(dy);
    m_endTimer.start();
}

// The pointer leads into m_laid and is good only until the next relayout replaces that list.
// Points in the side space beside a row hit nothing.
const PositionedList::Laid* PositionedList::laidAt(const QPoint& point) const
{
    for (const Laid& item : m_laid)
        if (rowRect(item).contains(point))
            return &item;
    return nullptr;
}

void PositionedList::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int height = viewHeight();
    // Only the rows the repaint reaches: a lit word repaints the rows it lights, not the view.
    const QRegion& asked = event->region();
    for (const Laid& item : m_laid) {
        if (item.top >= height || item.top + item.height <= 0 || !asked.intersects(rowRect(item)))
            continue;
        if (ListRow* live = rowAt(item.index)) {
            // Whatever a row changes on the painter, such as pen or clip, must not reach the next
            // row.
            painter.save();
            live->paint(painter, rowRect(item));
            painter.restore();
        }
    }
}

void PositionedList::resizeEvent(QResizeEvent* event)
{
    // The same share of the top item stays scrolled past at the new width.
    double hidden = 0;
    // Taken before heightOf runs at the new width, since that call throws away the old heights
    // this share is based on.
    if (m_count > 0 && m_anchorY < 0 && m_heights.contains(m_anchor) && m_heights.value(m_anchor) > 0)
        hidden = double(-m_anchorY) / m_heights.value(m_anchor);
    QAbstractScrollArea::resizeEvent(event);
    if (m_pendingStart && viewHeight() > 0) {
        m_pendingStart = false;
        m_anchorY = int(std::lround(m_pendingAlignment * viewHeight()));
        relayout();
        return;
    }
    // An unchanged width keeps the offset in pixels, as the row heights are still right.
    if (m_count > 0 && contentWidth() != m_measuredWidth && viewHeight() > 0)
        m_anchorY = hidden > 0 ? -int(std::lround(hidden * heightOf(m_anchor))) : m_anchorY;
    relayout();
}

void PositionedList::wheelEvent(QWheelEvent* event)
{
    int dy = 0;
    // Pixel deltas are used as given. Otherwise a notch of -120 becomes 120 * 60 / 120 = 60 pixels
    // on.
    if (!event->pixelDelta().isNull())
        dy = -event->pixelDelta().y();
    else
        dy = -event->angleDelta().y() * kWheelStep / 120;
    // A purely sideways turn, or one too small for a pixel, is left for a parent widget to take.
    if (dy == 0) {
        event->ignore();
        return;
    }
    event->accept();
    userMove(dy);
}

void PositionedList::keyPressEvent(QKeyEvent* event)
{
    // A view 600 high steps by 552; a very low one still moves by an arrow step.
    const int page = std::max(kArrowStep, viewHeight() - kPageOverlap);
    // Shift is not among these, because Shift with Space pages back.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        event->ignore();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
        userMove(kArrowStep);
        break;
    case Qt::Key_Up:
        userMove(-kArrowStep);
        break;
    case Qt::Key_PageDown:
        userMove(page);
        break;
    case Qt::Key_PageUp:
        userMove(-page);
        break;
    case Qt::Key_Space:
        userMove(event->modifiers() & Qt::ShiftModifier ? -page : page);
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void PositionedList::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a drag, but a press of any button is passed on to the row under
    // it.
    m_dragging = event->button() == Qt::LeftButton;
    m_pressPos = event->position().toPoint();
    m_lastPos = m_pressPos;
    m_lastTime = qint64(event->timestamp());
    m_velocity = 0;
    if (const Laid* item = laidAt(m_pressPos))
        if (ListRow* live = rowAt(item->index))
            live->mouseEvent(event, m_pressPos - rowRect(*item).topLeft());
}

void PositionedList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        const qint64 time = qint64(event->timestamp());
        const qint64 dt = time - m_lastTime;
        // An event with the same time as the last gives no speed; keeping the old position lets
        // its distance count in the next one.
        if (dt > 0) {
            // Times are in milliseconds: 12 pixels in 10 ms is 1200 pixels per second, which
            // averages with an earlier 800 to 1000.
            const double speed = (at.x() - m_lastPos.x()) * 1000.0 / double(dt);
            // Recent movement counts most; a pause lets the speed fall away.
            m_velocity = dt >= kSpeedWindowMs ? speed : (m_velocity + speed) / 2;
            m_lastPos = at;
            m_lastTime = time;
        }
    }
    if (const Laid* item = laidAt(at)) {
        if (ListRow* live = rowAt(item->index)) {
            const QPoint local = at - rowRect(*item).topLeft();
            live->mouseEvent(event, local);
            viewport()->setCursor(live->cursorAt(local));
            return;
        }
    }
    viewport()->unsetCursor();
}

void PositionedList::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_dragging) {
        m_dragging = false;
        const qint64 time = qint64(event->timestamp());
        // A hold before letting go sends no move events, so the old speed is dropped here and no
        // swipe follows.
        if (time - m_lastTime > kSpeedWindowMs)
            m_velocity = 0;
        const QPoint moved = at - m_pressPos;
        if (std::abs(moved.x()) >= kSwipeSlop && std::abs(moved.x()) > std::abs(moved.y()) &&
            std::abs(m_velocity) >= kSwipeSpeed) {
            // The row does not get this release, so a swipe does not end as a click on it.
            Q_EMIT swiped(m_velocity);
            return;
        }
    }
    if (const Laid* item = laidAt(at))
        if (ListRow* live = rowAt(item->index))
            live->mouseEvent(event, at - rowRect(*item).topLeft());
}

void PositionedList::scrollContentsBy(int /*dx*/, int /*dy*/)
{
    if (m_syncingBar || m_count == 0)
        return;
    // The user moved the scroll bar: its value names the top item and the share scrolled past.
    const int value = verticalScrollBar()->value();
    const int index = std::clamp(value / kBarUnit, 0, m_count - 1);
    // The reverse of what relayout shows: 1225 names item 12 with 25 of 100 scrolled past, so a
    // height of 200 puts its top at -50.
    const int target = -int(std::lround((value % kBarUnit) / double(kBarUnit) * heightOf(index)));
    m_animation->stop();
    if (!m_userRun) {
        m_userRun = true;
        Q_EMIT scrollStarted();
    }
    // Compared before the anchor changes. The bar names a place and not a distance, so just the
    // direction goes out, as 1 or -1.
    Q_EMIT userScrolled(index > m_anchor || (index == m_anchor && target < m_anchorY) ? 1 : -1);
    m_anchor = index;
    m_anchorY = target;
    relayout();
    m_endTimer.start();
}

bool PositionedList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const Laid* item = laidAt(help->pos())) {
            if (ListRow* live = rowAt(item->index)) {
                const QString tip = live->toolTipAt(help->pos() - rowRect(*item).topLeft());
                if (!tip.isEmpty()) {
                    QToolTip::showText(help->globalPos(), tip, viewport());
                    return true;
                }
            }
        }
        // Nothing here has a tip, so one left from another spot is taken down.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace qf
