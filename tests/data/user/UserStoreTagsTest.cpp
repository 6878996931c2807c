/*
 * Checks the tags of a UserStore and the entries under them: verses, ranges of verses and
 * favourites, which live under the built-in star tag. Each test starts from a fresh store in
 * memory that holds only the star, makes its changes through the API and compares the entries read
 * back by id, by span or by a dump. The manual clock is not moved, so entries share one time and
 * their ids, given out from 1, decide the order in which they were added. Later tests add triggers
 * or malformed rows with plain SQL to see that a failed change leaves nothing behind and that bad
 * rows are skipped.
 */
#include <memory>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "data/user/UserStoreTestSupport.h"
#include "platform/Errors.h"

using namespace qf;
using namespace qf::test;

namespace {

constexpr int kLuke = 42;
constexpr int kJohn = 43;
constexpr int kActs = 44;

Ref john(int chapter, int verse)
{
    return Ref{kJohn, chapter, verse};
}

class UserStoreTags : public ::testing::Test
{
protected:
    UserStoreTags()
        : store(std::make_unique<UserStore>(
              SqlDatabase::openMemory(), [this] { ++changes; }, clock.function()))
    {
        // Drops the change call made by the store's own start, so the tests count from 0.
        changes = 0;
    }

    QList<qint64> idsOf(const QList<TaggedVerse>& entries)
    {
        QList<qint64> ids;
        for (const TaggedVerse& entry : entries)
            ids.append(entry.id);
        return ids;
    }

    QList<Span> spansOf(const QList<TaggedVerse>& entries)
    {
        QList<Span> spans;
        for (const TaggedVerse& entry : entries)
            spans.append({entry.from, entry.to});
        return spans;
    }

    ManualClock clock;
    int changes = 0;
    // Comes after the clock and the counter, which its callbacks use, so it is built after them
    // and destroyed before them.
    std::unique_ptr<UserStore> store;
};

} // namespace

TEST_F(UserStoreTags, CreateTrimsAndFindsExistingNamesWhateverTheirCase)
{
    const qint64 prayer = store->createTag(QStringLiteral("prayer"), 11);
    // Blanks and case are ignored in the lookup, so this returns the id of the existing tag and
    // the colour 22 is dropped.
    EXPECT_EQ(store->createTag(QStringLiteral("  Prayer \t"), 22), prayer);
    const qint64 hope = store->createTag(QStringLiteral("  Hope  "), 33);
    EXPECT_NE(hope, prayer);
    const QList<UserTag> tags = store->tags();
    ASSERT_EQ(tags.size(), 3);
    // After the star the tags come by name, not by id: "Hope" stands before "prayer" although it
    // was created later.
    EXPECT_EQ(tags[0].name, QStringLiteral("\u2605"));
    EXPECT_TRUE(tags[0].builtin);
    EXPECT_EQ(tags[1], (UserTag{hope, QStringLiteral("Hope"), 33, false, 0, QStringLiteral("added")}));
    EXPECT_EQ(tags[2].color, 11) << "the existing tag keeps its colour";
    EXPECT_THROW(store->createTag(QStringLiteral("   "), 1), ArgumentError);
}

TEST_F(UserStoreTags, RenameRefusesEmptyAndTakenNamesAndNeverRenamesTheStar)
{
    const qint64 prayer = store->createTag(QStringLiteral("Prayer"), 1);
    const qint64 hope = store->createTag(QStringLiteral("Hope"), 1);
    EXPECT_FALSE(store->renameTag(hope, QStringLiteral("  ")));
    // A name taken by another tag is refused whatever its case. The next call passes because the
    // clash would be only with the tag itself, so a tag can change the case of its own name.
    EXPECT_FALSE(store->renameTag(hope, QStringLiteral("PRAYER")));
    EXPECT_TRUE(store->renameTag(prayer, QStringLiteral(" PRAYER ")));
    // The answer is true although nothing happens; the list below still shows the star under its
    // old name. A caller cannot tell from the result that the name was kept.
    EXPECT_TRUE(store->renameTag(store->starId(), QStringLiteral("Star")));
    QStringList names;
    for (const UserTag& tag : store->tags())
        names << tag.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("\u2605"), QStringLiteral("Hope"), QStringLiteral("PRAYER")}));
}

