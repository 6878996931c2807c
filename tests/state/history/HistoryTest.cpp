/*
 * Drives the reading history against a real user store, with fake places standing in for the
 * reader. A test moves the shared place, then calls the visit methods as an arrival or a verse
 * selection would, and checks the lines stored. The visit id ties these steps together: a noted
 * left place belongs to the current visit and is stored when it is flushed or the visit moves on.
 * Stepping back and forward walks the same lines, and the device back state follows through the
 * event queue, so tests must process events before reading it.
 */
#include "state/history/History.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "state/FakePlaces.h"
#include "state/UserStateFixture.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

class HistoryTest : public test::UserStateFixture
{
protected:
    HistoryTest()
    {
        HistoryHost host;
        // The host functions read the fixture's members on every call, so changing tab or now
        // takes effect without rebuilding the facet.
        host.tab = [this] { return tab; };
        host.seen = [this](qint64 seq) { seen.push_back(seq); };
        host.notify = [this] { ++notified; };
        host.clock = [this] { return now; };
        visits = std::make_unique<History>(places, host);
        visits->attach(*store);
    }

    // What an arrival does to the visit.
    void arrive(int book, int chapter, std::optional<int> verse = std::nullopt)
    {
        // Each arrival is a second later than the last, so a refreshed line can be told from an
        // untouched one by its time.
        now += 1000;
        place = NativePlace{book, chapter, verse};
        // The old visit must end first: this stores its pending left place before recordVisit can
        // move to another line.
        visits->endVisit();
        visits->recordVisit(true);
    }
    // Unlike arrive, this neither ends the visit nor passes true, so the place noted so far
    // carries on with the visit.
    void selectVerse(int verse)
    {
        now += 1000;
        place.verse = verse;
        visits->recordVisit(false);
    }
    qint64 readLines() { return sqlCount(u"SELECT count(*) FROM history WHERE kind = 'read'"_s); }
    // value() throws when the line is gone, which fails the test instead of reading an empty
    // entry.
    HistoryEntry line(qint64 id) { return store->historyEntry(id).value(); }
    // Runs the queued update of the device back state.
    void settle() { QCoreApplication::processEvents(); }

    test::FakePlaces places{en};
    // A reference into places, so assigning to place moves what the facet sees. It has to be
    // declared after places.
    NativePlace& place = places.at;
    Tab tab = Tab::Reader;
    std::vector<test::OpenedKjv>& opened = places.opened;
    std::vector<qint64> seen;
    int notified = 0;
    std::unique_ptr<History> visits;
};

} // namespace

TEST_F(HistoryTest, ArrivingTwiceRefreshesOneReadLineAndEmptiesItsLeftPlace)
{
    arrive(43, 3);
    const qint64 id = visits->visitId().value();
    visits->notePlace(unitOf({43, 3, 17}));
    visits->flushPlace();
    // The verse left at is stored beside the verse arrived at, which for this chapter is John
    // 3:15.
    EXPECT_EQ(line(id).leftKjv, (Ref{43, 3, 17}));

    arrive(43, 3);
    EXPECT_EQ(readLines(), 1);
    EXPECT_EQ(visits->visitId(), id);
    EXPECT_EQ(line(id).time.toMSecsSinceEpoch(), now);
    // Arriving anew starts the chapter over, so the old left place must not survive on the
    // refreshed line.
    EXPECT_FALSE(line(id).leftKjv.has_value());
    EXPECT_EQ(line(id).kjv, (Ref{43, 3, 15}));
}

TEST_F(HistoryTest, ArrivingAtAnotherVerseAddsALineAndTheChosenMarkStays)
{
    arrive(43, 3);
    const qint64 chapter = visits->visitId().value();
    // The chapter line already stands at verse 15, so choosing that verse only marks the line with
    // "v" and adds no second one.
    selectVerse(15);
    EXPECT_EQ(visits->visitId(), chapter);
    EXPECT_EQ(line(chapter).extra, u"v"_s);
    arrive(43, 3);
    EXPECT_EQ(readLines(), 1);
    EXPECT_EQ(line(chapter).extra, u"v"_s);

    // Verse 16 is a different place from the line's verse 15, so this arrival gets a line of its
    // own.
    arrive(43, 3, 16);
    EXPECT_EQ(readLines(), 2);
    EXPECT_NE(visits->visitId(), chapter);
}

