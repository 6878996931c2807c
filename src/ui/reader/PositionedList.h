#pragma once
// A vertical list of rows of any height that lays out only what is near the viewport. Scrolling is
// anchored to an item index and that item's offset, so items changing above or far below never
// move what is on screen; it jumps to an item with an alignment and reports every item it shows as
// fractions of the viewport height. User scrolling (wheel, keys, scroll bar, horizontal swipes) is
// told apart from the list moving by itself: only the user's input emits the scroll signals. As a
// ScrollPosition its offset counts the pixels it has moved since it was made.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QHash>
#include <QMargins>
#include <QTimer>

class QVariantAnimation;

#include "ui/audio/listen/ScrollPosition.h"
#include "ui/reader/ListRow.h"

namespace qf {

// One shown item: 0 is the viewport's top and 1 its bottom; below 0 or above 1 when it reaches out.
struct ItemPosition
{
    int index = 0;
    double leading = 0;
    double trailing = 0;

    friend bool operator==(const ItemPosition&, const ItemPosition&) = default;
};

// Whether item `index` lies below the last item inside the viewport or, with `back`, above the
// first (an item that only touches an edge is not inside); false while no item is inside.
bool outOfSight(const std::vector<ItemPosition>& positions, int index, bool back);

class PositionedList : public QAbstractScrollArea, public ScrollPosition
{
    Q_OBJECT

public:
    using Factory = std::function<std::unique_ptr<ListRow>(int index)>;

    explicit PositionedList(QWidget* parent = nullptr);
    ~PositionedList() override;

    // New items: drops every row and height, and starts with item `index` whose leading edge sits at
    // `alignment` × the viewport height (negative: partly scrolled past). Before the list has a
    // height the start waits for it.
    void reset(int count, Factory factory, int index = 0, double alignment = 0);
    // The items changed in place (the count may differ): rows are made anew, the top item and its
    // offset stay.
    void itemsChanged(int count);
    // Shows item `index` with its leading edge at `alignment`; the ends of the list still bound it
    // (the first item never comes below the top padding, the last never above the bottom one).
    void jumpTo(int index, double alignment = 0);
    // Scrolls by `dy` pixels as the user would (positive: the content moves up, reading on).
    void scrollByUser(int dy);
    // Remakes the rows of these items in place (their heights stay): what they paint changed.
    void refreshRows(const QList<int>& indexes);
    // Lets each live row change what it paints in place (`change` says whether it did; the heights
    // stay) and repaints those that did. Rows made later are made as they are now.
    void restyleRows(const std::function<bool(ListRow& row)>& change);

    // The offset as the follow driver moves it. Beyond the laid-out rows the extents are far off.
    bool hasPixels() const override;
    double pixels() const override { return m_pixels; }
    double minScrollExtent() const override;
    double maxScrollExtent() const override;
    void jumpToPixels(double value) override;
    void animateToPixels(double value, int ms) override;
    bool userScrolling() const override { return m_userRun; }
    bool isScrolling() const override;

    // Space before the first item, after the last and at both sides of every row.
    void setPadding(const QMargins& padding);
    // The rows are centred and at most this wide (0: the whole viewport).
    void setMaxContentWidth(int width);
    int contentWidth() const;

    int count() const { return m_count; }
    // The items that reach into the viewport, by index.
    const std::vector<ItemPosition>& positions() const { return m_positions; }
    // The live row of a laid-out item; null when it is not near the viewport.
    ListRow* rowAt(int index) const;
    // The viewport rectangle of a laid-out item; empty when it is not laid out.
    QRect itemRect(int index) const;
    // Rows alive now and the most alive at once since the last reset (rows hold the only widgets).
    int liveRows() const { return int(m_rows.size()); }
    int peakLiveRows() const { return m_peakRows; }
    // True from a user scroll until it counts as ended.
    bool scrolling() const { return m_endTimer.isActive(); }

    // Milliseconds without user scrolling after which a scroll counts as ended.
    static constexpr int kScrollEndMs = 150;
    // Swipe speed that counts as a fling, in pixels per second.
    static constexpr double kSwipeSpeed = 500;

Q_SIGNALS:
    // The positions changed (after a scroll, a jump, a resize or new items).
    void positionsChanged();
    // The user moved the list by `dy` (positive: reading on). The first one of a run follows
    // scrollStarted.
    void userScrolled(int dy);
    void scrollStarted();
    // No user scrolling for kScrollEndMs after a run of it.
    void scrollEnded();
    // A horizontal drag ended at this speed (pixels per second, negative leftwards) and at least
    // kSwipeSpeed fast.
    void swiped(double velocity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Laid
    {
        int index = 0;
        int top = 0;
        int height = 0;
    };

    int heightOf(int index);
    ListRow* row(int index);
    QRect rowRect(const Laid& laid) const;
    // Keeps the anchor inside the ends, then moves it to the first item reaching into the view.
    void settle();
    // Lays out the items near the viewport, drops rows outside its margin, places the widgets,
    // syncs the scroll bar and reports the positions.
    void relayout();
    void userMove(int dy);
    // Moves the content by `dy` and counts what really moved in the offset.
    void moveContent(int dy);
    const Laid* laidAt(const QPoint& point) const;
    int viewHeight() const;

    Factory m_factory;
    int m_count = 0;
    int m_anchor = 0;
    int m_anchorY = 0;
    bool m_pendingStart = false;
    double m_pendingAlignment = 0;
    QMargins m_padding;
    int m_maxContentWidth = 0;
    int m_measuredWidth = -1;
    QHash<int, int> m_heights;
    std::map<int, std::unique_ptr<ListRow>> m_rows;
    std::vector<Laid> m_laid;
    std::vector<ItemPosition> m_positions;
    int m_peakRows = 0;
    bool m_syncingBar = false;
    bool m_userRun = false;
    QTimer m_endTimer;
    // Horizontal drag for swipes.
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_lastPos;
    qint64 m_lastTime = 0;
    double m_velocity = 0;
    ListRow* m_mouseRow = nullptr;
    double m_pixels = 0;
    QVariantAnimation* m_animation;
};

} // namespace qf