TEST_F(UserStoreTags, DeletingTheStarKeepsItAndItsEntries)
{
    const qint64 star = store->starId();
    const qint64 hope = store->createTag(QStringLiteral("Hope"), 1);
    store->setTagged(star, john(3, 16), true);
    store->setFavorite(QStringLiteral("strongs"), QStringLiteral("H430"), QStringLiteral("he"), QStringLiteral("x"),
                       true);
    store->setTagged(hope, john(3, 16), true);
    // Deleting the star is ignored without an error, whereas the same call for an ordinary tag
    // removes the tag and its entries.
    store->deleteTag(star);
    store->deleteTag(hope);
    const QList<UserTag> tags = store->tags();
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags[0].id, star);
    // The verse and the favourite count alike, which makes 2.
    EXPECT_EQ(tags[0].count, 2);
    EXPECT_TRUE(store->taggedVerses(hope).isEmpty());
}

TEST_F(UserStoreTags, SpansAreOrderedStoredOnceAndRemovedOnlyExactly)
{
    const qint64 tag = store->createTag(QStringLiteral("Love"), 1);
    // The ends are given backwards and are put in order before storing. The next call names the
    // same span the right way round and must therefore find it there already.
    store->setTaggedSpans(tag, {{john(3, 18), john(3, 16)}}, true);
    store->setTaggedSpans(tag, {{john(3, 16), john(3, 18)}}, true);
    // Verse 17 lies inside the stored range, but removal needs the same two ends, so the range is
    // neither split nor deleted.
    store->setTaggedSpans(tag, {{john(3, 17), john(3, 17)}}, false);
    store->setTaggedSpans(tag, {}, true);
    const QList<TaggedVerse> entries = store->taggedVerses(tag);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].from, john(3, 16));
    EXPECT_EQ(entries[0].to, john(3, 18));
    EXPECT_TRUE(entries[0].isRange());
    EXPECT_TRUE(entries[0].covers(john(3, 17)));
    EXPECT_FALSE(entries[0].covers(john(3, 19)));
    EXPECT_EQ(entries[0].time.toMSecsSinceEpoch(), clock.now);
    EXPECT_EQ(store->tagsOfSpan(john(3, 16), john(3, 18)), QSet<qint64>{tag});
    EXPECT_TRUE(store->tagsOfSpan(john(3, 18), john(3, 16)).isEmpty()) << "the pair is not reordered";
}

TEST_F(UserStoreTags, TagsOfSpansHoldsOnlyTagsThatHoldEverySpan)
{
    const qint64 star = store->starId();
    const qint64 tag = store->createTag(QStringLiteral("Love"), 1);
    const QList<Span> spans = {{john(3, 16), john(3, 16)}, {john(1, 1), john(1, 3)}};
    store->setTaggedSpans(tag, spans, true);
    store->setTaggedSpans(star, {spans[0]}, true);
    // The star holds only the first span and drops out as soon as both are asked for; with the
    // first span alone it is back.
    EXPECT_EQ(store->tagsOfSpans(spans), QSet<qint64>{tag});
    EXPECT_EQ(store->tagsOfSpans({spans[0]}), (QSet<qint64>{tag, star}));
    // With no spans the condition would hold for every tag, yet the answer is an empty set.
    EXPECT_TRUE(store->tagsOfSpans({}).isEmpty());
}

TEST_F(UserStoreTags, UntagCoveringRemovesSinglesAndRangesAndNamesTheRanges)
{
    const qint64 tag = store->createTag(QStringLiteral("Love"), 1);
    const qint64 other = store->createTag(QStringLiteral("Other"), 1);
    store->setTaggedSpans(tag, {{john(3, 17), john(3, 17)}, {john(3, 16), john(3, 18)}, {john(3, 1), john(3, 2)}},
                          true);
    store->setTagged(other, john(3, 17), true);
    const int before = changes;
    const QList<TaggedVerse> removed = store->untagCovering(tag, john(3, 17));
    // Two entries are gone, the single verse 3:17 and the range 3:16 to 3:18, but only the range
    // is returned. The range 3:1 to 3:2 does not cover the verse and stays.
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0].from, john(3, 16));
    EXPECT_EQ(spansOf(store->taggedVerses(tag)), (QList<Span>{{john(3, 1), john(3, 2)}}));
    EXPECT_EQ(store->taggedVerses(other).size(), 1);
    EXPECT_TRUE(store->untagCovering(tag, john(9, 9)).isEmpty());
    // The two calls to untagCovering() each add 1, although the second removed nothing.
    EXPECT_EQ(changes, before + 2) << "the saver is told also when nothing went";
}

