/*
 * Runs a PlatformSlicePlayer on a fake audio backend and checks the backend calls a slice causes,
 * the heard time it reports and the way it ends. The fixture's play() records the ends, heard
 * seconds and start signal, and tests wait for these in the Qt event loop because loading and
 * timers finish later. The backend pointer is null until the player calls its factory, so tests
 * that must set up the backend first play a throwaway slice.
 */
#include "data/audio/playback/PlatformSlicePlayer.h"

#include <QTest>

#include <gtest/gtest.h>

#include "support/audio/FakeAudioBackend.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

class SlicePlayerTest : public ::testing::Test
{
protected:
    // The player owns the backend; the fixture keeps a raw pointer to script it. The lambda writes
    // to members declared further down, so it must not run while the player is being constructed,
    // or their initialisers would wipe what it stored.
    PlatformSlicePlayer player{[this] {
                                   auto made = std::make_unique<test::FakeAudioBackend>();
                                   backend = made.get();
                                   ++madeCount;
                                   return made;
                               },
                               SliceWaits{200, 100}};

    void play(double skip, double span)
    {
        // Cleared before the call, so that a wait on it cannot be met by the previous slice.
        started = false;
        player.play(
            "mp3", [this](bool noSound) { ends.append(noSound); }, [this](double heard) { heardSeconds.append(heard); },
            skip, span, [this] { started = true; });
    }

    test::FakeAudioBackend* backend = nullptr;
    int madeCount = 0;
    bool started = false;
    QList<bool> ends;
    QList<double> heardSeconds;
};

} // namespace

TEST_F(SlicePlayerTest, SoundsTheSliceFromItsSkipPointAndEndsAtItsSpan)
{
    play(1.25, 2.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started; }, 2000));
    // The seek is in microseconds: a skip of 1.25 s gives 1250000.
    EXPECT_EQ(backend->calls,
              (QStringList{u"stop"_s, u"releaseMode"_s, u"source audio/mpeg 3"_s, u"seek 1250000"_s, u"resume"_s}));
    backend->sendPosition(1000000); // before the skip point: heard 0
    // 2250000 is 1 s past the skip point, so 1.0 s is reported as heard.
    backend->sendPosition(2250000);
    EXPECT_EQ(heardSeconds, (QList<double>{0.0, 1.0}));
    // Skip 1.25 s plus span 2.0 s is 3.25 s, so this position ends the slice without the backend
    // completing.
    backend->sendPosition(3250000);
    backend->sendCompleted(); // a second end does nothing
    EXPECT_EQ(ends, QList<bool>{false});
    EXPECT_EQ(backend->calls.last(), u"stop"_s);

    // The audio player is kept for the next slice; a short skip is not sought.
    backend->calls.clear();
    play(0.01, 2.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started; }, 2000));
    EXPECT_FALSE(backend->calls.join(u',').contains(u"seek"_s));
    EXPECT_EQ(madeCount, 1);
    backend->sendCompleted();
    EXPECT_EQ(ends, (QList<bool>{false, false}));
}

TEST_F(SlicePlayerTest, ASilentSliceEndsWithTheNoSoundFlagUnlessItIsShort)
{
    // No position is ever sent here, which is what makes the slice count as silent.
    play(0, 0.8);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ends.isEmpty(); }, 2000));
    EXPECT_EQ(ends, QList<bool>{true});

    // 0.5 s or less never counts as silent: it ends by its end timer instead.
    ends.clear();
    play(0, 0.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ends.isEmpty(); }, 2000));
    EXPECT_EQ(ends, QList<bool>{false});
}

TEST_F(SlicePlayerTest, AStopWhileTheSourceLoadsEndsAtOnceAndNeverSounds)
{
    player.play("x", {}, {}, 0, 1, {}); // makes the backend
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend && backend->calls.contains(u"resume"_s); }, 2000));
    backend->hold = u"source"_s;
    backend->calls.clear();
    play(0.5, 3.0);
    // The third call is the held source call, so the stop below lands in the middle of loading.
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend->calls.size() >= 3; }, 2000));
    bool stopped = false;
    player.stop([&] { stopped = true; });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(ends, QList<bool>{false});
    backend->release();
    // The start callback still runs for a stopped slice, which gives the test a point after which
    // no resume can be pending.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started; }, 2000));
    EXPECT_FALSE(backend->calls.contains(u"resume"_s));
    EXPECT_EQ(ends, QList<bool>{false});
}

TEST_F(SlicePlayerTest, ANewPlayReplacesTheSliceWithoutEndingIt)
{
    // Kept apart from the fixture's list, to show which of the two slices was told of an end.
    std::vector<bool> firstEnds;
    player.play("a", [&](bool noSound) { firstEnds.push_back(noSound); }, {}, 0, 5, {});
    play(0, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return started; }, 2000));
    backend->sendCompleted();
    EXPECT_TRUE(firstEnds.empty());
    EXPECT_EQ(ends, QList<bool>{false});
}

TEST_F(SlicePlayerTest, RefusedBytesEndAsUnheard)
{
    player.play("x", {}, {}, 0, 1, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend != nullptr; }, 2000));
    backend->refuse = u"source"_s;
    play(0, 3.0);
    // A refused source still reports its start, and the end carries the no-sound flag.
    ASSERT_TRUE(QTest::qWaitFor([&] { return started; }, 2000));
    EXPECT_EQ(ends, QList<bool>{true});
}