TEST_F(HistoryTest, ChapterWithoutKingJamesVerseRecordsNothing)
{
    // The title, verse 0, comes first in the chapter but has no row in cov; only verse 1 is
    // mapped, to King James 3:1. Arriving at the chapter therefore finds no verse to record, while
    // arriving at verse 1 does.
    const QString sql = uR"(CREATE TABLE meta (key TEXT NOT NULL, value TEXT NOT NULL);
CREATE TABLE book_name (book INTEGER NOT NULL, name TEXT NOT NULL, name_edition TEXT NOT NULL, main TEXT);
INSERT INTO book_name VALUES (19, 'Ps', 'Ps', NULL);
CREATE TABLE string (key TEXT NOT NULL, value TEXT NOT NULL);
CREATE TABLE unit (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
                   seq INTEGER NOT NULL UNIQUE, role TEXT NOT NULL, part INTEGER, text TEXT NOT NULL,
                   sup TEXT, note TEXT, red TEXT);
INSERT INTO unit VALUES (19, 3, 0, 1, 'title', NULL, 'A psalm', NULL, NULL, NULL),
                        (19, 3, 1, 2, 'v', NULL, 'Lord', NULL, NULL, NULL);
CREATE TABLE cov (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
                  kchapter INTEGER NOT NULL, kverse INTEGER NOT NULL);
INSERT INTO cov VALUES (19, 3, 1, 3, 1);
)"_s;
    // Replaces the fixture's edition before the first arrival, so both arrivals read the table
    // above.
    en = std::make_unique<LangDb>(u"en"_s, SqlDatabase::openReadOnly(test::buildEdition(dir.path(), u"xx"_s, sql)));
    arrive(19, 3);
    EXPECT_EQ(readLines(), 0);
    EXPECT_FALSE(visits->visitId().has_value());
    arrive(19, 3, 1);
    EXPECT_EQ(readLines(), 1);
}

TEST_F(HistoryTest, LeftPlaceIsPendingUntilFlushedAndFollowsANewLine)
{
    arrive(43, 3);
    const qint64 first = visits->visitId().value();
    visits->notePlace(unitOf({43, 3, 17}));
    visits->notePlace(unitOf({43, 3, 17}));
    EXPECT_FALSE(line(first).leftKjv.has_value());
    ASSERT_TRUE(visits->leftOff().has_value());
    // The host hears of every noted place, even when the same one is noted twice, although nothing
    // has been stored yet.
    EXPECT_EQ(seen, (std::vector<qint64>{8, 8}));

    // Selecting another verse moves the visit to a new line: the old one gets its left place, and
    // the new one the place the reader rests on.
    selectVerse(16);
    const qint64 second = visits->visitId().value();
    ASSERT_NE(second, first);
    EXPECT_EQ(line(first).leftKjv, (Ref{43, 3, 17}));
    // The new line holds the carried place only as pending, so it needs a flush of its own before
    // it can be read from the store.
    visits->flushPlace();
    EXPECT_EQ(line(second).leftKjv, (Ref{43, 3, 17}));
    EXPECT_EQ(line(second).leftNative, (Ref{43, 3, 17}));
}

TEST_F(HistoryTest, RecordVerseWithHistoryOffGivesNothingAndDoesNotNotify)
{
    store->setSetting(u"history_on"_s, u"off"_s);
    EXPECT_FALSE(visits->recordVerse(u"en"_s, unitOf({43, 3, 16})).has_value());
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(readLines(), 0);

    // The setting is looked up for each recording, so switching it back on works without attaching
    // again.
    store->setSetting(u"history_on"_s, u"on"_s);
    const auto id = visits->recordVerse(u"en"_s, unitOf({43, 3, 16}));
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(visits->visitId(), id);
    EXPECT_EQ(notified, 1);
}