TEST_F(UserStoreTags, RestoredEntriesComeBackAsTheyWere)
{
    const qint64 tag = store->createTag(QStringLiteral("Love"), 1);
    store->setTaggedSpans(tag, {{john(3, 16), john(3, 18)}, {john(3, 17), john(3, 17)}, {john(3, 1), john(3, 2)}},
                          true);
    QList<qint64> ids;
    for (const TaggedVerse& entry : store->taggedVerses(tag))
        ids.append(entry.id);
    // The third entry goes to the front. With the note set below, each entry has something beyond
    // its span that a restore could lose.
    store->setCustomOrder(tag, {ids[2], ids[0], ids[1]});
    const qint64 starred = store->taggedVerses(tag).at(0).id;
    store->setEntryNote(starred, QStringLiteral("kept"));
    const QList<TaggedVerse> before = store->taggedVerses(tag, QStringLiteral("custom"));
    QList<TaggedVerse> covering;
    // The entries for the undo are collected before the removal, since untagCovering() returns
    // only the ranges and would leave out the single verse. marksCovering() looks at all tags,
    // hence the filter.
    for (const TaggedVerse& entry : store->marksCovering(john(3, 17)))
        if (entry.tagId == tag)
            covering.append(entry);
    ASSERT_EQ(covering.size(), 2);
    (void)store->untagCovering(tag, john(3, 17));
    // Someone puts the single verse back before the undo: it stays once.
    store->setTagged(tag, john(3, 17), true);
    store->restoreEntries(covering);
    const QList<TaggedVerse> after = store->taggedVerses(tag, QStringLiteral("custom"));
    // Three and not four: the single verse already put back is recognised by its place, so
    // restoring does not store it a second time.
    ASSERT_EQ(after.size(), 3);
    for (const TaggedVerse& entry : before) {
        if (entry.from == john(3, 17) && entry.to == john(3, 17))
            continue; // stored again meanwhile under a new id
        SCOPED_TRACE(entry.from.toString().toStdString());
        // The comparison takes in the whole entry, so a restored range that came back under a new
        // id or without its note would not be found.
        EXPECT_TRUE(after.contains(entry)) << "id, note, time and order come back";
    }
}

TEST_F(UserStoreTags, MarksInChapterFindEveryEntryThatTouchesIt)
{
    const qint64 tag = store->createTag(QStringLiteral("Love"), 1);
    // Spans 0 to 2 touch John 3: one runs in from chapter 2, one passes over the whole book from
    // Luke to Acts, and one lies inside. The others stop at the end of chapter 2, begin in chapter
    // 4 or lie in Acts. A test for a start or an end within the chapter would miss the one from
    // Luke to Acts.
    const QList<Span> spans = {
        {john(2, 25), john(3, 2)},  {Ref{kLuke, 24, 50}, Ref{kActs, 1, 3}},
        {john(3, 16), john(3, 16)}, {john(2, 1), john(2, 24)},
        {john(4, 1), john(4, 2)},   {Ref{kActs, 1, 1}, Ref{kActs, 1, 1}},
    };
    store->setTaggedSpans(tag, spans, true);
    store->setFavorite(QStringLiteral("topic"), QStringLiteral("nave|Love"), QStringLiteral("en"), {}, true);
    // Sorted by where the spans begin, so the one from Luke leads. The favourite has no place in
    // the text and is not among the marks.
    EXPECT_EQ(spansOf(store->marksInChapter(kJohn, 3)), (QList<Span>{spans[1], spans[0], spans[2]}));
    // Verse 2 is the last verse of the first span, and both ends count as covered.
    EXPECT_EQ(spansOf(store->marksCovering(john(3, 2))), (QList<Span>{spans[1], spans[0]}));
    EXPECT_EQ(spansOf(store->marksCovering(john(3, 5))), (QList<Span>{spans[1]}));
}

