#pragma once
// A screen test over the packs the build carries: the state started on a fresh data root (the test
// is skipped when the packs were not built), a fake slice player in place of the sound card, and
// the window a screen is pushed into. Header-only: the packs' folder is a definition of the test
// program that includes it.

#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "data/audio/playback/VerseAudio.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "support/audio/FakeSlicePlayer.h"
#include "ui/CarriedStart.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageStack.h"

namespace qf::test {

class CarriedScreenTest : public ::testing::Test
{
protected:
    // Derived set-ups go on only when this one neither skipped nor failed.
    void SetUp() override
    {
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
#ifdef QF_PACKS_WORK
        CarriedStart started = startOnCarriedPacks(QStringLiteral(QF_PACKS_WORK), dir.path(QStringLiteral("root")),
                                                   dir.path(QStringLiteral("assets")));
        state = std::move(started.state);
        if (!started.finished || state->startError() || !state->databases().core())
            GTEST_SKIP() << "the carried packs were not built";
#else
        GTEST_SKIP() << "the carried packs were not built";
#endif
    }

    void TearDown() override
    {
        scope.reset();
        audio.reset();
        state.reset();
        server.stop();
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
    }

    bool stopped() const
    {
        return IsSkipped() || HasFatalFailure();
    }

    // The audio over `site` (empty: none), its players the fake; `player` is the last one made.
    void makeAudio(const QString& site = {})
    {
        VerseAudio::Options options;
        options.site = site;
        options.makePlayer = [this] {
            auto made = std::make_unique<FakeSlicePlayer>();
            player = made.get();
            return made;
        };
        audio = std::make_unique<VerseAudio>(options);
    }

    // Shows the window with an empty page stack; false when it never came up.
    bool showWindow(int width = 1280, int height = 800)
    {
        scope = std::make_unique<AppScope>();
        stack = new PageStack(new QWidget);
        scope->setChild(stack);
        scope->resize(width, height);
        scope->show();
        return QTest::qWaitForWindowExposed(scope.get());
    }

    void drain(int turns = 6)
    {
        for (int i = 0; i < turns; ++i)
            QCoreApplication::processEvents();
    }

    // Saves the window to the folder QF_SCREENSHOTS names, when it names one.
    void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QF_SCREENSHOTS");
        if (folder.isEmpty() || !scope)
            return;
        QDir().mkpath(folder);
        scope->grab().save(folder + u'/' + name + QStringLiteral(".png"));
    }

    TempDir dir;
    QTemporaryDir work;
    LocalHttpServer server;
    std::unique_ptr<AppState> state;
    std::unique_ptr<VerseAudio> audio;
    std::unique_ptr<AppScope> scope;
    PageStack* stack = nullptr;
    FakeSlicePlayer* player = nullptr;
};

} // namespace qf::test