TEST_F(HistoryTest, SteppingBackAndForwardWalksTheLines)
{
    arrive(1, 1);
    const qint64 genesis = visits->visitId().value();
    arrive(19, 23);
    const qint64 psalm = visits->visitId().value();
    arrive(43, 3);
    const qint64 john = visits->visitId().value();

    struct Step
    {
        int direction;
        std::optional<qint64> target;
    };
    // The newest line is on screen, so the first step back skips it.
    const Step steps[] = {{-1, psalm}, {-1, genesis}, {-1, std::nullopt}, {1, psalm}, {1, john}, {1, std::nullopt}};
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        const auto target = visits->histTarget(step.direction);
        ASSERT_EQ(target.has_value(), step.target.has_value());
        if (!target)
            continue;
        EXPECT_EQ(target->id, *step.target);
        // histTarget only answers where a step would lead; histMoved makes it the position that
        // the next step counts from.
        visits->histMoved(*target);
    }
    // Reaching the newest line ends the stepping, so no position is kept.
    EXPECT_FALSE(visits->historyPos().has_value());

    // Off the reader tab the newest read line is not on screen.
    tab = Tab::Search;
    EXPECT_EQ(visits->histTarget(-1)->id, john);
}

TEST_F(HistoryTest, StepBackFromAGoneLineOrWithOneShownLine)
{
    arrive(1, 1);
    // The only line is the one on screen, so there is nothing behind it.
    EXPECT_FALSE(visits->histTarget(-1).has_value());
    const qint64 genesis = visits->visitId().value();
    arrive(19, 23);
    arrive(43, 3);
    visits->histMoved(line(genesis));
    // The step position now names a line that no longer exists. Stepping starts over from the
    // newest line: John is on screen and skipped, so Psalm 23 is next, and there is nothing
    // forward.
    store->deleteHistory(genesis);
    const auto target = visits->histTarget(-1);
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(target->kjv, (Ref{19, 23, 1}));
    EXPECT_FALSE(visits->histTarget(1).has_value());
}

TEST_F(HistoryTest, DeviceBackFollowsNewLinesAndForgetting)
{
    QSignalSpy spy(visits.get(), &History::deviceBackChanged);
    arrive(1, 1);
    EXPECT_FALSE(visits->deviceBack()); // queued behind the current task
    settle();
    EXPECT_TRUE(visits->deviceBack());
    EXPECT_EQ(spy.count(), 1);

    // Moves the floor up to the newest line, so only lines added later count as steps for the
    // device's back action.
    visits->forgetBackSteps();
    settle();
    EXPECT_FALSE(visits->deviceBack());
    // Forgetting the back steps does not end the visit, so its id is still the Genesis line, now
    // below the floor.
    const qint64 genesis = visits->visitId().value();
    arrive(19, 23);
    arrive(43, 3);
    visits->forgetBackSteps();
    settle();
    EXPECT_FALSE(visits->deviceBack());

    // Stepping to a line at or below the floor does not step back; a new line does, and clears
    // the step position.
    visits->histMoved(line(genesis));
    settle();
    EXPECT_FALSE(visits->deviceBack());
    EXPECT_EQ(visits->historyPos(), genesis);
    arrive(1, 1);
    settle();
    EXPECT_FALSE(visits->historyPos().has_value());
    EXPECT_TRUE(visits->deviceBack());
}

TEST_F(HistoryTest, ReplayOpensAtTheLineAndContinuesItsVisit)
{
    arrive(43, 3);
    const qint64 id = visits->visitId().value();
    visits->notePlace(unitOf({43, 3, 18}));
    // Ending the John visit stores the pending verse 18 on its line, which the replay below
    // depends on.
    arrive(1, 1);
    HistoryEntry stale = line(id);
    stale.leftKjv.reset(); // the fresh copy is used
    visits->replayRead(stale, u"en"_s);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kjv, (Ref{43, 3, 15}));
    // The chapter opens under the line's own verse 15, while the aim is the verse the reader left
    // at.
    EXPECT_EQ(opened[0].aim, (Ref{43, 3, 18}));
    EXPECT_EQ(visits->visitId(), id);
}