TEST_F(UserStoreTags, OrdersOfATag)
{
    const qint64 star = store->starId();
    store->setFavorite(QStringLiteral("strongs"), QStringLiteral("G26"), QStringLiteral("el"), QStringLiteral("b"),
                       true);
    store->setTagged(star, john(3, 16), true);
    store->setFavorite(QStringLiteral("strongs"), QStringLiteral("H430"), QStringLiteral("he"), QStringLiteral("A"),
                       true);
    store->setTagged(star, Ref{1, 1, 1}, true);
    // ids: 1 G26, 2 John 3:16, 3 H430, 4 Genesis 1:1
    EXPECT_EQ(idsOf(store->taggedVerses(star)), (QList<qint64>{1, 2, 3, 4}));
    // Verses come first in the order of the books, Genesis (4) before John (2), then the
    // favourites by label, "A" (3) before "b" (1).
    EXPECT_EQ(idsOf(store->taggedVerses(star, QStringLiteral("bcv"))), (QList<qint64>{4, 2, 3, 1}));
    // No entry has a position yet, so the custom order falls back to the order of adding.
    EXPECT_EQ(idsOf(store->taggedVerses(star, QStringLiteral("custom"))), (QList<qint64>{1, 2, 3, 4}));

    store->setTagSortDescending(star, true);
    EXPECT_TRUE(store->tagSortDescending(star));
    EXPECT_EQ(idsOf(store->taggedVerses(star)), (QList<qint64>{4, 3, 2, 1}));
    EXPECT_EQ(idsOf(store->taggedVerses(star, QStringLiteral("bcv"))), (QList<qint64>{2, 4, 3, 1}))
        << "verses first even reversed; favourites still by label";
    // The descending switch turns the two computed orders but leaves an order made by hand alone.
    EXPECT_EQ(idsOf(store->taggedVerses(star, QStringLiteral("custom"))), (QList<qint64>{1, 2, 3, 4}));

    store->setTagSort(star, QStringLiteral("bcv"));
    EXPECT_EQ(store->tagSort(star), QStringLiteral("bcv"));
    // An unknown tag reads as the default sort instead of failing.
    EXPECT_EQ(store->tagSort(999), QStringLiteral("added"));
    try {
        store->setTagSort(star, QStringLiteral("date"));
        FAIL() << "expected an argument error";
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("not a sort: date"));
    }
    EXPECT_EQ(store->tagSort(star), QStringLiteral("bcv"));
}

TEST_F(UserStoreTags, MovingAnEntryNumbersTheWholeTag)
{
    const qint64 tag = store->createTag(QStringLiteral("Walk"), 1);
    for (int verse = 1; verse <= 5; ++verse)
        store->setTagged(tag, john(1, verse), true);
    const auto custom = [&] { return idsOf(store->taggedVerses(tag, QStringLiteral("custom"))); };
    // The target is a place counted from 1 and is held within the list. Place 0 becomes the first,
    // giving 3 1 2 4 5; 99 becomes the last, giving 3 2 4 5 1; then entry 5 goes to place 2,
    // giving 3 5 2 4 1.
    store->moveEntry(tag, 3, 0);
    EXPECT_EQ(custom(), (QList<qint64>{3, 1, 2, 4, 5}));
    store->moveEntry(tag, 1, 99);
    EXPECT_EQ(custom(), (QList<qint64>{3, 2, 4, 5, 1}));
    store->moveEntry(tag, 5, 2);
    EXPECT_EQ(custom(), (QList<qint64>{3, 5, 2, 4, 1}));
    // Each move leaves all entries numbered, 1 to 5 without gaps, and not just the one that moved.
    SqlStatement positions =
        store->db().prepare(QStringLiteral("SELECT position FROM tagged WHERE tag_id=? ORDER BY position"), tag);
    for (int expected = 1; expected <= 5; ++expected) {
        ASSERT_TRUE(positions.next());
        EXPECT_EQ(positions.integer(0), expected);
    }
    // A later entry has no place yet and comes after the placed ones.
    store->setTagged(tag, john(1, 6), true);
    EXPECT_EQ(custom().last(), 6);
    store->setEntryNote(6, QStringLiteral("  kept as given "));
    // A note keeps its outer blanks, unlike the name of a tag.
    EXPECT_EQ(store->taggedVerses(tag).last().note, QStringLiteral("  kept as given "));
}

TEST_F(UserStoreTags, FavouritesAreKeptOncePerKindAndKey)
{
    const QString kind = QStringLiteral("strongs");
    store->setFavorite(kind, QStringLiteral("H430"), QStringLiteral("en"), QStringLiteral("God"), true);
    // The pair of kind and key is there already, so the new language and label are dropped and the
    // first ones stay.
    store->setFavorite(kind, QStringLiteral("H430"), QStringLiteral("de"), QStringLiteral("Gott"), true);
    store->setFavorite(QStringLiteral("topic"), QStringLiteral("Faith"), QStringLiteral("en"), {}, true);
    const QList<TaggedVerse> star = store->taggedVerses(store->starId());
    ASSERT_EQ(star.size(), 2);
    EXPECT_EQ(star[0].lang, QStringLiteral("en"));
    EXPECT_EQ(star[0].label, QStringLiteral("God"));
    // "Faith" is a favourite too, but of the kind topic, and favoriteKeys() does not list it.
    EXPECT_EQ(store->favoriteKeys(), QSet<QString>{QStringLiteral("H430")});
    EXPECT_TRUE(store->isFavorite(kind, QStringLiteral("H430")));
    EXPECT_FALSE(store->isFavorite(QStringLiteral("topic"), QStringLiteral("H430")));
    // Removal goes by kind and key alone: the entry was stored with "en" and is found although
    // "fr" is given.
    store->setFavorite(kind, QStringLiteral("H430"), QStringLiteral("fr"), {}, false);
    EXPECT_TRUE(store->favoriteKeys().isEmpty());
    EXPECT_TRUE(store->isFavorite(QStringLiteral("topic"), QStringLiteral("Faith")));
}

