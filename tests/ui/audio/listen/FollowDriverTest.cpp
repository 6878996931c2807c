#include "ui/audio/listen/FollowDriver.h"

#include <cmath>

#include <gtest/gtest.h>

namespace qf {
namespace {

// A scroll position the test moves and reads.
class FakeScroll : public ScrollPosition
{
public:
    bool hasPixels() const override { return known; }
    double pixels() const override { return at; }
    double minScrollExtent() const override { return low; }
    double maxScrollExtent() const override { return high; }
    void jumpToPixels(double value) override
    {
        at = value;
        ++jumps;
    }
    void animateToPixels(double value, int ms) override
    {
        animatedTo = value;
        animatedMs = ms;
    }
    bool userScrolling() const override { return byHand; }
    bool isScrolling() const override { return byHand || settling; }

    bool known = true;
    double at = 0;
    double low = 0;
    double high = 100000;
    int jumps = 0;
    std::optional<double> animatedTo;
    int animatedMs = 0;
    bool byHand = false;
    bool settling = false;
};

constexpr double kFrame = 1.0 / 60;

TEST(FollowMotion, ApproachesFromRestWithoutOvershootAndLandsOnTheFiftySecondStep)
{
    FollowMotion motion;
    motion.aim(300);
    double at = motion.step(0, kFrame, 1e9);
    EXPECT_NEAR(at, 3.73, 0.005);
    EXPECT_NEAR(motion.velocity(), 423.2, 0.05);
    int steps = 1;
    while (!motion.idle()) {
        const double next = motion.step(at, kFrame, 1e9);
        ASSERT_GE(next, at) << "step " << steps + 1;
        ASSERT_LE(next, 300.0) << "step " << steps + 1;
        at = next;
        ++steps;
        ASSERT_LT(steps, 200);
    }
    EXPECT_EQ(steps, 52);
    EXPECT_EQ(at, 300.0);
    EXPECT_NEAR(steps * kFrame, 0.87, 0.01);
}

TEST(FollowMotion, LandsOnlyWhenBothCloseAndSlow)
{
    // Slow and near: the target itself; fast and near: the computed offset, still aiming.
    FollowMotion slow;
    slow.aim(100.3);
    EXPECT_EQ(slow.step(100, kFrame, 1e9), 100.3);
    EXPECT_TRUE(slow.idle());

    FollowMotion fast;
    fast.aim(1000);
    (void)fast.step(0, kFrame, 1e9);
    // The offset right up to the target while the speed is still high.
    const double at = 999.8;
    ASSERT_GE(std::abs(fast.velocity()), 20);
    const double next = fast.step(at, 0.0001, 1e9);
    EXPECT_LT(std::abs(1000 - next), 0.5);
    EXPECT_NE(next, 1000.0);
    EXPECT_FALSE(fast.idle());
}

TEST(FollowMotion, AimsOnlyForwardAndStopsAtTheEndOfTheList)
{
    FollowMotion motion;
    motion.aim(500);
    motion.aim(400);
    EXPECT_EQ(motion.target(), 500.0);
    motion.aim(600);
    EXPECT_EQ(motion.target(), 600.0);

    // A target past the end is approached as the end, and reaching the end goes idle.
    double at = 0;
    while (!motion.idle())
        at = motion.step(at, kFrame, 250);
    EXPECT_EQ(at, 250.0);

    // An idle motion takes a target behind the offset, and the next step halts at once.
    motion.aim(10);
    EXPECT_EQ(motion.target(), 10.0);
    EXPECT_EQ(motion.step(50, kFrame, 1e9), 50.0);
    EXPECT_TRUE(motion.idle());
}

class FollowDriverTest : public ::testing::Test
{
protected:
    FollowMeasure box(double top, double height) { return FollowMeasure{height, &scroll, top, kView}; }

