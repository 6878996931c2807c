/*
 * Runs Bookmarks over a user store in memory and a fake place source, and checks the stored rows,
 * the settings and who gets told. The active bookmark is kept in one setting as its id, with ".on"
 * added while it is engaged. Following reading needs both an engaged bookmark and its flow flag,
 * so the tests switch the two separately. The host's notify and the bookmarksChanged signal are
 * counted apart, because settling sends the signal but leaves notifying to the caller.
 */
#include "state/bookmarks/Bookmarks.h"

#include <gtest/gtest.h>

#include "state/FakePlaces.h"
#include "state/UserStateFixture.h"
#include "state/reading/LocationCode.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

class BookmarksTest : public test::UserStateFixture
{
protected:
    BookmarksTest()
    {
        state = make();
        QObject::connect(state.get(), &Bookmarks::bookmarksChanged, state.get(), [this] { ++told; });
    }

    // Each call gives a new object on the same store, which is how a test plays a restart of the
    // app.
    std::unique_ptr<Bookmarks> make()
    {
        BookmarkHost host;
        // One key has a translation; any other comes back unchanged.
        host.t = [](const QString& key) { return key == u"app.bm_anchor_name"_s ? u"Anchor"_s : key; };
        host.notify = [this] { ++notified; };
        auto bookmarks = std::make_unique<Bookmarks>(places, host);
        bookmarks->attach(*store);
        return bookmarks;
    }
    std::optional<QString> setting(const QString& key) { return store->setting(key); }
    BookmarkRow row(qint64 id) { return store->bookmarkRow(id).value(); }

    test::FakePlaces places{en};
    // This reference and the next lead into places, so they must be declared after it, and
    // assigning to place moves the fake reader.
    NativePlace& place = places.at;
    QStringList& applied = places.applied;
    int notified = 0;
    int told = 0; // bookmarksChanged of `state`
    // Declared last, so it is destroyed first, while places and the counters its callbacks use
    // still exist.
    std::unique_ptr<Bookmarks> state;
};

} // namespace

TEST_F(BookmarksTest, NewBookmarkIsActiveAndEngagedInItsSetting)
{
    // Eleven rows first give the new bookmark the id 12, so the setting has to be read back with
    // both digits.
    for (int i = 0; i < 11; ++i)
        store->addBookmark(u"qf:en/john/3"_s, QString());
    const qint64 id = state->newBookmarkHere(Ref{43, 3, 16});
    EXPECT_EQ(id, 12);
    EXPECT_EQ(setting(u"active_bookmark"_s), u"12.on"_s);
    EXPECT_EQ(row(id).code, u"qf:en/john/3/16"_s);
    EXPECT_EQ(state->followedCode(), u"qf:en/john/3/16"_s);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(notified, 1);

    // A new run reads it back.
    auto again = make();
    EXPECT_EQ(again->activeBookmark(), 12);
    EXPECT_TRUE(again->bookmarkEngaged());
    state->disengageQuiet();
    // Disengaging drops the ".on" but keeps the bookmark active.
    EXPECT_EQ(setting(u"active_bookmark"_s), u"12"_s);
}

TEST_F(BookmarksTest, SettingOfAGoneBookmarkReadsAsNone)
{
    // The store has no row 7, so the setting points nowhere and reads as no bookmark, while
    // activeFlow still answers true.
    store->setSetting(u"active_bookmark"_s, u"7.on"_s);
    EXPECT_FALSE(state->activeBookmark().has_value());
    EXPECT_FALSE(state->bookmarkEngaged());
    EXPECT_TRUE(state->activeFlow());
}