TEST_F(UserStoreTags, ChangeOfSeveralStatementsThatFailsLeavesNothing)
{
    const qint64 tag = store->createTag(QStringLiteral("Love"), 1);
    for (int verse = 1; verse <= 3; ++verse)
        store->setTagged(tag, john(1, verse), true);
    // Numbers the entries 1 to 3 while no trigger is in the way, since no_place would refuse the
    // third number. The dump then holds positions that a half-done reordering would visibly
    // change.
    store->moveEntry(tag, 1, 1);
    SqlDatabase& db = store->db();
    // Each trigger lets a change begin and stops it part way: the second span fails after the
    // first, the tag itself cannot be deleted, and in the order 3, 2, 1 it is entry 1 that would
    // get position 3. Undoing only the failed statement would not be enough to bring back the old
    // dump.
    db.exec(QStringLiteral(
        "CREATE TRIGGER no_span BEFORE INSERT ON tagged WHEN NEW.kverse=99 BEGIN SELECT RAISE(ABORT, 'boom'); END;"
        "CREATE TRIGGER no_delete BEFORE DELETE ON tag BEGIN SELECT RAISE(ABORT, 'boom'); END;"
        "CREATE TRIGGER no_place BEFORE UPDATE OF position ON tagged WHEN NEW.position=3 BEGIN "
        "SELECT RAISE(ABORT, 'boom'); END;"));
    const QString before = fullDump(db);
    const int changesBefore = changes;

    EXPECT_THROW(store->setTaggedSpans(tag, {{john(2, 1), john(2, 1)}, {john(2, 99), john(2, 99)}}, true), SqlError);
    EXPECT_THROW(store->deleteTag(tag), SqlError);
    EXPECT_THROW(store->setCustomOrder(tag, {3, 2, 1}), SqlError);
    EXPECT_EQ(fullDump(db), before);
    EXPECT_EQ(changes, changesBefore);
    // The connection is left outside any transaction.
    store->setTagged(tag, john(5, 5), true);
    EXPECT_EQ(store->taggedVerses(tag).size(), 4);
}

TEST_F(UserStoreTags, MalformedRowsAreSkipped)
{
    const qint64 tag = store->createTag(QStringLiteral("Love"), 1);
    store->setTagged(tag, john(3, 16), true);
    SqlDatabase& db = store->db();
    // The SQL names tag 2, which is Love, as the star took id 1. SQLite keeps text such as 'three'
    // or 'first' in an integer column when it does not look like a number, and keeps a blob in a
    // text column, so these rows are stored and the fault shows only on reading.
    db.exec(QStringLiteral(
        "INSERT INTO tagged(tag_id, kind, key, book, kchapter, kverse, book_to, kchapter_to, kverse_to, ts) VALUES "
        "(2, 'verse', '', 43, 'three', 1, 43, 3, 1, 0);"
        "INSERT INTO tagged(tag_id, kind, key, book, kchapter, kverse, book_to, kchapter_to, kverse_to, ts, position) "
        "VALUES (2, 'verse', '', 43, 3, 2, 43, 3, 2, 0, 'first');"
        "INSERT INTO tagged(tag_id, kind, key, book, kchapter, kverse, book_to, kchapter_to, kverse_to, ts) VALUES "
        "(2, 'verse', x'00', 43, 3, 3, 43, 3, 3, 0);"
        "INSERT INTO tag(name, color, builtin, created) VALUES ('Broken', 'blue', 0, 0);"));
    EXPECT_EQ(store->taggedVerses(tag).size(), 1);
    // The rows for 3:2 and 3:3 have a sound place, but a bad position or key elsewhere in the row
    // is enough to drop the whole entry.
    EXPECT_EQ(store->marksInChapter(kJohn, 3).size(), 1);
    // The star and Love; the tag whose colour is the text 'blue' is left out.
    EXPECT_EQ(store->tags().size(), 2);
    EXPECT_EQ(store->affinityOfBook(kJohn, {john(3, 1), john(3, 2)}).size(), 3)
        << "the picker's plain query still sees the verses";
}
