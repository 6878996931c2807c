/*
 * Checks the notes a UserStore keeps in its outbox, the places marked by tags and notes, and the
 * scores made from a reader's own tags and visits. Notes are written, changed, deleted and
 * restored through the store and read back as whole records, with now and then a raw statement to
 * make a row the store itself would not write. The marked places are asked again after writes, a
 * raw delete and a rollback, since each answer has to match the tables at that moment. The fixture
 * supplies a store in memory, a hand-set clock and a count of the saver's calls.
 */
#include <memory>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "data/user/UserStoreTestSupport.h"
#include "platform/Errors.h"
#include "platform/sql/SqlTransaction.h"

using namespace qf;
using namespace qf::test;

namespace {

const QString kEn = QStringLiteral("en");
const QString kSection = QStringLiteral("Discussion_/_Insights");

class UserStoreNotes : public ::testing::Test
{
protected:
    UserStoreNotes()
        : store(std::make_unique<UserStore>(
              SqlDatabase::openMemory(), [this] { ++changes; }, clock.function()))
    {
    }

    SqlDatabase& db() { return store->db(); }

    // Makes a note at verse level in one fixed section and language, so tests differ just in place
    // and text. The time comes from the fixture's clock, which stands still unless a test moves
    // it.
    qint64 verseNote(const Ref& ref, const QString& text = QStringLiteral("a note"))
    {
        return store->addNote(ref, kEn, text, kSection, QStringLiteral("verse"));
    }

    // Keeps the order of the list, so comparing ids checks both which notes came back and how they
    // were sorted.
    static QList<qint64> idsOf(const QList<OutboxNote>& notes)
    {
        QList<qint64> ids;
        for (const OutboxNote& note : notes)
            ids << note.id;
        return ids;
    }

    ManualClock clock;
    int changes = 0;
    // Declared after the clock and the counter because its callbacks use both: they are built
    // before it and destroyed after it.
    std::unique_ptr<UserStore> store;
};

} // namespace

TEST_F(UserStoreNotes, NotesAreListedByPlaceLevelAndState)
{
    const Ref john316{43, 3, 16};
    // A note on a whole chapter has verse 0 as its place. It is found by level, book and chapter,
    // and not by the listing for one place.
    const qint64 chapter =
        store->addNote(Ref{43, 3, 0}, kEn, QStringLiteral("on John 3"), kSection, QStringLiteral("chapter"));
    const OutboxNote made = *store->note(chapter);
    EXPECT_EQ(made.status, NoteStatus::Draft);
    EXPECT_EQ(made.kjv, (Ref{43, 3, 0}));
    EXPECT_EQ(made.time.toMSecsSinceEpoch(), clock.now);
    EXPECT_FALSE(made.sentAt);
    EXPECT_TRUE(store->notes(Ref{43, 3, 0}).isEmpty()) << "only verse notes are listed by place";
    EXPECT_EQ(idsOf(store->notesAt(QStringLiteral("chapter"), 43, 3)), (QList<qint64>{chapter}));

    const qint64 a = verseNote(john316);
    const qint64 b = verseNote(john316); // the same millisecond
    clock.now += 1000;
    const qint64 c = verseNote(Ref{43, 3, 17});
    // Equal times are settled by the id, the higher one first, so the order stays the same from
    // call to call.
    EXPECT_EQ(idsOf(store->notes(john316)), (QList<qint64>{b, a}));
    EXPECT_EQ(idsOf(store->notes()), (QList<qint64>{c, b, a, chapter}));

    store->updateNote(c, NoteChange{.status = NoteStatus::Failed});
    // Marked after c, yet listed before it: this list follows the time the note was made, not the
    // order in which the states changed.
    store->updateNote(a, NoteChange{.status = NoteStatus::Failed});
    EXPECT_EQ(idsOf(store->notesWithStatus(NoteStatus::Failed)), (QList<qint64>{a, c})) << "oldest first";

    // A blob where text belongs makes the row unreadable. The lists pass over it and still return
    // the other note of that verse.
    db().run(QStringLiteral("UPDATE outbox SET author=x'00' WHERE id=?"), b);
    EXPECT_FALSE(store->note(b)) << "a malformed row gives no note";
    EXPECT_EQ(idsOf(store->notes(john316)), (QList<qint64>{a}));
}

