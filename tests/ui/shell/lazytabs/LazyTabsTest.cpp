// The tab container builds the chosen tab at once and the others one by one in quiet moments;
// pointer presses, drags and wheel turns put the next build off, hovering and trackpad scrolling
// do not. The quiet signal follows the same rules.

#include "ui/shell/lazytabs/LazyTabs.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindow>

#include "ui/shell/ShellFixture.h"
#include "ui/shell/lazytabs/Lull.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

class LazyTabsTest : public ShellFixture
{
protected:
    LazyTabs* mountTabs(int selected)
    {
        QList<LazyTabs::PageBuilder> builders;
        for (int i = 0; i < 6; ++i)
            builders.append([this, i](QWidget* parent) {
                built << i;
                auto* page = new QWidget(parent);
                page->setObjectName(u"page-"_s + QString::number(i));
                return page;
            });
        return mount<LazyTabs>([&](QWidget* parent) {
            return new LazyTabs(m_state->databases(), m_state->packs(), builders, {1, 3, 4, 2, 5}, selected, {},
                                handTimer(), parent);
        });
    }

    QWindow* window() { return m_window->windowHandle(); }

    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(50, 50), QPointF(50, 50), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window(), &event);
    }

    void wheel(Qt::ScrollPhase phase)
    {
        QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(0, 0), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          phase, false);
        QCoreApplication::sendEvent(window(), &event);
    }

    QList<int> built;
};

TEST_F(LazyTabsTest, BuildsTheChosenTabFirstThenTheRestInOrderInQuietMoments)
{
    installBible();
    started();
    LazyTabs* tabs = mountTabs(3);
    EXPECT_EQ(built, (QList<int>{3}));
    EXPECT_TRUE(tabs->currentWidget()->findChild<QWidget*>(u"page-3"_s));
    EXPECT_EQ(tabs->widget(3)->objectName(), u"tab-3"_s);

    // 1 s, then a quiet period of 1 s: the first background build two seconds after the start.
    EXPECT_EQ(m_timer->ms, 1000);
    fire();
    EXPECT_EQ(m_timer->ms, 1000);
    EXPECT_EQ(built, (QList<int>{3}));
    fire();
    EXPECT_EQ(built, (QList<int>{3, 1}));
    // Then 250 ms steps; the chosen tab is never built twice.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_timer->ms, 250);
        fire();
    }
    EXPECT_EQ(built, (QList<int>{3, 1, 4, 2, 5}));
    EXPECT_FALSE(tabs->watching());
    EXPECT_FALSE(m_timer->fire);
    // Tab 0 is not in the order: it is built only when chosen, in the same call.
    tabs->select(0);
    EXPECT_EQ(built.last(), 0);
    EXPECT_EQ(tabs->currentIndex(), 0);
    tabs->select(9);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(LazyTabsTest, PressDragAndWheelPutTheBuildOffButHoverAndTrackpadDoNot)
{
    installBible();
    started();
    mountTabs(0);
    fire();

    struct Step
    {
        const char* name;
        std::function<void()> act;
        bool postpones;
    };
    const Step steps[] = {
        {"hover", [&] { send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton); }, false},
        {"trackpad scroll", [&] { wheel(Qt::ScrollUpdate); }, false},
        {"mouse wheel", [&] { wheel(Qt::NoScrollPhase); }, true},
        {"press and release",
         [&] {
             send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
             send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
         },
         true},
        {"drag", [&] { send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const qsizetype before = built.size();
        step.act();
        fire();
        if (step.postpones) {
            EXPECT_EQ(built.size(), before);
            EXPECT_EQ(m_timer->ms, 1000);
            // The fresh wait, now quiet, builds.
            fire();
        }
        EXPECT_EQ(built.size(), before + 1);
    }
}

TEST_F(LazyTabsTest, APointerHeldDownKeepsBuildingOffUntilReleased)
{
    installBible();
    started();
    mountTabs(0);
    fire();
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    fire();
    fire();
    fire();
    EXPECT_EQ(built, (QList<int>{0}));
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    fire(); // the release itself counts as activity
    EXPECT_EQ(built, (QList<int>{0}));
    fire();
    EXPECT_EQ(built, (QList<int>{0, 1}));
}

TEST_F(LazyTabsTest, WaitsForAPutOffCoreAndBuildsNothingWithoutOne)
{
    installBible();
    started(true);
    ASSERT_TRUE(m_state->databases().coreDeferred());
    LazyTabs* tabs = mountTabs(0);
    fire();
    fire();
    // The check asks for the core and waits for it; the quiet period starts afresh once it is open.
    EXPECT_EQ(built, (QList<int>{0}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(m_timer->fire); }, 2000));
    EXPECT_NE(m_state->databases().core(), nullptr);
    EXPECT_EQ(m_timer->ms, 1000);
    fire();
    EXPECT_EQ(built, (QList<int>{0, 1}));
    EXPECT_TRUE(tabs->watching());
}

TEST_F(LazyTabsTest, WithoutAnyCoreTheWatchEndsAtTheFirstCheck)
{
    buildEnglishEdition(datasets());
    started();
    ASSERT_FALSE(m_state->databases().core());
    LazyTabs* tabs = mountTabs(0);
    fire();
    fire();
    EXPECT_FALSE(tabs->watching());
    EXPECT_EQ(built, (QList<int>{0}));
    tabs->select(4);
    EXPECT_EQ(built, (QList<int>{0, 4}));
}

TEST_F(LazyTabsTest, QuietSignalCompletesAfterAWholeQuietPeriod)
{
    installBible();
    started();
    mountTabs(0);
    auto shared = std::make_shared<HandTimer::Shared>();
    int calls = 0;
    Lull::quiet(
        m_window.get(), [&calls] { ++calls; }, 1000, std::make_unique<HandTimer>(shared));
    EXPECT_EQ(shared->ms, 1000);
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    std::exchange(shared->fire, {})();
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(shared->fire);
    std::exchange(shared->fire, {})();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(shared->fire);
}

} // namespace
} // namespace qf::test
