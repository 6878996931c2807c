/*
 * Tests VerseAudio from request to idle: it gets timing and recording bytes from a store or a
 * local site, hands a slice to a fake player and publishes a state with key, lit word and message.
 * Tests move playback by calling position() and end() on the fake player, with positions counted
 * from the start of the span being played. Requests return before their bytes arrive, so a test
 * waits for a play or a message before it checks results. AudioFocus and NetGate are shared by the
 * whole process, so the tests put them back after use.
 */
#include "data/audio/playback/VerseAudio.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "data/audio/playback/AudioFocus.h"
#include "platform/net/NetGate.h"
#include "support/LocalHttpServer.h"
#include "support/audio/AudioFixtures.h"
#include "support/audio/FakeReadingAudioStore.h"
#include "support/audio/FakeSlicePlayer.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

class VerseAudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The focus outlives each test, so it is reset on both sides; otherwise an owner from an
        // earlier test could be asked to stop after its object is gone.
        AudioFocus::instance().resetForTests();
        mp3 = test::recordingBytes(test::recordingLength(shape));
        store.putChapter(u"el/mat_1"_s, test::timingFile(shape), mp3);
        audio = std::make_unique<VerseAudio>(options(QString()));
    }
    void TearDown() override { AudioFocus::instance().resetForTests(); }

    VerseAudio::Options options(const QString& site)
    {
        VerseAudio::Options options;
        options.site = site;
        options.localRetryMs = 20;
        // VerseAudio owns the player it is given; the fixture keeps a raw pointer that is valid
        // only as long as that VerseAudio lives.
        options.makePlayer = [this] {
            auto made = std::make_unique<test::FakeSlicePlayer>();
            player = made.get();
            return made;
        };
        return options;
    }
    static ChapterRequest chapter(const QString& book = u"mat"_s, int number = 1)
    {
        ChapterRequest request;
        request.set = u"el"_s;
        request.bookCode = book;
        request.chapter = number;
        return request;
    }
    // A plan for one verse of el/mat chapter 1; the two zeros stand for the whole verse rather
    // than a range of words.
    static VersePlan plan(int verse) { return VersePlan{u"el"_s, u"mat"_s, 1, {HePart{verse, 0, 0}}, false}; }
    // Counts plays since the player was made, not since the last call, so a second play in a test
    // waits for 2. The null check matters because the player is made on demand.
    bool waitForPlays(int count)
    {
        return QTest::qWaitFor([&] { return player && player->plays.size() >= count; }, 2000);
    }
    const VerseAudioState& now() const { return *audio->state(); }

    test::TimingShape shape;
    QByteArray mp3;
    // Declared before audio, so it is destroyed after it and the store pointer passed to playVerse
    // stays valid.
    test::FakeReadingAudioStore store;
    std::unique_ptr<VerseAudio> audio;
    test::FakeSlicePlayer* player = nullptr;
};

} // namespace

TEST_F(VerseAudioTest, AVerseLoadsPlaysLightsItsWordsAndGoesIdle)
{
    QSignalSpy published(audio.get(), &VerseAudio::stateChanged);
    audio->playVerse(plan(2), &store);
    // The key and the loading flag are there as soon as the call returns, before any bytes are
    // read.
    EXPECT_EQ(now().key, u"el/mat/1/2"_s);
    EXPECT_TRUE(now().loading);
    ASSERT_TRUE(waitForPlays(1));

    // Verse 2 runs from 2.5 s to 4.5 s; its slice starts three frames before.
    const ChapterTiming timing = *ChapterTiming::parse(test::timingFile(shape));
    // The expected slice is worked out from the same timing file, so the check holds for whatever
    // frame the cut falls on.
    const VerseSlice slice = *timing.sliceFor(2.5, 4.5);
    const auto& played = player->plays[0];
    EXPECT_EQ(played.bytes, mp3.mid(slice.firstByte, slice.endByte - slice.firstByte));
    // The slice begins a little before the verse, so the player must skip the difference to start
    // exactly at 2.5 s.
    EXPECT_NEAR(played.skip, 2.5 - slice.time, 1e-9);
    EXPECT_NEAR(played.span, 2.0, 1e-9);
    EXPECT_TRUE(now().playing);
    // No word is lit until the first position arrives.
    EXPECT_EQ(now().litWord, -1);
    EXPECT_EQ(now().wordIds, (QList<int>{1, 2, 3}));

    // Positions 0.1 and 0.2 both fall in the first word, so the two together may add just one
    // publication to this count.
    const int before = int(published.size());
    player->position(0.1);
    EXPECT_EQ(now().litWord, 0);
    player->position(0.2); // the same word publishes nothing
    EXPECT_EQ(published.size(), before + 1);
    player->position(0.8);
    EXPECT_EQ(now().litWord, 1);
    player->end();
    EXPECT_EQ(audio->state(), VerseAudio::idleState());
    EXPECT_EQ(AudioFocus::instance().owner(), nullptr);
}