// A NoteChange holds optional values: one that is not named keeps its column, while one given as
// an empty string empties it.
TEST_F(UserStoreNotes, UpdatesSetExactlyTheGivenValues)
{
    const qint64 id = verseNote(Ref{1, 1, 1});
    const int saves = changes;
    const QString dump = fullDump(db());
    store->updateNote(id, NoteChange{});
    EXPECT_TRUE(fullDump(db()) == dump);
    EXPECT_EQ(changes, saves) << "no value, no statement and no saver";

    store->updateNote(id, NoteChange{.status = NoteStatus::Ready});
    OutboxNote expected = *store->note(id);
    EXPECT_EQ(expected.status, NoteStatus::Ready);
    EXPECT_EQ(expected.text, QStringLiteral("a note"));
    EXPECT_EQ(changes, saves + 1);

    // A send: sent time, site, note id and signer set, entry hash emptied.
    const QDateTime sent = QDateTime::fromMSecsSinceEpoch(1'700'000'123'456);
    // The sent time ends in 456 milliseconds, so the comparisons below would fail if it were
    // stored in whole seconds.
    store->updateNote(id, NoteChange{.text = QStringLiteral("edited"),
                                     .status = NoteStatus::Sent,
                                     .anchor = QStringLiteral("Questions"),
                                     .author = QStringLiteral("Ann"),
                                     .sentAt = sent,
                                     .server = QStringLiteral("ok"),
                                     .entryHash = QString(),
                                     .keyFp = QStringLiteral("fp"),
                                     .nid = QStringLiteral("n1"),
                                     .site = QStringLiteral("https://example.invalid")});
    const OutboxNote note = *store->note(id);
    EXPECT_EQ(note.sentAt, sent);
    EXPECT_EQ(note.sentAt->toMSecsSinceEpoch(), sent.toMSecsSinceEpoch());
    EXPECT_EQ(note.text, QStringLiteral("edited"));
    EXPECT_EQ(note.anchor, QStringLiteral("Questions"));
    EXPECT_EQ(note.author, QStringLiteral("Ann"));
    EXPECT_EQ(note.server, QStringLiteral("ok"));
    EXPECT_EQ(note.keyFp, QStringLiteral("fp"));
    EXPECT_EQ(note.nid, QStringLiteral("n1"));
    EXPECT_EQ(note.site, QStringLiteral("https://example.invalid"));

    // Back to a draft after the entry was deleted on the site: the sent time stays.
    store->updateNote(id, NoteChange{.status = NoteStatus::Draft, .entryHash = QString(), .nid = QString()});
    // The sent time was not named in the change and stays, while nid was named with an empty
    // string and is emptied. Both rules show in one call.
    EXPECT_EQ(store->note(id)->sentAt, sent);
    EXPECT_EQ(store->note(id)->nid, QString());
    EXPECT_EQ(store->note(id)->site, QStringLiteral("https://example.invalid"));
}

// Restoring takes a whole record and writes it back. The old id is used again if it is free;
// otherwise the note gets another one, so a newer note is never overwritten.
TEST_F(UserStoreNotes, RestoreBringsEveryFieldBackUnderTheOldIdOrANewOne)
{
    verseNote(Ref{1, 1, 1});
    const qint64 id = verseNote(Ref{1, 1, 2});
    // Fills columns that a new note leaves empty, so the comparison after the restore has
    // something to lose in each of them.
    db().run(QStringLiteral("UPDATE outbox SET own_tag='tag', server='said', status='published', entry_hash='h' "
                            "WHERE id=?"),
             id);
    const OutboxNote kept = *store->note(id);
    store->deleteNote(id);
    EXPECT_FALSE(store->note(id));
    EXPECT_EQ(store->restoreNote(kept), id);
    EXPECT_EQ(store->note(id), kept) << "every field, the missing sent time too";

    store->updateNote(id, NoteChange{.sentAt = QDateTime::fromMSecsSinceEpoch(5)});
    const OutboxNote sent = *store->note(id);
    store->deleteNote(id);
    // The deleted note had the highest id, so SQLite gives the same id to the next one. That is
    // what blocks the old id for the restore.
    const qint64 taker = verseNote(Ref{2, 1, 1});
    ASSERT_EQ(taker, id);
    const qint64 restored = store->restoreNote(sent);
    EXPECT_NE(restored, id);
    OutboxNote expected = sent;
    // The id is the one field allowed to differ; everything else has to equal the record as it was
    // before the deletion.
    expected.id = restored;
    EXPECT_EQ(store->note(restored), expected);
}

