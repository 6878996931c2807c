/*
 * Checks how notes brought in from a backup get back the fingerprint of the author ID that signed
 * them. A backup note arrives with its own tag but without a fingerprint; linkImportedNotes
 * recomputes the tag from private keys it can read and fills in the fingerprint where one matches.
 * This needs an open vault and a note ID. The first test moves notes between two fixtures, the
 * second works in one fixture with the vault locked and then unlocked.
 */
#include <gtest/gtest.h>

#include "CommunityFixture.h"
#include "community/Community.h"
#include "data/user/Backup.h"
#include "data/user/BackupImport.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using test::CommunityFixture;

// Built afresh for each run on the fixture's stores, so a result can only come from what those
// stores hold.
std::unique_ptr<Community> communityOn(CommunityFixture& f)
{
    return std::make_unique<Community>(
        *f.user, *f.store, [](int) -> std::optional<QString> { return u"john"_s; },
        [](const QString&) -> std::optional<int> { return 43; }, u"http://127.0.0.1:9"_s);
}

// Adds a note and then marks it as sent through a second call, since addNote takes neither the
// status nor the note ID and fingerprint.
qint64 sentNote(CommunityFixture& f, int verse, const QString& nid, const QString& keyFp)
{
    const qint64 id = f.user->addNote(Ref{43, 3, verse}, u"en"_s, u"note %1"_s.arg(verse), u"notes"_s, u"verse"_s);
    NoteChange change;
    change.status = NoteStatus::Sent;
    change.sentAt = QDateTime::fromMSecsSinceEpoch(f.now);
    change.nid = nid;
    change.keyFp = keyFp;
    f.user->updateNote(id, change);
    return id;
}

// The imported note written at that verse.
OutboxNote noteAt(CommunityFixture& f, int verse)
{
    const QList<OutboxNote> notes = f.user->notes(Ref{43, 3, verse});
    EXPECT_EQ(notes.size(), 1);
    return notes.value(0);
}

// Notes signed on one device travel by backup to another, which knows some of the keys: only a
// live ID whose key gives the note's own tag claims the note, and nothing else about it changes.
TEST(LinkImportedNotesTest, BackupNotesGetTheFingerprintOfTheLiveIdWhoseKeyMadeTheirTag)
{
    CommunityFixture from;
    from.open();
    auto fromCommunity = communityOn(from);
    const AuthorId first = from.store->newAuthorId();
    const AuthorId second = from.store->newAuthorId();
    const AuthorId dropped = from.store->newAuthorId();
    const AuthorId unknown = from.store->newAuthorId();
    sentNote(from, 1, u"n-first"_s, first.fingerprint);
    sentNote(from, 2, u"n-second"_s, second.fingerprint);
    sentNote(from, 3, u"n-dropped"_s, dropped.fingerprint);
    sentNote(from, 4, u"n-unknown"_s, unknown.fingerprint);
    sentNote(from, 5, {}, second.fingerprint); // no note id: no own tag to match
    const QString backup = Backup(*from.user).exportJson();

    CommunityFixture to;
    to.open();
    // Brought in out of order, so the match cannot come from the first ID tried.
    to.store->bringInAuthorId(second.privateHex);
    to.store->bringInAuthorId(first.privateHex);
    // Brought in and deleted again: an ID that is no longer live must not claim its note.
    to.store->deleteAuthorId(to.store->bringInAuthorId(dropped.privateHex).first.id);
    ASSERT_GT(BackupImport(*to.user).importJson(backup), 0);
    // State after the import and before linking. The fingerprints must be empty here, or the later
    // comparison would prove nothing about the linking.
    QMap<int, OutboxNote> before;
    for (int verse = 1; verse <= 5; ++verse) {
        before[verse] = noteAt(to, verse);
        EXPECT_TRUE(before[verse].keyFp.isEmpty()) << verse;
    }
    // Guards the test itself: without a tag and a note ID there would be nothing to match.
    ASSERT_FALSE(before[1].ownTag.isEmpty());
    ASSERT_FALSE(before[1].nid.isEmpty());

    communityOn(to)->comments().linkImportedNotes();

    const struct
    {
        int verse;
        QString keyFp;
    } expected[] = {
        {1, first.fingerprint}, {2, second.fingerprint}, {3, {}}, {4, {}}, {5, {}},
    };
    for (const auto& row : expected) {
        SCOPED_TRACE(row.verse);
        // Comparing whole notes, with just the fingerprint replaced, also catches a change to
        // another field.
        OutboxNote wanted = before[row.verse];
        wanted.keyFp = row.keyFp;
        EXPECT_EQ(noteAt(to, row.verse), wanted);
    }
}

TEST(LinkImportedNotesTest, LockedVaultLinksNothingAndTheNextRunAfterUnlockingDoes)
{
    CommunityFixture f;
    f.open();
    const AuthorId signer = f.store->newAuthorId();
    // Makes a note look imported: it is stored, copied, deleted and put back with a tag made from
    // the signer's key but no fingerprint.
    const qint64 id = sentNote(f, 16, u"n1"_s, {});
    OutboxNote imported = *f.user->note(id);
    f.user->deleteNote(id);
    imported.ownTag = ownTag(signer.privateHex, u"n1"_s);
    f.user->restoreNote(imported);

    // Reopened with the vault locked. The tag depends on the private key, so no match can be found
    // and the note must stay as it is, ready for the next run.
    f.open(false);
    communityOn(f)->comments().linkImportedNotes();
    EXPECT_EQ(noteAt(f, 16).keyFp, QString());

    ASSERT_TRUE(f.unlockVault().isOk());
    communityOn(f)->comments().linkImportedNotes();
    EXPECT_EQ(noteAt(f, 16).keyFp, signer.fingerprint);
}

} // namespace
} // namespace qf