TEST_F(VerseAudioTest, PressingPlayAgainStopsThenStartsAnew)
{
    audio->playVerse(plan(1), &store);
    ASSERT_TRUE(waitForPlays(1));
    audio->playVerse(plan(1), &store);
    // Playing the key that is already sounding acts as a stop, and the state is idle at once.
    EXPECT_EQ(audio->state(), VerseAudio::idleState());
    EXPECT_EQ(player->stops, 1);
    audio->playVerse(plan(1), &store);
    // The count reaches 2 on the same fake player, so the player is reused after a stop.
    ASSERT_TRUE(waitForPlays(2));
    EXPECT_TRUE(now().playing);
    EXPECT_EQ(now().key, u"el/mat/1/1"_s);
}

TEST_F(VerseAudioTest, AStaleFlowStaysSilent)
{
    audio->playVerse(plan(1), &store);
    // No event loop runs between the two calls, so the first flow is still waiting for its bytes
    // when the second replaces it. Its late bytes must not reach the player.
    audio->playVerse(plan(3), &store); // before the first one's bytes came
    ASSERT_TRUE(waitForPlays(1));
    EXPECT_EQ(player->plays.size(), 1);
    EXPECT_EQ(now().key, u"el/mat/1/3"_s);

    // Reports of a slice that a stop replaced change nothing.
    auto oldPosition = player->plays[0].onPosition;
    auto oldEnd = player->plays[0].onEnd;
    audio->stop();
    QSignalSpy published(audio.get(), &VerseAudio::stateChanged);
    oldPosition(0.1);
    oldEnd(true);
    EXPECT_EQ(published.size(), 0);
    EXPECT_EQ(audio->state(), VerseAudio::idleState());
}

TEST_F(VerseAudioTest, FocusPassesBetweenTheVersePlayerAndAnotherOwner)
{
    audio->playVerse(plan(1), &store);
    ASSERT_TRUE(waitForPlays(1));
    EXPECT_EQ(AudioFocus::instance().owner(), audio.get());

    int clipStops = 0;
    // Focus owners are told apart by address alone, so the address of any local will do as a
    // second owner.
    const int clip = 0;
    bool claimed = false;
    AudioFocus::instance().claim(
        &clip,
        [&](std::function<void()> done) {
            // Runs when the verse player takes the focus back. It must call done(), which tells
            // the claimer that this owner has stopped.
            ++clipStops;
            AudioFocus::instance().release(&clip); // cannot clear the new owner
            done();
        },
        [&] { claimed = true; });
    // No event loop runs after the claim, so the verse was stopped and the focus handed over
    // inside the call.
    EXPECT_TRUE(claimed);
    EXPECT_EQ(audio->state(), VerseAudio::idleState()) << "the clip stopped the verse";
    EXPECT_EQ(AudioFocus::instance().owner(), &clip);

    audio->playVerse(plan(2), &store);
    ASSERT_TRUE(waitForPlays(2));
    // The clip was stopped once, and its own release left the verse player as owner.
    EXPECT_EQ(clipStops, 1);
    EXPECT_EQ(AudioFocus::instance().owner(), audio.get());
}

TEST_F(VerseAudioTest, AChapterPlaysSpanBySpanPrefetchingAndCallsNearOnce)
{
    shape.verses = 10; // spans: verses 1-7 (14 s), then 8-10 (6 s)
    // SetUp built the recording for the default shape, so both it and the stored timing must be
    // made again for ten verses.
    mp3 = test::recordingBytes(test::recordingLength(shape));
    store.putChapter(u"el/mat_1"_s, test::timingFile(shape), mp3);
    int near = 0;
    ChapterRequest request = chapter();
    request.onNear = [&] { ++near; };
    audio->playChapter(request, &store);
    ASSERT_TRUE(waitForPlays(1));
    EXPECT_EQ(store.rangeReads, 2) << "the second span is fetched while the first plays";
    EXPECT_EQ(now().key, u"chapter:el/mat/1"_s);

    // The first span starts at 0.5 s of the chapter, so 2.1 + 0.5 = 2.6, which is 0.1 s into verse
    // 2 (2.5 to 4.5 s).
    player->position(2.1); // chapter time 2.6: verse 2, its first word
    EXPECT_EQ(now().litVerse, 2);
    EXPECT_EQ(now().litWord, 0);
    ASSERT_TRUE(audio->chapterPlace());
    EXPECT_EQ(audio->chapterPlace()->verse, 2);
    // Another span is still to come, so near is not called yet.
    EXPECT_EQ(near, 0);

    // The end of a span that is not the last moves on to the next one instead of going idle.
    player->end();
    ASSERT_TRUE(waitForPlays(2));
    EXPECT_EQ(near, 1) << "a last span of 6 s calls near as it starts";
    player->position(1.0);
    // One second before the end of the last span; near was already called for this chapter and is
    // not repeated.
    player->position(5.0);
    EXPECT_EQ(near, 1);
    player->end();
    EXPECT_EQ(audio->state(), VerseAudio::idleState());
}