TEST_F(BookmarksTest, FollowingWritesEachNewCodeOnceAndStopsWhenDisengaged)
{
    const qint64 id = state->newBookmarkHere(Ref{43, 3, 16});
    const qint64 used = row(id).used;
    // Moves the clock, so a changed time of use would show in the check below.
    now += 5000;
    state->followBookmark(u"qf:en/john/3/16"_s); // its own code counts as written
    EXPECT_EQ(told, 1);
    state->followBookmark(u"qf:en/john/4"_s);
    state->followBookmark(u"qf:en/john/4"_s);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(row(id).code, u"qf:en/john/4"_s);
    // Following rewrites the code but leaves the time of use alone, unlike moveBookmarkHere.
    EXPECT_EQ(row(id).used, used);
    EXPECT_TRUE(state->bookmarkEngaged());

    state->disengageQuiet();
    state->followBookmark(u"qf:en/john/5"_s);
    EXPECT_EQ(row(id).code, u"qf:en/john/4"_s);
}

// With flow off the bookmark stays engaged but its code no longer changes.
TEST_F(BookmarksTest, FlowOffNeverFollows)
{
    const qint64 id = state->newBookmarkHere(Ref{43, 3, 16});
    state->setBookmarkFlow(id, false);
    state->followBookmark(u"qf:en/john/4"_s);
    EXPECT_EQ(row(id).code, u"qf:en/john/3/16"_s);
    EXPECT_TRUE(state->bookmarkEngaged());
}

TEST_F(BookmarksTest, MoveUndoAndGoTo)
{
    const qint64 id = state->newBookmarkHere(Ref{43, 3, 16});
    state->disengageQuiet();
    now += 5000;
    // A move by hand also engages the bookmark again and sets its time of use.
    state->moveBookmarkHere(id, Ref{19, 23, 1});
    EXPECT_EQ(row(id).code, u"qf:en/psalms/23/1"_s);
    EXPECT_EQ(row(id).used, now);
    EXPECT_TRUE(state->bookmarkEngaged());
    // The undo takes the old code from the caller, puts it back and leaves the bookmark
    // disengaged.
    state->undoBookmarkMove(id, u"qf:en/john/3/16"_s);
    EXPECT_EQ(row(id).code, u"qf:en/john/3/16"_s);
    EXPECT_FALSE(state->bookmarkEngaged());

    EXPECT_TRUE(state->goToBookmark(id));
    EXPECT_EQ(applied, QStringList{u"qf:en/john/3/16"_s});
    EXPECT_TRUE(state->bookmarkEngaged());

    // A code the place source refuses and an id without a row both give false, and the active
    // bookmark stays the one before.
    const qint64 refused = store->addBookmark(u"qf:refused"_s, QString());
    EXPECT_FALSE(state->goToBookmark(refused));
    EXPECT_FALSE(state->goToBookmark(999));
    EXPECT_EQ(state->activeBookmark(), id);

    // Removing the active one drops it.
    store->deleteBookmark(id);
    state->moveBookmarkHere(id, Ref{1, 1, 1});
    EXPECT_FALSE(store->bookmarkRow(id).has_value());
    state->bookmarkChanged(id);
    EXPECT_FALSE(state->activeBookmark().has_value());
    // The setting is left as an empty string rather than removed; a missing one would not compare
    // equal here.
    EXPECT_EQ(setting(u"active_bookmark"_s), QString());
}

TEST_F(BookmarksTest, LegacyAnchorSettlesIntoAnAnchorBookmark)
{
    // Book 19, chapter 23, verse 1 becomes qf:en/psalms/23/1. The three numbers move on to
    // anchor_moved without their suffix, and the old key is removed.
    store->setSetting(u"anchor"_s, u"19.23.1.auto"_s);
    state->settleBookmarks();
    const QList<BookmarkRow> rows = store->bookmarkRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].label, u"Anchor"_s);
    // Flow is off and the bookmark is active but not engaged, so reading on does not move it.
    EXPECT_FALSE(rows[0].flow);
    EXPECT_EQ(rows[0].code, u"qf:en/psalms/23/1"_s);
    EXPECT_EQ(setting(u"anchor_moved"_s), u"19.23.1"_s);
    EXPECT_FALSE(setting(u"anchor"_s).has_value());
    EXPECT_EQ(setting(u"bm_v2"_s), u"1"_s);
    EXPECT_EQ(state->activeBookmark(), rows[0].id);
    EXPECT_FALSE(state->bookmarkEngaged());
    EXPECT_EQ(notified, 0); // the caller notifies
    EXPECT_EQ(told, 1);     // the screens' kept bookmarks go
}