TEST_F(HistoryTest, ViewIsByKind)
{
    arrive(43, 3);
    // The spaces around the word must not matter, since the search line below holds "love" without
    // them.
    visits->setSearchShown(u" love "_s);
    HistoryEntry read;
    read.kind = HistoryKind::Read;
    read.native = Ref{43, 3, 16};
    HistoryEntry elsewhere = read;
    elsewhere.native = Ref{1, 1, 1};
    HistoryEntry word;
    word.kind = HistoryKind::Strongs;
    HistoryEntry search;
    search.kind = HistoryKind::Search;
    search.extra = u"love"_s;
    HistoryEntry topic;
    topic.kind = HistoryKind::Topic;

    // Read lines match by chapter: the line names verse 16, while the place on screen has no
    // verse.
    EXPECT_TRUE(visits->viewIs(read));
    EXPECT_FALSE(visits->viewIs(elsewhere));
    EXPECT_TRUE(visits->viewIs(word));
    // The words agree, but a search line is in view only on the search tab.
    EXPECT_FALSE(visits->viewIs(search));
    EXPECT_TRUE(visits->viewIs(topic));
    tab = Tab::Search;
    EXPECT_FALSE(visits->viewIs(read));
    EXPECT_TRUE(visits->viewIs(search));
    EXPECT_TRUE(visits->viewIs(word)); // a word line without a place
}

TEST_F(HistoryTest, SeedTakesTheNewestReadLineOfThisChapter)
{
    arrive(43, 3);
    const qint64 id = visits->visitId().value();
    // Built without any host functions, as seeding needs only the places and the store.
    History fresh(places, HistoryHost{});
    fresh.attach(*store);
    fresh.seedVisit();
    EXPECT_EQ(fresh.visitId(), id);
    // Both facets share the same places. With Genesis on screen the stored John line must not be
    // taken up as the visit.
    place = NativePlace{1, 1, std::nullopt};
    History other(places, HistoryHost{});
    other.attach(*store);
    other.seedVisit();
    EXPECT_FALSE(other.visitId().has_value());
}

TEST_F(HistoryTest, KeepingByLinesCutsOnceUntilChanged)
{
    arrive(1, 1);
    arrive(19, 23);
    arrive(43, 3);
    const HistoryKeep two{true, HistoryKeepMode::Lines, 365, 2};
    // Only counts: three lines against a limit of two gives one, and nothing is deleted yet.
    EXPECT_EQ(visits->historyCutCount(two), 1);
    visits->setHistoryKeep(two);
    // Choosing a keep setting cuts at once, without waiting for the next run.
    EXPECT_EQ(readLines(), 2);
    EXPECT_EQ(visits->historyKeep(), two);
    EXPECT_EQ(notified, 1);
    arrive(1, 1, 2);
    EXPECT_EQ(visits->cutHistoryOnce(), 0); // already done in this run
    // The new line brings the total to three and it stays there, although the limit is two.
    EXPECT_EQ(readLines(), 3);
}

TEST_F(HistoryTest, BeforeTheStoreEveryOperationAnswersEmpty)
{
    // Neither a store nor host functions are set, so each call has to return before it needs
    // either.
    History waiting(places, HistoryHost{});
    // Made by hand, since this facet has no visit or store to take a unit from.
    Unit rest;
    rest.ref = Ref{43, 3, 16};
    rest.kjv = {rest.ref};
    waiting.recordVisit(true);
    waiting.notePlace(rest);
    waiting.forgetBackSteps(true);
    EXPECT_FALSE(waiting.visitId().has_value());
    EXPECT_FALSE(waiting.restUnit().has_value());
    EXPECT_FALSE(waiting.histTarget(-1).has_value());
    EXPECT_FALSE(waiting.recordOriginal(u"en"_s, u"43.3.16"_s, false).has_value());
    EXPECT_TRUE(waiting.linesPage(std::nullopt, std::nullopt, std::nullopt, std::nullopt).atEnd);
    EXPECT_TRUE(waiting.historyEmpty());
    EXPECT_EQ(waiting.linesVersion(), 0);
    EXPECT_EQ(waiting.historyCutCount(HistoryKeep{true, HistoryKeepMode::Lines, 365, 1}), 0);
    // Counted in the fixture's store, which is attached to the other facet, visits, and was not
    // written by it here.
    EXPECT_EQ(readLines(), 0) << "nothing reached the store";
}
