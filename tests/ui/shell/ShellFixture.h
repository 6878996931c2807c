/*
 * Builds the world a shell test runs in: a temporary data root, an AppState over a fake platform,
 * and an AppScope window that holds the widget under test. The calls have an order: editions are
 * written first, then make creates the state and init runs its start until it reports back, and
 * mountShell comes after make because it takes its sources from the state. The timers given to a
 * shell share one record, through which fire runs the waiting callback.
 */
#pragma once
// An application state on a temporary data root with the English edition and the core already on
// the device (or none), held by a scope in a window of a fixed size, and a quiet-moment timer
// that the test fires by hand.

#include <functional>
#include <memory>

#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "main/pages/StateOpeners.h"
#include "main/pages/shell/HomeShellOpener.h"
#include "platform/net/NetGate.h"
#include "state/AppState.h"
#include "state/StartSequence.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/view/ViewState.h"
#include "support/CoreFixtures.h"
#include "support/FakePlatform.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/HomeShell.h"
#include "ui/shell/lazytabs/QuietTimer.h"

namespace qf::test {

// A timer that only fires when the test says so.
class HandTimer : public QuietTimer
{
public:
    // Kept apart from the timer because the timer is given away as a unique_ptr, while the test
    // must still reach the callback.
    struct Shared
    {
        int ms = -1;
        std::function<void()> fire;
        int starts = 0;
    };

    explicit HandTimer(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    void start(int ms, std::function<void()> fire) override
    {
        m_shared->ms = ms;
        // A new start replaces the callback still waiting, so at most one is pending; starts
        // counts them all.
        m_shared->fire = std::move(fire);
        ++m_shared->starts;
    }
    // The callback itself is the sign that the timer runs, so emptying it is all that stopping
    // takes. ms and starts keep their values.
    void stop() override { m_shared->fire = {}; }
    bool running() const override { return bool(m_shared->fire); }

private:
    std::shared_ptr<Shared> m_shared;
};

class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(datasets());
        // The gate is one object for the whole process, so what an earlier test did to it would
        // otherwise carry over.
        NetGate::instance().resetForTests();
    }

    void TearDown() override
    {
        // The window goes first, since its widgets were built on sources taken from the state.
        m_window.reset();
        m_state.reset();
    }

    QString root() const { return m_dir.path(QStringLiteral("root")); }
    QString datasets() const { return m_dir.path(QStringLiteral("root/datasets")); }

    void installBible()
    {
        buildEnglishEdition(datasets());
        buildCoreDb(datasets());
    }

    AppState& make()
    {
        AppState::Options options;
        options.fontRegistrar = [](const QByteArray&) { return true; };
        options.lull = [](QObject* context, std::function<void()> then) {
            // Runs on the next turn of the event loop instead of after a real pause, and not at
            // all if the context has been deleted by then.
            QTimer::singleShot(0, context, std::move(then));
        };
        m_state = std::make_unique<AppState>(std::make_unique<FakePlatform>(root()),
                                             m_dir.path(QStringLiteral("assets")), std::move(options));
        return *m_state;
    }

    void init(bool coreLater = false)
    {
        bool done = false;
        m_state->start().init(coreLater, false, [&done] { done = true; });
        // The wait keeps the event loop turning, which the queued steps of the start need. A
        // failure here leaves only init, not the test that called it.
        ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 5000));
    }

    AppState& started(bool coreLater = false)
    {
        make();
        init(coreLater);
        EXPECT_FALSE(m_state->startError()) << m_state->startError().value_or(QString()).toStdString();
        return *m_state;
    }

    // A window holding the scope; `child` is made under the scope.
    template <typename T> T* mount(const std::function<T*(QWidget* parent)>& make, QSize size = {1280, 800})
    {
        m_window = std::make_unique<AppScope>();
        m_window->resize(size);
        T* child = make(m_window.get());
        m_window->setChild(child);
        m_window->show();
        return child;
    }

    // The home shell in the window, shown as its maker shows it.
    HomeShell* mountShell(ShellPages pages, HomeShell::Options options, QSize size = {1280, 800})
    {
        // A step given by the test is kept. The default looks up m_state when it is called, not
        // when it is made.
        if (!pages.historyStep)
            pages.historyStep = [this](QWidget* context, int step) {
                return StateOpeners::of(*m_state).historyStep(context, step);
            };
        HomeShell* shell = mount<HomeShell>(
            [&](QWidget* parent) {
                return new HomeShell(homeShellSourcesOf(*m_state), std::move(pages), std::move(options), parent);
            },
            size);
        shell->rebuild();
        return shell;
    }

    void resizeTo(QSize size)
    {
        m_window->resize(size);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QuietTimer> handTimer() { return std::make_unique<HandTimer>(m_timer); }
    void fire()
    {
        ASSERT_TRUE(m_timer->fire) << "no timer running";
        // Taken out before it is called, so that the timer no longer counts as running and a start
        // made from inside the callback is not wiped out.
        auto fire = std::exchange(m_timer->fire, {});
        fire();
    }

    TempDir m_dir;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<AppScope> m_window;
    std::shared_ptr<HandTimer::Shared> m_timer = std::make_shared<HandTimer::Shared>();
};

} // namespace qf::test