TEST_F(VerseAudioTest, ChapterEndAsksTheCallerWhetherItCarriedOn)
{
    for (const bool carriedOn : {true, false}) {
        SCOPED_TRACE(carriedOn);
        ChapterRequest request = chapter();
        request.toggle = false;
        // Answers within the call itself; true says the caller carried on with something else,
        // false that playback is over.
        request.onEnd = [carriedOn](std::function<void(bool)> answer) { answer(carriedOn); };
        audio->playChapter(request, &store);
        // The player keeps its ended plays, so on the second pass a plain count would be met by
        // the old one. Waiting for a last play that has not ended works for both passes.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return player && !player->plays.isEmpty() && !player->plays.last().ended; }, 2000));
        player->end();
        EXPECT_EQ(now().playing, carriedOn);
        // Clears the playing state that the true case leaves, so the next pass starts from idle.
        audio->stop();
    }
}

TEST_F(VerseAudioTest, AChapterWithoutTimingShowsItsOwnMessage)
{
    const QString key = VerseAudio::chapterKey(u"el"_s, u"mrk"_s, 4);
    // The store holds only el/mat_1, so mrk 4 has no timing there.
    audio->playChapter(chapter(u"mrk"_s, 4), &store);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !now().messageKey.isEmpty(); }, 2000));
    EXPECT_EQ(now().messageKey, u"app.ol_audio_unavailable"_s);
    EXPECT_EQ(now().messageOwner, key);
    audio->stop();
    EXPECT_EQ(now().messageOwner, key) << "a stop keeps the message";
    // Clearing with the key of another chapter leaves the message alone; only its owner's key
    // removes it.
    audio->clearMessage(u"chapter:el/mrk/5"_s);
    EXPECT_EQ(now().messageOwner, key);
    audio->clearMessage(key);
    EXPECT_EQ(audio->state(), VerseAudio::idleState());
}

TEST_F(VerseAudioTest, HidingTheAppStopsAChapterAndKeepsItsPlaceOnce)
{
    audio->playChapter(chapter(), &store);
    ASSERT_TRUE(waitForPlays(1));
    // Position 1.0 in a span that starts at 0.5 s gives the chapter time 1.5 checked below, inside
    // verse 1.
    player->position(1.0);
    audio->onApplicationState(Qt::ApplicationInactive);
    EXPECT_TRUE(now().playing) << "only hidden or suspended stops";
    audio->onApplicationState(Qt::ApplicationHidden);
    EXPECT_EQ(audio->state(), VerseAudio::idleState());
    const auto place = audio->takeInterrupted(u"chapter:el/mat/1"_s);
    ASSERT_TRUE(place);
    EXPECT_NEAR(place->time, 1.5, 1e-9);
    EXPECT_EQ(place->verse, 1);
    // Taking the place also clears it, so a second call finds nothing and a chapter cannot resume
    // twice from one interruption.
    EXPECT_EQ(audio->takeInterrupted(u"chapter:el/mat/1"_s), std::nullopt);
}

TEST_F(VerseAudioTest, ReadsADownloadedChapterAgainBeforeAskingTheSite)
{
    test::LocalHttpServer server;
    ASSERT_TRUE(server.start());
    // Made again with the server as its site, so a fallback to the network would show up in the
    // request count.
    audio = std::make_unique<VerseAudio>(options(server.baseUrl()));
    store.missesLeft = 1;
    audio->playVerse(plan(1), &store);
    ASSERT_TRUE(waitForPlays(1));
    // One read that missed and one that succeeded; the site was never asked.
    EXPECT_EQ(store.rangeReads, 2);
    EXPECT_EQ(server.totalRequests(), 0);
}