// A state this code does not know is read as Other but keeps its text. Saving must write that text
// back and not a name for Other.
TEST_F(UserStoreNotes, AStatusOfAnotherVersionSurvivesEditsAndRestore)
{
    const qint64 id = verseNote(Ref{1, 1, 1});
    // The blank at the end is part of the check: trimming or tidying the text on the way would
    // show.
    db().run(QStringLiteral("UPDATE outbox SET status='Held ' WHERE id=?"), id);
    const auto statusColumn = [&] {
        SqlStatement row = db().prepare(QStringLiteral("SELECT status FROM outbox"));
        return row.next() ? row.text(0) : QString();
    };

    store->updateNote(id, NoteChange{.text = QStringLiteral("edited"), .server = QStringLiteral("said")});
    const OutboxNote kept = *store->note(id);
    EXPECT_EQ(kept.status.value(), NoteStatus::Other);
    EXPECT_EQ(statusColumn(), QStringLiteral("Held "));
    EXPECT_EQ(store->notesWithStatus(kept.status).size(), 1);

    store->deleteNote(id);
    // The row is gone by now, so the text in the column can come from nowhere but the record
    // itself.
    store->restoreNote(kept);
    EXPECT_EQ(statusColumn(), QStringLiteral("Held "));
}

// Single verses and ranges are kept apart in the answer, and contains looks at both. A range
// includes its first and last verse.
TEST_F(UserStoreNotes, TaggedPlacesHoldSinglesAndRanges)
{
    const qint64 tag = store->createTag(QStringLiteral("Promises"), 1);
    const qint64 other = store->createTag(QStringLiteral("Other"), 2);
    store->setTagged(tag, Ref{43, 3, 16}, true);
    store->setTagged(other, Ref{43, 3, 16}, true);
    store->setTaggedSpans(tag, {Span{Ref{45, 8, 28}, Ref{45, 8, 30}}}, true);
    store->setTagged(other, Ref{1, 1, 1}, true);
    store->setFavorite(QStringLiteral("strongs"), QStringLiteral("H430"), kEn, QStringLiteral("God"), true);

    const MarkedPlaces one = store->taggedPlaces(tag);
    EXPECT_EQ(one.singles, (QSet<Ref>{Ref{43, 3, 16}}));
    ASSERT_EQ(one.ranges.size(), 1);
    EXPECT_TRUE(one.contains(Ref{45, 8, 29}));
    EXPECT_FALSE(one.contains(Ref{45, 8, 31}));
    EXPECT_FALSE(one.contains(Ref{1, 1, 1}));
    const MarkedPlaces two = store->taggedPlaces(other);
    EXPECT_EQ(two.singles, (QSet<Ref>{Ref{43, 3, 16}, Ref{1, 1, 1}}));
    EXPECT_TRUE(two.ranges.isEmpty());
    // A tag id that does not exist gives an empty answer and not an error.
    EXPECT_EQ(store->taggedPlaces(other + 100), MarkedPlaces{});

    const MarkedPlaces all = store->taggedPlaces();
    EXPECT_EQ(all.singles, (QSet<Ref>{Ref{43, 3, 16}, Ref{1, 1, 1}})) << "a verse of two tags once, no favourites";
    EXPECT_TRUE(all.contains(Ref{45, 8, 28}));
    // The favourite is a word and has no verse, so it must not turn up as a place of zeros either.
    EXPECT_FALSE(all.contains(Ref{0, 0, 0}));
}

