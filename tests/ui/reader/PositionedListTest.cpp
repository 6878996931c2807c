// The positioned list on rows of many heights: jumps, prepends and width changes keep what the
// reader sees, only the user's input counts as scrolling, and rows far from the view are dropped.

#include "ui/reader/PositionedList.h"

#include <cmath>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// A row whose text-like area stays the same at any width, so narrower means taller.
class AreaRow : public ListRow
{
public:
    explicit AreaRow(int area, bool withButton = false) : m_area(area)
    {
        if (withButton)
            m_button = new QPushButton(u"row"_s);
    }
    // The row owns its button, so dropping a row takes the button out of the viewport too; the
    // count of buttons in RowsFarFromTheViewHoldNoWidgets relies on this.
    ~AreaRow() override { delete m_button; }
    // The division is done in double so that ceil can round up: 6000 at width 376 is 15.96 and
    // gives 16. The floor of 12 also catches the negative areas that areaOf can return.
    int heightForWidth(int width) override { return std::max(12, int(std::ceil(double(m_area) / width))); }
    void paint(QPainter&, const QRect&) override {}
    QWidget* widget() override { return m_button; }

private:
    int m_area;
    QPushButton* m_button = nullptr;
};

int areaOf(int index)
{
    // Neighbouring rows get very different yet repeatable heights: index 0 gives 6000, index 1
    // gives 13919. Below 0 the remainder turns negative, so index -1 gives -1919.
    return 6000 + (index * 7919) % 40000;
}

class PositionedListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.resize(400, 600);
        // Left, top, right, bottom: the 8 and the 48 return as plain numbers in the tests of the
        // two ends of the list.
        list.setPadding(QMargins(12, 8, 12, 48));
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    PositionedList::Factory factory(int shift = 0)
    {
        // A shift of 50 gives row 90 the area that row 40 had, as if 50 rows had been put in
        // front.
        return [shift](int index) { return std::make_unique<AreaRow>(areaOf(index - shift)); };
    }

    std::optional<ItemPosition> positionOf(int index) const
    {
        for (const ItemPosition& position : list.positions())
            if (position.index == index)
                return position;
        return std::nullopt;
    }

    ItemPosition top() const
    {
        // At least one item must be shown, as front() of an empty list is undefined. The search by
        // index makes no assumption about the order of the positions.
        ItemPosition best = list.positions().front();
        for (const ItemPosition& position : list.positions())
            if (position.index < best.index)
                best = position;
        return best;
    }

    // Positions are fractions of the viewport's height, so multiplying by this turns them into
    // pixels and lets the tolerances be given in pixels.
    double height() const { return list.viewport()->height(); }

    PositionedList list;
};