TEST_F(VerseAudioTest, FetchFailuresBecomeMessagesOfTheirKind)
{
    test::LocalHttpServer server;
    ASSERT_TRUE(server.start());
    // Holds no chapter, so each case has to go to the site.
    test::FakeReadingAudioStore empty;
    const struct
    {
        const char* name;
        bool offline;
        int timingStatus;
        QString message;
    } cases[] = {
        {"offline", true, 200, u"app.offline_audio"_s},
        {"no timing on the site", false, 404, u"js.audio_unavailable"_s},
        {"a server error", false, 500, u"js.audio_failed"_s},
        {"no recording on the site", false, 200, u"js.audio_unavailable"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that a timing found in one cannot answer for the next.
        audio = std::make_unique<VerseAudio>(options(server.baseUrl()));
        // The recording itself is never routed in this test. With a timing status of 200 the flow
        // gets past the timing and fails on the recording, which is the last case.
        server.route(u"/assets/audio/reader/el/ch/mat_1.json"_s, c.timingStatus, test::timingFile(shape));
        // The server is shared by the cases, so the offline case compares with the count before
        // it.
        const int asked = server.totalRequests();
        NetGate::instance().setOffline(c.offline);
        audio->playVerse(plan(1), &empty);
        const bool shown = QTest::qWaitFor([&] { return !now().messageKey.isEmpty(); }, 3000);
        // Put back before the ASSERT, which would leave the test at once and keep the whole
        // process offline.
        NetGate::instance().setOffline(false);
        ASSERT_TRUE(shown);
        EXPECT_EQ(now().messageKey, c.message);
        EXPECT_EQ(now().messageOwner, u"el/mat/1/1"_s);
        if (c.offline) {
            EXPECT_EQ(server.totalRequests(), asked) << "nothing is asked while Offline is on";
        }
    }
}

TEST_F(VerseAudioTest, TimingsAreSharedWhileLoadingAndKeptOnlyWhenFound)
{
    test::LocalHttpServer server;
    ASSERT_TRUE(server.start());
    audio = std::make_unique<VerseAudio>(options(server.baseUrl()));
    const QString path = u"/assets/audio/reader/el/ch/mat_1.json"_s;
    server.route(path, 404, "no");
    // Counts answers that succeeded but carry no timing: a 404 is a valid "there is none", not an
    // error.
    int answers = 0;
    // Both calls are made before the event loop runs, so the second joins the request of the
    // first.
    for (int i = 0; i < 2; ++i)
        audio->timing(u"el"_s, u"mat"_s, 1, nullptr, [&](AudioResult<TimingPtr> r) { answers += r && !r.value(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers == 2; }, 3000));
    EXPECT_EQ(server.requestCount(path), 1);

    server.route(path, 200, test::timingFile(shape));
    // One after the other this time: the first asks the site again because the miss was not kept,
    // the second is answered from what the first found. With the 404 before, that makes two
    // requests.
    for (int i = 0; i < 2; ++i) {
        bool found = false;
        audio->timing(u"el"_s, u"mat"_s, 1, nullptr, [&](AudioResult<TimingPtr> r) { found = r && r.value(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return found; }, 3000));
    }
    EXPECT_EQ(server.requestCount(path), 2) << "a missing timing is asked again, a found one is kept";
}

TEST_F(VerseAudioTest, AReaderWordPlaysItsByteStretchFromItsSampleOffset)
{
    const QByteArray chapter = test::recordingBytes(4000, 'h');
    store.putChapter(u"he/gen_12"_s, {}, chapter);
    HeReaderPick pick;
    pick.file = u"gen_12"_s;
    pick.s = 1.0;
    pick.e = 1.75;
    // Both byte positions are inclusive: 100 to 299 is 200 bytes.
    pick.b0 = 100;
    pick.b1 = 299;
    // Counted in samples; the check below expects 0.5 s for 8000, so 16000 samples make a second.
    pick.skip = 8000;
    audio->playHeReaderWord(u"he-reader/H430/verse/x"_s, pick, &store);
    ASSERT_TRUE(waitForPlays(1));
    EXPECT_EQ(player->plays[0].bytes, chapter.mid(100, 200)) << "the last byte is included";
    EXPECT_NEAR(player->plays[0].skip, 0.5, 1e-9);
    // The span comes from the pick's own times: 1.75 - 1.0 = 0.75 s.
    EXPECT_NEAR(player->plays[0].span, 0.75, 1e-9);
    EXPECT_EQ(now().key, u"he-reader/H430/verse/x"_s);
    EXPECT_EQ(now().wordCount, 0);
}