// Noted places join the verses of notes with everything tagged, so the range shows up here
// although it has no note.
TEST_F(UserStoreNotes, NotedRefsTakeVerseNotesUntilTheyAreRemoved)
{
    const Ref ref{19, 23, 1};
    const qint64 id = verseNote(ref);
    store->addNote(Ref{19, 24, 0}, kEn, QStringLiteral("chapter"), kSection, QStringLiteral("chapter"));
    const qint64 tag = store->createTag(QStringLiteral("Psalms"), 1);
    store->setTaggedSpans(tag, {Span{Ref{19, 1, 1}, Ref{19, 1, 6}}}, true);
    MarkedPlaces places = store->notedRefs();
    EXPECT_EQ(places.singles, (QSet<Ref>{ref}));
    EXPECT_TRUE(places.contains(Ref{19, 1, 3}));
    EXPECT_FALSE(places.contains(Ref{19, 24, 0})) << "chapter notes take no part";
    // The note is not deleted, just set to Removed. That state alone takes its verse out of the
    // answer.
    store->updateNote(id, NoteChange{.status = NoteStatus::Removed});
    places = store->notedRefs();
    EXPECT_TRUE(places.singles.isEmpty());
    EXPECT_FALSE(places.contains(ref));
}

TEST_F(UserStoreNotes, MarkedPlacesFollowEveryChangeOfTheFile)
{
    const qint64 tag = store->createTag(QStringLiteral("Kept"), 1);
    // Asked before the tag has any place, so an empty answer kept from here would be caught by the
    // next check.
    EXPECT_FALSE(store->taggedPlaces(tag).contains(Ref{43, 3, 16}));
    store->setTagged(tag, Ref{43, 3, 16}, true);
    EXPECT_TRUE(store->taggedPlaces(tag).contains(Ref{43, 3, 16}));
    EXPECT_TRUE(store->notedRefs().contains(Ref{43, 3, 16}));
    // A write by another statement on the connection, and one that rolls back.
    store->db().run(QStringLiteral("DELETE FROM tagged WHERE tag_id=?"), tag);
    EXPECT_FALSE(store->taggedPlaces(tag).contains(Ref{43, 3, 16}));
    EXPECT_FALSE(store->notedRefs().contains(Ref{43, 3, 16}));
    try {
        SqlTransaction::run(store->db(), [&] {
            store->setTagged(tag, Ref{1, 1, 1}, true);
            // Inside the transaction the new place is already visible. An answer kept from this
            // moment would be wrong after the rollback, which the checks below would notice.
            EXPECT_TRUE(store->taggedPlaces().contains(Ref{1, 1, 1}));
            throw SqlError(1, QStringLiteral("undone"));
        });
    } catch (const SqlError&) {
    }
    EXPECT_FALSE(store->taggedPlaces().contains(Ref{1, 1, 1}));
    EXPECT_FALSE(store->taggedPlaces(tag).contains(Ref{1, 1, 1}));
}

TEST_F(UserStoreNotes, OwnVerseScoresAddTagsAndRepeatedVisits)
{
    EXPECT_TRUE(store->ownVerseScores().isEmpty());
    EXPECT_TRUE(store->taggedPlaces().singles.isEmpty());
    EXPECT_FALSE(store->notedRefs().contains(Ref{1, 1, 1}));

    const qint64 tag = store->createTag(QStringLiteral("Love"), 1);
    // The star is a tag like the others here, so this verse has two entries.
    store->setTagged(store->starId(), Ref{43, 3, 16}, true);
    store->setTagged(tag, Ref{43, 3, 16}, true);
    store->setTaggedSpans(tag, {Span{Ref{45, 8, 28}, Ref{45, 8, 30}}}, true);
    // The number makes each word different. Equal words at one place would refresh the newest
    // line, and five calls would leave one visit instead of five.
    for (int i = 0; i < 5; ++i)
        store->addWord(kEn, Ref{43, 3, 16}, QStringLiteral("G26|%1|love").arg(i));
    store->addWord(kEn, Ref{1, 1, 1}, QStringLiteral("H430|1|God"));
    store->addWord(kEn, Ref{45, 8, 29}, QStringLiteral("G25|1|love"));
    store->addWord(kEn, Ref{45, 8, 29}, QStringLiteral("G25|2|love"));
    const QHash<Ref, int> scores = store->ownVerseScores();
    // Each entry adds 3 and each visit 1: two entries and five visits give 6 + 5 = 11. Verse
    // 45.8.29 has its two visits and nothing from the range around it, and 1.1.1 with one visit is
    // absent.
    EXPECT_EQ(scores, (QHash<Ref, int>{{Ref{43, 3, 16}, 11}, {Ref{45, 8, 29}, 2}}))
        << "two entries and five visits; one visit alone and ranges do not score";
}