TEST_F(PositionedListTest, AJumpPutsTheLeadingEdgeAtTheAlignment)
{
    list.reset(1000, factory());
    const struct
    {
        const char* name;
        int index;
        double alignment;
    } cases[] = {
        {"top", 500, 0.0},
        {"a third down", 120, 0.33},
        {"partly scrolled past", 700, -0.05},
        {"near the end", 997, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one list without a reset, so each jump starts where the one before
        // ended, and the second goes backwards.
        list.jumpTo(c.index, c.alignment);
        const std::optional<ItemPosition> shown = positionOf(c.index);
        ASSERT_TRUE(shown);
        // The areas of rows 997 to 999 add up to 87486, about 234 pixels at width 376. Starting a
        // tenth down they would end far above the bottom padding, so the alignment cannot be met.
        if (c.index == 997) {
            // The end bounds it: the last item ends at the bottom padding.
            const std::optional<ItemPosition> last = positionOf(999);
            ASSERT_TRUE(last);
            EXPECT_NEAR(last->trailing * height(), height() - 48, 1);
            continue;
        }
        EXPECT_NEAR(shown->leading * height(), c.alignment * height(), 1);
    }
}

TEST_F(PositionedListTest, TheFirstItemNeverComesBelowTheTopPadding)
{
    // Halfway down is asked for, but nothing comes before item 0 to fill the space above, so it
    // stays at the top padding of 8.
    list.reset(50, factory(), 0, 0.5);
    EXPECT_NEAR(positionOf(0)->leading * height(), 8, 1);
    list.scrollByUser(-500);
    EXPECT_NEAR(positionOf(0)->leading * height(), 8, 1);
}

TEST_F(PositionedListTest, APrependKeepsTheTopItemWhereItWas)
{
    list.reset(300, factory(), 40);
    list.scrollByUser(137);
    const ItemPosition before = top();
    // The old top item is passed under its new index with its old leading edge as the alignment; a
    // negative edge keeps it partly scrolled past.
    list.reset(350, factory(50), before.index + 50, before.leading);
    const ItemPosition after = top();
    EXPECT_EQ(after.index, before.index + 50);
    EXPECT_NEAR(after.leading * height(), before.leading * height(), 1);
}

TEST_F(PositionedListTest, AWidthChangeKeepsTheHiddenShareOfTheTopItem)
{
    list.reset(300, factory(), 60);
    list.scrollByUser(40);
    const ItemPosition before = top();
    const double hidden = -before.leading / (before.trailing - before.leading);
    // With next to nothing hidden, the check below would pass even if the share were lost.
    ASSERT_GT(hidden, 0.05);
    list.resize(260, 600);
    const ItemPosition after = top();
    EXPECT_EQ(after.index, before.index);
    const double rowHeight = (after.trailing - after.leading) * height();
    // The share is kept, not the pixels: with 0.4 hidden, a row that grows from 100 to 160 has 64
    // pixels above the edge instead of 40.
    EXPECT_NEAR(-after.leading * height(), hidden * rowHeight, 1);
}

TEST_F(PositionedListTest, OnlyTheUsersInputCountsAsScrolling)
{
    // The spies are in place before the reset, so a scroll signal sent by the reset, the jump or
    // the new item count would be caught.
    QSignalSpy started(&list, &PositionedList::scrollStarted);
    QSignalSpy moved(&list, &PositionedList::userScrolled);
    QSignalSpy ended(&list, &PositionedList::scrollEnded);
    QSignalSpy positions(&list, &PositionedList::positionsChanged);
    list.reset(400, factory(), 10, 0.2);
    list.jumpTo(200);
    list.itemsChanged(410);
    EXPECT_GE(positions.count(), 2);
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(moved.count(), 0);

    QWheelEvent wheel(QPointF(100, 100), list.viewport()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list.viewport(), &wheel);
    QTest::keyClick(&list, Qt::Key_PageDown);
    // The key press follows while the wheel's scroll is still open, so both share one start but
    // report a move each.
    EXPECT_EQ(started.count(), 1);
    ASSERT_EQ(moved.count(), 2);
    EXPECT_GT(moved.at(0).at(0).toInt(), 0);
    // The wait needs a signal that arrives after it begins, so the end must come later from the
    // event loop and not within the key press.
    EXPECT_TRUE(ended.wait(2000));
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(PositionedListTest, PageKeysMoveAScreenAndBack)
{
    list.reset(400, factory(), 100);
    const ItemPosition start = top();
    QTest::keyClick(&list, Qt::Key_PageDown);
    const ItemPosition paged = top();
    EXPECT_GT(paged.index, start.index);
    QTest::keyClick(&list, Qt::Key_PageUp);
    EXPECT_EQ(top().index, start.index);
    EXPECT_NEAR(top().leading, start.leading, 1.5 / height());
    QTest::keyClick(&list, Qt::Key_Down);
    const std::optional<ItemPosition> stepped = positionOf(start.index + 1);
    ASSERT_TRUE(stepped);
    // Rows touch, so the top item's trailing edge is the next one's leading edge. It can be taken
    // from before the paging because PageUp came back to the same place.
    const double nextBefore = start.trailing;
    EXPECT_NEAR((nextBefore - stepped->leading) * height(), 40, 1);
}

TEST_F(PositionedListTest, RowsFarFromTheViewHoldNoWidgets)
{
    list.reset(2000, [](int index) { return std::make_unique<AreaRow>(areaOf(index), true); });
    for (int i = 0; i < 200; ++i)
        list.scrollByUser(173);
    const int shown = int(list.positions().size());
    EXPECT_LE(list.liveRows(), shown * 3 + 4);
    // The peak catches rows that piled up during the 34600 pixels of scrolling even if they were
    // dropped by the end.
    EXPECT_LE(list.peakLiveRows(), shown * 4 + 4);
    EXPECT_EQ(list.viewport()->findChildren<QPushButton*>().size(), list.liveRows());
}

TEST_F(PositionedListTest, AFastSidewaysDragIsASwipe)
{
    list.reset(100, factory());
    QSignalSpy swipes(&list, &PositionedList::swiped);
    // Sends press, move and release with set timestamps, so the speed comes from dx and ms and not
    // from how fast the test runs. The 4 pixels downwards keep the drag from being perfectly
    // level.
    const auto drag = [this](int dx, qint64 ms) {
        const QPointF from(300, 200);
        const QPointF to = from + QPointF(dx, 4);
        QMouseEvent press(QEvent::MouseButtonPress, from, list.viewport()->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        press.setTimestamp(1000);
        QCoreApplication::sendEvent(list.viewport(), &press);
        QMouseEvent move(QEvent::MouseMove, to, list.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        move.setTimestamp(1000 + ms);
        QCoreApplication::sendEvent(list.viewport(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, list.viewport()->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        release.setTimestamp(1000 + ms + 5);
        QCoreApplication::sendEvent(list.viewport(), &release);
    };
    drag(-200, 100); // 2000 px/s leftwards
    ASSERT_EQ(swipes.count(), 1);
    EXPECT_LT(swipes.at(0).at(0).toDouble(), -500);
    drag(-40, 100); // 400 px/s
    drag(0, 50);
    // Still the one swipe from the first drag: neither the slow drag nor the one without sideways
    // travel adds another.
    EXPECT_EQ(swipes.count(), 1);
}

TEST(OutOfSight, ComparesWithTheItemsInsideTheViewport)
{
    // Item 3 only touches the top edge and item 7 the bottom one: 4 to 6 are inside.
    const std::vector<ItemPosition> shown{{3, -0.3, 0}, {4, 0, 0.3}, {5, 0.3, 0.7}, {6, 0.7, 1.1}, {7, 1, 1.2}};
    struct Case
    {
        const char* name;
        int index;
        // Picks the end to compare with: false asks whether the index lies after the last item
        // inside, true whether it lies before the first. Item 6 counts as inside although it runs
        // on to 1.1.
        bool back;
        bool out;
    } cases[] = {
        {"below the last inside", 7, false, true},
        {"the last inside", 6, false, false},
        {"above, going on", 3, false, false},
        {"above, going back", 3, true, true},
        {"the first inside, going back", 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outOfSight(shown, c.index, c.back), c.out);
    }
    // With no item inside the viewport there is nothing to compare with, so the answer is false;
    // an item that just touches the top edge does not change that.
    EXPECT_FALSE(outOfSight({}, 9, true));
    EXPECT_FALSE(outOfSight({{3, -0.3, 0}}, 9, false));
}

} // namespace
} // namespace qf