TEST_F(BookmarksTest, FirstStartMakesOneBookmarkAtTheSelectedVerse)
{
    // The fake place is John 3, so the first bookmark lands on qf:en/john/3/17.
    place.verse = 17;
    state->settleBookmarks();
    state->settleBookmarks();
    const QList<BookmarkRow> rows = store->bookmarkRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(told, 1); // the second settling had nothing to do
    EXPECT_EQ(rows[0].code, u"qf:en/john/3/17"_s);
    EXPECT_TRUE(rows[0].flow);
    EXPECT_TRUE(rows[0].label.isEmpty());
    EXPECT_EQ(state->activeBookmark(), rows[0].id);
    EXPECT_FALSE(state->bookmarkEngaged());
    EXPECT_EQ(setting(u"bm_v2"_s), u"1"_s);

    place.verse.reset();
    // With no verse selected, John 3 starts at verse 15 in the test edition, so the start is not
    // simply verse 1. Verse 1 is the answer for a chapter the edition lacks.
    EXPECT_EQ(state->startKjv(), (Ref{43, 3, 15}));
    place = NativePlace{2, 1, std::nullopt}; // a chapter the edition lacks
    EXPECT_EQ(state->startKjv(), (Ref{2, 1, 1}));
}

TEST_F(BookmarksTest, FirstSettlingPicksTheMostRecentBookmark)
{
    store->addBookmark(u"qf:en/john/3"_s, QString());
    // The clock moves on between the two, so there is a clear latest one. As bookmarks already
    // exist, settling picks one and adds none.
    now += 1000;
    const qint64 recent = store->addBookmark(u"qf:en/john/4"_s, QString());
    state->settleBookmarks();
    EXPECT_EQ(store->bookmarkRows().size(), 2);
    EXPECT_EQ(state->activeBookmark(), recent);
}

TEST_F(BookmarksTest, BookmarkBarOpensOnlyOnOne)
{
    // Only the value 1 opens the bar, so any other text reads as closed.
    store->setSetting(u"bm_bar"_s, u"yes"_s);
    EXPECT_FALSE(state->bookmarkBarOpen());
    // The bar already reads as closed, so closing it tells nobody.
    state->setBookmarkBar(false);
    EXPECT_EQ(notified, 0);
    state->setBookmarkBar(true);
    EXPECT_EQ(setting(u"bm_bar"_s), u"1"_s);
    EXPECT_EQ(notified, 1);
}

TEST_F(BookmarksTest, BeforeTheStoreEveryOperationAnswersEmpty)
{
    // Never attached to a store, and its host functions are empty too. Operations that would give
    // an id answer 0 instead.
    Bookmarks waiting(places, BookmarkHost{});
    EXPECT_FALSE(waiting.activeBookmark().has_value());
    EXPECT_EQ(waiting.newBookmarkHere(Ref{43, 3, 16}), 0);
    EXPECT_FALSE(waiting.goToBookmark(1));
    EXPECT_EQ(waiting.saveBookmark(u"en/john/3/16"_s, u"Love"_s), 0);
    EXPECT_FALSE(waiting.deleteBookmark(1));
    waiting.renameBookmark(1, u"Love"_s);
    waiting.restoreBookmark(BookmarkRow{1, 0, u"en/john/3/16"_s, u"Love"_s, 0, 0, true});
    EXPECT_TRUE(waiting.bookmarkRows().isEmpty());
    EXPECT_FALSE(waiting.bookmarkRow(1).has_value());
    EXPECT_FALSE(waiting.bookmarkBarOpen());
    waiting.setBookmarkBar(true);
    waiting.settleBookmarks();
    EXPECT_FALSE(waiting.startWalk(1).has_value());
    EXPECT_FALSE(waiting.walkStep(1));
    // The fixture's store must be untouched by the calls above.
    EXPECT_TRUE(store->bookmarkRows().isEmpty());
    EXPECT_FALSE(setting(u"bm_bar"_s).has_value());
}