    static constexpr double kView = 800;
    FakeScroll scroll;
    FollowDriver driver;
};

TEST_F(FollowDriverTest, KeepActsOnlyPastTheThresholds)
{
    struct Case
    {
        const char* name;
        double top;
        double height;
        std::optional<double> target;
    };
    const Case cases[] = {
        {"top at half the view", 0.5 * kView, 30, std::nullopt},
        {"top at 0.56: brought to 0.4", 0.56 * kView, 30, 0.16 * kView},
        // Bottom past H - 8 but the top above 0.55: the bottom comes to 8 above the edge.
        {"bottom past the edge", 300, 600, 300 + 600 - (kView - 8)},
        // Taller than the view: never more than the top reaching the top edge.
        {"taller than the view", 100, 1000, 100},
        {"box above the view", -50, 30, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FollowDriver fresh;
        fresh.keep(box(c.top, c.height));
        ASSERT_EQ(fresh.motion().target().has_value(), c.target.has_value());
        if (c.target) {
            EXPECT_NEAR(*fresh.motion().target(), *c.target, 1e-9);
        }
        EXPECT_EQ(fresh.tickerRunning(), c.target.has_value());
        fresh.halt();
    }
}

TEST_F(FollowDriverTest, KeepMeasuresFromThePendingAimAndIgnoresTinyRaises)
{
    driver.keep(box(600, 30));
    ASSERT_EQ(driver.motion().target(), 280.0);
    // The same box again: where it will stand once the aim is reached is already fine.
    driver.keep(box(600, 30));
    EXPECT_EQ(driver.motion().target(), 280.0);
    // A tall box whose bottom reaches 0.4 past the margin would raise the aim by 0.3: ignored.
    driver.keep(box(280 + 0.3, kView - 8 - 0.3 + 0.4));
    EXPECT_EQ(driver.motion().target(), 280.0);
    // Not following: nothing.
    driver.halt();
    driver.following = false;
    driver.keep(box(700, 30));
    EXPECT_TRUE(driver.motion().idle());
}

TEST_F(FollowDriverTest, TicksMoveTheListUntilTheTargetAndCallTheHookFirst)
{
    int hooks = 0;
    driver.beforeScroll = [&] { ++hooks; };
    driver.keep(box(600, 30));
    qint64 elapsed = 0;
    for (int i = 0; i < 200 && driver.tickerRunning(); ++i) {
        elapsed += 16667;
        driver.tick(elapsed);
    }
    EXPECT_FALSE(driver.tickerRunning());
    EXPECT_EQ(scroll.at, 280.0);
    EXPECT_EQ(hooks, scroll.jumps);

    // A hand on the list halts it at the next tick.
    driver.keep(box(600, 30));
    scroll.byHand = true;
    driver.tick(elapsed + 16667);
    EXPECT_TRUE(driver.motion().idle());
    EXPECT_FALSE(driver.tickerRunning());
}

TEST_F(FollowDriverTest, BackAnimatesToTheBoxUnlessItIsAlmostThere)
{
    driver.following = false;
    scroll.at = 1000;
    driver.back(box(0.4 * kView + 0.8, 30));
    EXPECT_TRUE(driver.following);
    EXPECT_FALSE(scroll.animatedTo);

    driver.back(box(-200, 30));
    ASSERT_TRUE(scroll.animatedTo);
    EXPECT_EQ(*scroll.animatedTo, 1000 - 200 - 0.4 * kView);
    EXPECT_EQ(scroll.animatedMs, 500);

    // Clamped to the list's ends.
    scroll.low = 900;
    driver.back(box(-900, 30));
    EXPECT_EQ(*scroll.animatedTo, 900.0);
}

TEST_F(FollowDriverTest, HandScrollTurnsFollowingOffOnceWhilePlaying)
{
    driver.keep(box(600, 30));
    EXPECT_TRUE(driver.onScroll(ScrollNote::userScroll(), true));
    EXPECT_FALSE(driver.following);
    EXPECT_TRUE(driver.motion().idle());
    EXPECT_FALSE(driver.onScroll(ScrollNote::userScroll(), true));

    // Not playing: halts, following unchanged.
    FollowDriver other;
    other.keep(box(600, 30));
    EXPECT_FALSE(other.onScroll(ScrollNote::userScroll(), false));
    EXPECT_TRUE(other.following);
    EXPECT_TRUE(other.motion().idle());

    // A scroll the program made changes nothing.
    FollowDriver third;
    third.keep(box(600, 30));
    EXPECT_FALSE(third.onScroll(ScrollNote{ScrollNote::Kind::Update, false, false}, true));
    EXPECT_FALSE(third.onScroll(ScrollNote{ScrollNote::Kind::Start, false, false}, true));
    EXPECT_TRUE(third.following);
    EXPECT_FALSE(third.motion().idle());
    third.halt();
}

TEST_F(FollowDriverTest, ComesBackOnlyWhenTheListRestsWithTheBoxInView)
{
    driver.following = false;
    struct Case
    {
        const char* name;
        double top;
        bool settling;
        bool comes;
    };
    const Case cases[] = {
        {"bottom 7 below the top edge", -23, false, false},
        {"bottom 8 below the top edge", -22, false, true},
        {"top 8 above the bottom edge", kView - 8, false, true},
        {"top 7 above the bottom edge", kView - 7, false, false},
        {"still settling after a fling", 300, true, false},
        {"at rest in the middle", 300, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scroll.settling = c.settling;
        EXPECT_EQ(driver.comeBack(box(c.top, 30)), c.comes);
    }
    EXPECT_FALSE(driver.comeBack(std::nullopt));
    driver.following = true;
    EXPECT_FALSE(driver.comeBack(box(300, 30)));
}

TEST_F(FollowDriverTest, MeasuresNothingBeforeTheBoxOrTheListIsLaidOut)
{
    EXPECT_FALSE(FollowDriver::measure(&scroll, std::nullopt, kView, 28));
    EXPECT_FALSE(FollowDriver::measure(&scroll, QRectF(), kView, 28));
    scroll.known = false;
    EXPECT_FALSE(FollowDriver::measure(&scroll, QRectF(0, 100, 300, 20), kView, 28));
    scroll.known = true;
    const std::optional<FollowMeasure> m = FollowDriver::measure(&scroll, QRectF(0, 100, 300, 20), kView, 28);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->height, 28.0);
    EXPECT_EQ(m->top, 100.0);
    EXPECT_EQ(m->viewport, kView);
}

} // namespace
} // namespace qf
