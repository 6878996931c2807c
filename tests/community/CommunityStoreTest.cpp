/*
 * Exercises the community store end to end against a real database file: author keys that rest
 * sealed under a vault key from the keyring, records of the user's own notes, pending changes, and
 * cached comment pools with their parsed copies. Most tests go through the store's calls, then
 * check its answers or look beneath it with plain SQL or the raw file bytes. Opening the fixture
 * again stands for a restart over the same data. Opening it with false leaves the vault locked
 * until unlockVault succeeds. The later tests parse the pools on a worker and check when its
 * result is kept or dropped. They need the database in write-ahead mode for that.
 */
#include <functional>
#include <initializer_list>
#include <optional>

#include <QObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "CommunityFixture.h"
#include "community/DeviceKey.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/sql/SqlStatement.h"

using namespace qf;
using qf::test::CommunityFixture;

namespace {

// Both keys are lower case on purpose: the tests compare privateHex and the file's bytes with this
// exact text, and those comparisons are case-sensitive.
const QString hexA = QStringLiteral("c9afa9d845ba75166b5c215767b1d6934e50c3db36e89b127b8a622b120f6721");
const QString hexB = QStringLiteral("0f56db78ca460b055c500064824bed999a25aaf48ebb519ac201537b85479813");

// The values go in unescaped, so they must not hold quotes or markup. The four-argument arg()
// fills all places in one pass, so a percent sign in the text is not taken for a place. An empty
// kfp or nid leaves the attribute present but empty.
QString entryHtml(const QString& hash, const QString& kfp, const QString& nid, const QString& text)
{
    return QStringLiteral("<li class=\"ci-entry\" data-hash=\"%1\" data-author=\"Ann\" data-kfp=\"%2\" "
                          "data-nid=\"%3\"><span class=\"ci-text\">%4</span></li>")
        .arg(hash, kfp, nid, text);
}

// The stored d of every author_id row.
QStringList storedKeys(SqlDatabase& db)
{
    QStringList out;
    // Reads the column past the store, so deleted rows count too and sealed text comes back as it
    // is stored. The table must exist already, which takes a store that has been used.
    auto rows = db.prepare(QStringLiteral("SELECT d FROM author_id ORDER BY id"));
    while (rows.next())
        out.append(rows.text(0));
    return out;
}

bool holdsClearKey(const QStringList& stored)
{
    // A clear private key is exactly 64 hex digits, and the anchors demand that the whole value be
    // one. Sealed text and the emptied field of a deleted row therefore do not match.
    static const QRegularExpression hex64(QStringLiteral("^[0-9a-fA-F]{64}$"));
    for (const QString& d : stored)
        if (hex64.match(d).hasMatch())
            return true;
    return false;
}

// GoogleTest builds a new fixture object for each test, so keys, pools and the clock of one test
// do not reach the next.
class CommunityStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { f.open(); }
    CommunityFixture f;
};

} // namespace

// Walks ids from the first to the last deletion. A deleted id stays as a row without its key, and
// that row still counts for labels and for recognising the user's fingerprints.
TEST_F(CommunityStoreTest, IdLifecycleKeepsDefaultsLabelsAndRows)
{
    const AuthorId first = f.store->newAuthorId();
    const AuthorId second = f.store->newAuthorId();
    const AuthorId third = f.store->newAuthorId();
    EXPECT_TRUE(first.isDefault);
    EXPECT_FALSE(second.isDefault);
    EXPECT_EQ(third.label, QStringLiteral("ID 3"));
    // A failed ASSERT leaves the test here, so the next line never dereferences a null key.
    ASSERT_NE(first.key(), nullptr);
    EXPECT_EQ(first.key()->fingerprint(), first.fingerprint);

    f.store->deleteAuthorId(first.id);
    EXPECT_EQ(f.store->defaultId()->id, second.id); // the lowest live id takes over
    EXPECT_EQ(f.store->authorIds().size(), 2);
    // Passing true lists deleted rows as well: three here, against the two live ones above.
    const QList<AuthorId> all = f.store->authorIds(true);
    ASSERT_EQ(all.size(), 3);
    EXPECT_TRUE(all[0].deleted);
    EXPECT_TRUE(all[0].privateHex.isEmpty());
    EXPECT_EQ(all[0].key(), nullptr);
    EXPECT_TRUE(f.store->myFingerprints().contains(first.fingerprint));
    // Deleting a key leaves a vacuum due. The first vacuumIfDue runs it and clears the mark, so
    // the second has nothing to do and returns false.
    EXPECT_TRUE(f.store->vacuumDue());
    EXPECT_TRUE(f.store->vacuumIfDue());
    EXPECT_FALSE(f.store->vacuumDue());
    EXPECT_FALSE(f.store->vacuumIfDue());

    // Labels count deleted rows.
    EXPECT_EQ(f.store->newAuthorId().label, QStringLiteral("ID 4"));

    f.store->deleteAuthorId(second.id);
    f.store->deleteAuthorId(third.id);
    // With the second and third gone, the one live row left is the "ID 4" made above, so this
    // deletion empties the list.
    f.store->deleteAuthorId(f.store->authorIds().first().id);
    EXPECT_FALSE(f.store->defaultId().has_value());
    // With no live id there is no default, so the next new id takes that place just as the very
    // first one did.
    EXPECT_TRUE(f.store->newAuthorId().isDefault);
    EXPECT_FALSE(holdsClearKey(storedKeys(f.user->db())));
}

// A key is matched by its value, not by its spelling or by whether its row is live. Bringing in a
// deleted key fills the old row again instead of adding one.
TEST_F(CommunityStoreTest, BringingInAKeyRevivesItsRow)
{
    const auto [added, isNew] = f.store->bringInAuthorId(hexA);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(added.privateHex, hexA);
    // The same key in capitals finds the row made above, so the flag is false and the id is
    // unchanged.
    const auto [again, againNew] = f.store->bringInAuthorId(hexA.toUpper());
    EXPECT_FALSE(againNew);
    EXPECT_EQ(again.id, added.id);

    f.store->renameAuthorId(added.id, QStringLiteral("Home"));
    f.store->deleteAuthorId(added.id);
    const int before = f.changes;
    const auto [revived, revivedNew] = f.store->bringInAuthorId(hexA);
    // A revived key is reported as new although its row is old: id, label and creation time all
    // come from before the deletion.
    EXPECT_TRUE(revivedNew);
    EXPECT_GT(f.changes, before);
    EXPECT_EQ(revived.id, added.id);
    EXPECT_EQ(revived.label, QStringLiteral("Home"));
    EXPECT_EQ(revived.created, added.created);
    EXPECT_FALSE(revived.deleted);
    // It is the only live id, so it is the default again.
    EXPECT_TRUE(revived.isDefault);
    EXPECT_EQ(revived.privateHex, hexA);
    EXPECT_EQ(f.store->authorIds(true).size(), 1);
    EXPECT_FALSE(holdsClearKey(storedKeys(f.user->db())));

    EXPECT_THROW(f.store->bringInAuthorId(QStringLiteral("zz")), QfError);
}

// A label is trimmed first and then cut to 40 characters. A label with nothing left after trimming
// is ignored.
TEST_F(CommunityStoreTest, RenameTrimsCutsAndIgnoresBlank)
{
    const AuthorId id = f.store->newAuthorId();
    f.store->renameAuthorId(id.id, QStringLiteral("   "));
    EXPECT_EQ(f.store->authorIds().first().label, QStringLiteral("ID 1"));
    // Two spaces, 41 letters and a space make 44 characters. Trimming leaves 41 and the cut leaves
    // 40; cutting first would have kept the two spaces and only 38 letters.
    f.store->renameAuthorId(id.id, QStringLiteral("  ") + QString(41, QLatin1Char('x')) + QStringLiteral(" "));
    EXPECT_EQ(f.store->authorIds().first().label, QString(40, QLatin1Char('x')));

    const AuthorId other = f.store->newAuthorId();
    f.store->setDefaultAuthorId(other.id);
    EXPECT_EQ(f.store->defaultId()->id, other.id);
    // Deleting an id that is not the default leaves the default where it is.
    f.store->deleteAuthorId(id.id);
    f.store->setDefaultAuthorId(id.id); // deleted: nothing changes
    EXPECT_EQ(f.store->defaultId()->id, other.id);
}

TEST_F(CommunityStoreTest, KeysSurviveARestartOnlyWithTheStoredVaultKey)
{
    const auto [id, isNew] = f.store->bringInAuthorId(hexB);
    ASSERT_TRUE(isNew);
    // Opening again must read the sealed key back with the vault key already in the keyring. The
    // single entry checked below shows that no second one was made.
    f.open();
    EXPECT_EQ(f.store->authorIds().first().privateHex, hexB);
    EXPECT_EQ(f.credentials.entries.size(), 1u);

    // The keyring forgot its entry: the sealed key cannot be read, and is not taken as deleted.
    f.credentials.entries.clear();
    f.open();
    const AuthorId unreadable = f.store->authorIds().first();
    // An empty privateHex does not by itself mean deleted. A maintainer must test the deleted
    // flag, because an unreadable key looks the same otherwise.
    EXPECT_FALSE(unreadable.deleted);
    EXPECT_TRUE(unreadable.privateHex.isEmpty());
    EXPECT_EQ(unreadable.key(), nullptr);
    // Without the key no tag can be worked out, and the answer is an empty string rather than an
    // error.
    EXPECT_EQ(f.store->ownTagFor(unreadable.fingerprint, QStringLiteral("n1")), QString());
}

// An unreachable keyring means that no key can be sealed, so creating an id must fail rather than
// store the key as clear text.
TEST_F(CommunityStoreTest, WithoutAKeyringNothingIsStoredInTheClear)
{
    f.credentials.reachable = false;
    f.open(false);
    const Status status = f.unlockVault();
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.error().kind, ErrorKind::Keychain);
    EXPECT_EQ(status.error().key, QStringLiteral("app.keyring_unavailable"));
    // The message matters as well as the type, so the exception is caught by hand. FAIL ends the
    // test if nothing is thrown.
    try {
        f.store->newAuthorId();
        FAIL() << "stored without a keyring";
    } catch (const QfError& error) {
        EXPECT_EQ(error.message(), CommunityStore::notSavedMessage());
    }
    // The failed call must not leave a half-made row, so deleted rows are listed too.
    EXPECT_TRUE(f.store->authorIds(true).isEmpty());

    // A keyring that answers later works.
    f.credentials.reachable = true;
    // The same store goes on working after a later unlock; it does not have to be opened again.
    ASSERT_TRUE(f.unlockVault().isOk());
    EXPECT_FALSE(f.store->newAuthorId().privateHex.isEmpty());
}

TEST_F(CommunityStoreTest, KeysAppearOnceTheVaultOpens)
{
    f.store->bringInAuthorId(hexA);
    f.open(false);
    // A locked vault hides only the private key. The row and its fingerprint are still listed, and
    // the fingerprint is used for the tag below.
    const AuthorId locked = f.store->authorIds().first();
    EXPECT_FALSE(locked.deleted);
    EXPECT_EQ(locked.key(), nullptr);
    ASSERT_TRUE(f.unlockVault().isOk());
    EXPECT_EQ(f.store->authorIds().first().privateHex, hexA);
    // The store's tag must equal the one worked out directly from the clear key, which shows that
    // the unsealed key is the right one.
    EXPECT_EQ(f.store->ownTagFor(locked.fingerprint, QStringLiteral("n1")), ownTag(hexA, QStringLiteral("n1")));
}

TEST_F(CommunityStoreTest, AClearRowIsSealedAndItsOldCopyWiped)
{
    f.store->authorIds(); // makes the tables
    const QString fp = DeviceKey::fromPrivateHex(hexA).fingerprint();
    // Writes the key unsealed straight into the table, as the store itself would not, to give the
    // next opening a row to seal.
    f.user->db().run(QStringLiteral("INSERT INTO author_id(d, fp, label, created) VALUES (?1, ?2, 'ID 1', 0)"), hexA,
                     fp);
    f.open();
    EXPECT_EQ(f.store->authorIds().first().privateHex, hexA);
    EXPECT_FALSE(holdsClearKey(storedKeys(f.user->db())));
    // Replacing the value in the row is not enough: SQLite can leave the old text in unused parts
    // of the file until a vacuum rewrites it.
    EXPECT_TRUE(f.store->vacuumIfDue());
    // The store works on the user's database, so it is released first. The file's bytes are read
    // only after both are gone.
    f.store.reset();
    f.user.reset();
    EXPECT_FALSE(f.fileBytes().contains(hexA.toLatin1()));
}

// After a deletion and a vacuum, neither the clear key nor its sealed form may be found in the
// file.
TEST_F(CommunityStoreTest, DeletedKeyLeavesNoCopyInTheFile)
{
    const auto [id, isNew] = f.store->bringInAuthorId(hexA);
    const QString sealed = storedKeys(f.user->db()).first();
    ASSERT_TRUE(KeyVault::isSealed(sealed));
    f.store->deleteAuthorId(id.id);
    EXPECT_TRUE(f.store->vacuumIfDue());
    f.store.reset();
    f.user.reset();
    const QByteArray bytes = f.fileBytes();
    EXPECT_FALSE(bytes.contains(hexA.toLatin1()));
    // Forty characters from inside the sealed text, past its first four, are enough to tell
    // whether a copy is left.
    EXPECT_FALSE(bytes.contains(sealed.mid(4, 40).toLatin1()));
}

// A key in the old device_key table moves into author_id when the vault is open. It keeps its
// creation time, and the old table is dropped.
TEST_F(CommunityStoreTest, LegacyKeyMovesSealedAndIsWiped)
{
    // The old table has to be in place before a store opens, so the one from SetUp is closed
    // first.
    f.store.reset();
    f.user->db().exec(QStringLiteral("CREATE TABLE device_key(id INTEGER PRIMARY KEY, d TEXT, created INTEGER)"));
    f.user->db().run(QStringLiteral("INSERT INTO device_key VALUES (1, ?1, 1234)"), hexB);
    f.open();
    const QList<AuthorId> ids = f.store->authorIds();
    ASSERT_EQ(ids.size(), 1);
    EXPECT_EQ(ids[0].privateHex, hexB);
    EXPECT_TRUE(ids[0].isDefault);
    // The old created value is read as milliseconds since the epoch, so 1234 must come back
    // unchanged.
    EXPECT_EQ(ids[0].created.toMSecsSinceEpoch(), 1234);
    EXPECT_FALSE(f.user->db().hasTable(QStringLiteral("device_key")));
    EXPECT_FALSE(holdsClearKey(storedKeys(f.user->db())));
    EXPECT_TRUE(f.store->vacuumDue());
    // The move leaves a vacuum due, and prepareLater carries it out. Without it the clear key
    // could remain in freed pages of the file.
    f.store->prepareLater();
    EXPECT_FALSE(f.store->vacuumDue());
    f.store.reset();
    f.user.reset();
    EXPECT_FALSE(f.fileBytes().contains(hexB.toLatin1()));
}

// Unlike bringInAuthorId, the move does not revive a deleted row. It adds no id and leaves the old
// table and its value untouched.
TEST_F(CommunityStoreTest, LegacyKeyAlreadyDeletedHereStaysInPlace)
{
    const auto [id, isNew] = f.store->bringInAuthorId(hexB);
    f.store->deleteAuthorId(id.id);
    f.store.reset();
    f.user->db().exec(QStringLiteral("CREATE TABLE device_key(id INTEGER PRIMARY KEY, d TEXT, created INTEGER)"));
    f.user->db().run(QStringLiteral("INSERT INTO device_key VALUES (1, ?1, 1234)"), hexB);
    f.open();
    EXPECT_TRUE(f.store->authorIds().isEmpty());
    EXPECT_TRUE(f.user->db().hasTable(QStringLiteral("device_key")));
    auto row = f.user->db().prepare(QStringLiteral("SELECT d FROM device_key"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(0), hexB);
}

// With the vault locked the key cannot be sealed, so it stays in the old table and no id is
// listed. After the unlock, prepareLater completes the move.
TEST_F(CommunityStoreTest, LegacyKeyWaitsForTheKeyring)
{
    f.store.reset();
    f.user->db().exec(QStringLiteral("CREATE TABLE device_key(id INTEGER PRIMARY KEY, d TEXT, created INTEGER)"));
    f.user->db().run(QStringLiteral("INSERT INTO device_key VALUES (1, ?1, 1234)"), hexB);
    f.open(false);
    EXPECT_TRUE(f.store->authorIds().isEmpty());
    EXPECT_TRUE(f.user->db().hasTable(QStringLiteral("device_key")));
    ASSERT_TRUE(f.unlockVault().isOk());
    f.store->prepareLater();
    EXPECT_FALSE(f.user->db().hasTable(QStringLiteral("device_key")));
    EXPECT_EQ(f.store->authorIds().size(), 1);
}

// A note is known by its nid and gains its hash later. The return value tells whether the call
// changed anything.
TEST_F(CommunityStoreTest, OwnNotesAreRecordedAndCompleted)
{
    // With neither nid nor hash there is nothing to know the note by, so it is refused.
    EXPECT_FALSE(f.store->recordOwnNote(QStringLiteral("Ann"), QStringLiteral("fp"), {}, QStringLiteral("Bible/x#a")));
    EXPECT_TRUE(f.store->recordOwnNote(QStringLiteral("Ann"), QStringLiteral("fp"), QStringLiteral("n1"),
                                       QStringLiteral("Bible/x#a")));
    EXPECT_FALSE(f.store->recordOwnNote(QStringLiteral("Ann"), QStringLiteral("fp"), QStringLiteral("n1"),
                                        QStringLiteral("Bible/x#a")));
    EXPECT_TRUE(f.store->sentNid(QStringLiteral("n1")));
    EXPECT_FALSE(f.store->sentEntry(QStringLiteral("Bible/x#a"), QStringLiteral("h1")));
    // The empty name and fingerprint do not overwrite what was stored. The nid finds the earlier
    // row and only the hash is added, so there is still one note under "fp".
    EXPECT_TRUE(
        f.store->recordOwnNote({}, {}, QStringLiteral("n1"), QStringLiteral("Bible/x#a"), QStringLiteral("h1")));
    EXPECT_TRUE(f.store->sentEntry(QStringLiteral("Bible/x#a"), QStringLiteral("h1")));
    EXPECT_EQ(f.store->notesSentUnder(QStringLiteral("fp")), 1);
    EXPECT_EQ(f.store->signerOf(QStringLiteral("h1"), {}, QStringLiteral("Bible/x#a")), QStringLiteral("fp"));
    EXPECT_EQ(f.store->nidOf(QStringLiteral("h1"), QStringLiteral("Bible/x#a")), QStringLiteral("n1"));
    // The lookup is tied to the page as well as the hash, so the same hash on another page finds
    // nothing.
    EXPECT_EQ(f.store->nidOf(QStringLiteral("h1"), QStringLiteral("Bible/y#a")), QString());
}

// An entry in a pool is the user's own if its fingerprint is one of theirs or its nid was recorded
// as sent. The third entry has neither and must not be remembered.
TEST_F(CommunityStoreTest, OwnEntriesAreFoundInThePools)
{
    const AuthorId id = f.store->newAuthorId();
    f.store->recordOwnNote(QStringLiteral("Ann"), {}, QStringLiteral("nidsent"), QStringLiteral("Bible/john/3#notes"));
    const QString body =
        entryHtml(QStringLiteral("1111111111111111"), id.fingerprint, {}, QStringLiteral("mine")) +
        entryHtml(QStringLiteral("2222222222222222"), {}, QStringLiteral("nidsent"), QStringLiteral("nid")) +
        entryHtml(QStringLiteral("3333333333333333"), QStringLiteral("ffffffffffffffff"), {}, QStringLiteral("other"));
    f.store->putPools(QStringLiteral("en"), {{QStringLiteral("Bible/john/3#notes"), body}});
    f.store->rememberOwnEntries();
    EXPECT_TRUE(f.store->seenBefore(QStringLiteral("1111111111111111"), f.now + 1));
    // The time limit is exclusive: an entry first seen at f.now counts as seen before f.now + 1
    // but not before f.now itself.
    EXPECT_FALSE(f.store->seenBefore(QStringLiteral("1111111111111111"), f.now));
    EXPECT_TRUE(f.store->seenBefore(QStringLiteral("2222222222222222"), f.now + 1));
    EXPECT_FALSE(f.store->seenBefore(QStringLiteral("3333333333333333"), f.now + 1));
    // This entry was never recorded by hand. Matching its fingerprint also filed it as sent from
    // this page.
    EXPECT_TRUE(f.store->sentEntry(QStringLiteral("Bible/john/3#notes"), QStringLiteral("1111111111111111")));
    EXPECT_EQ(f.store->signerOf(QStringLiteral("1111111111111111"), {}, QStringLiteral("Bible/john/3#notes")),
              id.fingerprint);
}

TEST_F(CommunityStoreTest, CommentCacheFallsBackAndRanksLanguages)
{
    const QString key = QStringLiteral("Bible/john/3/16#notes");
    // Only the first key is valid. The one without a section and the one under another root are
    // dropped, as the list of pooled books shows below.
    f.store->putPools(QStringLiteral("en"),
                      {{key, entryHtml(QStringLiteral("aaaaaaaaaaaaaaaa"), {}, {}, QStringLiteral("one")) +
                                 entryHtml(QStringLiteral("bbbbbbbbbbbbbbbb"), {}, {}, QStringLiteral("two"))},
                       {QStringLiteral("Bible/john"), QStringLiteral("no section")},
                       {QStringLiteral("Other/john#a"), QStringLiteral("wrong root")}});
    f.store->putPools(QStringLiteral("de"),
                      {{key, entryHtml(QStringLiteral("aaaaaaaaaaaaaaaa"), {}, {}, QStringLiteral("eins"))}});
    EXPECT_EQ(f.store->pooledBooks(), (QList<std::pair<QString, QString>>{{"de", "john"}, {"en", "john"}}));
    EXPECT_EQ(f.store->comments(QStringLiteral("fr"), key).size(), 2); // English copy
    EXPECT_EQ(f.store->comments(QStringLiteral("de"), key).size(), 1);
    EXPECT_TRUE(f.store->comments(QStringLiteral("en"), QStringLiteral("Bible/john/1#notes")).isEmpty());
    EXPECT_EQ(f.store->copiesOf(key).size(), 2);

    const QList<PooledComment> all = f.store->allComments({QStringLiteral("de")});
    // The pools hold three entries but two distinct hashes. The shared one is listed once, in the
    // preferred German copy; the other exists only in English.
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].lang, QStringLiteral("de"));
    EXPECT_EQ(all[0].comment.hash, QStringLiteral("aaaaaaaaaaaaaaaa"));
    EXPECT_EQ(all[1].lang, QStringLiteral("en"));
    EXPECT_EQ(all[1].comment.hash, QStringLiteral("bbbbbbbbbbbbbbbb"));

    BookComments book{QStringLiteral("en"),
                      QStringLiteral("john"),
                      QStringLiteral("v2"),
                      {{QStringLiteral("Bible/john/1#notes"), QStringLiteral("x")}}};
    // A book file replaces all pools of that book in that language. The new one has no pool for
    // 3/16, so only the German copy of that key remains.
    f.store->replaceBook(book);
    EXPECT_EQ(f.store->fileAt(QStringLiteral("en"), QStringLiteral("john")), QStringLiteral("v2"));
    EXPECT_EQ(f.store->copiesOf(key).size(), 1); // the English copy went with the old book
    // German has a pool but never got a book file, so it is not listed here.
    EXPECT_EQ(f.store->heldFiles(), (QList<std::pair<QString, QString>>{{"en", "john"}}));

    f.store->setOp(QStringLiteral("aaaaaaaaaaaaaaaa"), key, QStringLiteral("edit"));
    f.store->clearComments();
    EXPECT_TRUE(f.store->pooledBooks().isEmpty());
    EXPECT_TRUE(f.store->heldFiles().isEmpty());
    // Clearing the comments also drops the pending change set just above.
    EXPECT_TRUE(f.store->ops().isEmpty());
}

// Reading a chapter at once must give the same lists as asking for each key, including the
// fallback to English.
TEST_F(CommunityStoreTest, ChapterCommentsMatchThePoolsOneByOne)
{
    const auto entry = [](const char* hash) {
        return entryHtml(QString::fromLatin1(hash), {}, {}, QStringLiteral("x"));
    };
    const QString both = QStringLiteral("Bible/john/3/16#notes");
    const QString englishOnly = QStringLiteral("Bible/john/3/17#Discussion_/_Insights");
    const QString german = QStringLiteral("Bible/john/3/18#notes");
    f.store->putPools(QStringLiteral("en"), {{both, entry("aaaaaaaaaaaaaaaa") + entry("bbbbbbbbbbbbbbbb")},
                                             {englishOnly, entry("cccccccccccccccc")},
                                             {QStringLiteral("Bible/john/30/1#notes"), entry("dddddddddddddddd")},
                                             {QStringLiteral("Bible/john/3#notes"), entry("eeeeeeeeeeeeeeee")}});
    f.store->putPools(QStringLiteral("de"), {{both, entry("ffffffffffffffff")}, {german, entry("1111111111111111")}});
    const QString prefix = QStringLiteral("Bible/john/3/");
    // French has no pools at all, so whatever it shows comes from the English copies.
    for (const char* lang : {"en", "de", "fr"}) {
        SCOPED_TRACE(lang);
        const QHash<QString, QList<Comment>> chapter = f.store->commentsUnder(QString::fromLatin1(lang), prefix);
        // Another chapter (30 shares the "3") and the chapter's own pool stay out.
        for (const QString& key : chapter.keys())
            EXPECT_TRUE(key.startsWith(prefix)) << key.toStdString();
        for (const QString& key : {both, englishOnly, german}) {
            QStringList one;
            QStringList all;
            for (const Comment& comment : f.store->comments(QString::fromLatin1(lang), key))
                one.append(comment.hash);
            for (const Comment& comment : chapter.value(key))
                all.append(comment.hash);
            EXPECT_EQ(all, one) << key.toStdString();
        }
    }
    // German has its own pools for verses 16 and 18 and borrows verse 17 from English, which makes
    // three. English has only 16 and 17, for nothing falls back from English to German.
    EXPECT_EQ(f.store->commentsUnder(QStringLiteral("de"), prefix).size(), 3);
    EXPECT_EQ(f.store->commentsUnder(QStringLiteral("en"), prefix).size(), 2);
}

TEST_F(CommunityStoreTest, PendingOpsExpireAfter36Hours)
{
    f.store->setOp(QStringLiteral("h1"), QStringLiteral("Bible/john#a"), QStringLiteral("delete"));
    f.now += 60'000;
    f.store->setOp(QStringLiteral("h2"), QStringLiteral("Bible/john#a"), QStringLiteral("edit"));
    ASSERT_EQ(f.store->ops().size(), 2);
    EXPECT_EQ(f.store->opFor(QStringLiteral("h1"))->op, QStringLiteral("delete"));
    // 36 hours are 129,600,000 ms. The first change is now 129,630,000 ms old, 30 seconds past the
    // limit, and the second 129,570,000 ms, 30 seconds short of it.
    f.now += 129'600'000 - 30'000;
    EXPECT_FALSE(f.store->opFor(QStringLiteral("h1")).has_value());
    EXPECT_EQ(f.store->ops().size(), 1);
    // Counted in the table itself, to show that the expired row is deleted and not just left out
    // of the answers.
    auto count = f.user->db().prepare(QStringLiteral("SELECT count(*) FROM comment_op"));
    count.next();
    EXPECT_EQ(count.integer(0), 1);
    f.store->clearOp(QStringLiteral("h2"));
    EXPECT_TRUE(f.store->ops().isEmpty());
}

// The store keeps parsed pools between reads, so each write must drop the copies it makes stale
// and raise the generation by which readers notice a change.
TEST_F(CommunityStoreTest, ParsedPoolsFollowEveryWriteToTheCache)
{
    const QString key = QStringLiteral("Bible/john/3/16#notes");
    const QString en = QStringLiteral("en");
    // Reads the same entries by key and through allComments, since each view could go stale
    // without the other.
    const auto hashes = [&] {
        QStringList one;
        for (const Comment& comment : f.store->comments(en, key))
            one.append(comment.hash.left(1));
        QStringList all;
        for (const PooledComment& pooled : f.store->allComments())
            all.append(pooled.comment.hash.left(1));
        return std::pair{one, all};
    };
    const auto body = [](const char* hash) {
        return entryHtml(QString::fromLatin1(hash), {}, {}, QStringLiteral("x"));
    };
    f.store->putPools(en, {{key, body("aaaaaaaaaaaaaaaa")}});
    ASSERT_EQ(hashes().first, QStringList{QStringLiteral("a")});

    // One kind of write and the hash initials that both views must show afterwards. The steps run
    // in order, each on the cache the one before left.
    struct Write
    {
        const char* what;
        std::function<void()> write;
        QStringList after;
    };
    const QList<Write> writes{
        {"a pool stored again",
         [&] {
             f.store->putPools(en, {{key, body("bbbbbbbbbbbbbbbb")}});
         },
         {QStringLiteral("b")}},
        {"the book's file",
         [&] {
             f.store->replaceBook(
                 {en, QStringLiteral("john"), QStringLiteral("v2"), {{key, body("cccccccccccccccc")}}});
         },
         {QStringLiteral("c")}},
        {"the book dropped", [&] { f.store->dropBookPools(en, QStringLiteral("john")); }, {}},
        {"a pool again",
         [&] {
             f.store->putPools(en, {{key, body("dddddddddddddddd")}});
         },
         {QStringLiteral("d")}},
        {"the cache cleared", [&] { f.store->clearComments(); }, {}},
    };
    for (const Write& each : writes) {
        SCOPED_TRACE(each.what);
        hashes(); // read, so the parsed copy is held
        const quint64 before = f.store->commentsGeneration();
        each.write();
        EXPECT_GT(f.store->commentsGeneration(), before);
        EXPECT_EQ(hashes(), std::pair(each.after, each.after));
    }

    // A write forgets only what it wrote: another book's pool stays, a new copy in another
    // language replaces the English one read in its place.
    const QString genesis = QStringLiteral("Bible/genesis/1/1#notes");
    const QString de = QStringLiteral("de");
    f.store->putPools(en, {{key, body("eeeeeeeeeeeeeeee")}, {genesis, body("ffffffffffffffff")}});
    // No German copy exists yet, so this read holds the English one under German. The German write
    // below must drop it.
    ASSERT_EQ(f.store->comments(de, key).value(0).hash.left(1), QStringLiteral("e"));
    ASSERT_EQ(f.store->comments(en, genesis).size(), 1);
    f.store->putPools(de, {{key, body("1111111111111111")}});
    EXPECT_EQ(f.store->comments(de, key).value(0).hash.left(1), QStringLiteral("1"));
    f.store->replaceBook({en, QStringLiteral("john"), QStringLiteral("v3"), {{key, body("2222222222222222")}}});
    EXPECT_EQ(f.store->comments(en, key).value(0).hash.left(1), QStringLiteral("2"));
    EXPECT_EQ(f.store->comments(en, genesis).value(0).hash.left(1), QStringLiteral("f"));
    QStringList all;
    for (const PooledComment& pooled : f.store->allComments({de}))
        all.append(pooled.lang + pooled.comment.hash.left(1));
    ASSERT_FALSE(all.isEmpty());
    // Checked before the sort, because the order beyond the preferred language is not part of this
    // test.
    EXPECT_EQ(all.first(), QStringLiteral("de1")); // the preferred language first
    all.sort();
    EXPECT_EQ(all, (QStringList{QStringLiteral("de1"), QStringLiteral("en2"), QStringLiteral("enf")}));

    // Pending changes and own entries move it too: readers' marks of them go stale otherwise.
    quint64 before = f.store->commentsGeneration();
    f.store->setOp(QStringLiteral("aaaaaaaaaaaaaaaa"), key, QStringLiteral("edit"));
    EXPECT_GT(f.store->commentsGeneration(), before);
    before = f.store->commentsGeneration();
    f.store->recordOwnNote(QStringLiteral("Ann"), {}, QStringLiteral("n1"), key);
    EXPECT_GT(f.store->commentsGeneration(), before);
    before = f.store->commentsGeneration();
    f.store->comments(en, key);
    f.store->allComments();
    // Reading must not raise the generation, or readers would take their own reads for changes.
    EXPECT_EQ(f.store->commentsGeneration(), before);
}

namespace {

// Runs the parse ahead and waits for its answer.
std::optional<bool> parseAhead(CommunityStore& store, const QStringList& prefer,
                               const std::function<void()>& meanwhile = {})
{
    // The context lives on this stack, so the function has to wait for the answer before it
    // returns.
    QObject context;
    std::optional<bool> kept;
    store.parseOnWorker(&context, prefer, [&kept](bool k) { kept = k; });
    // Runs after the parse has been started and before this thread waits, so a write made here
    // falls between the start and the answer.
    if (meanwhile)
        meanwhile();
    // Waiting keeps the event loop running, for ten seconds at most. Without an answer the result
    // stays empty and equals neither true nor false, so the caller's check fails too.
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept.has_value(); }, 10000));
    return kept;
}

// "lang:hash-initial" of every entry in allComments' order.
QStringList entriesOf(const QList<PooledComment>& all)
{
    QStringList out;
    for (const PooledComment& pooled : all)
        out.append(pooled.lang + QLatin1Char(':') + pooled.comment.hash.left(1));
    return out;
}

class ParseAhead : public CommunityStoreTest
{
protected:
    void SetUp() override
    {
        CommunityStoreTest::SetUp();
        // Write-ahead mode lets the worker read the file while this connection writes; without it
        // the parse ahead is refused.
        f.user->db().useWriteAhead();
        const auto body = [](std::initializer_list<const char*> hashes) {
            QString html;
            // One letter repeated 16 times makes a full hash that entriesOf can shorten to its
            // initial again.
            for (const char* hash : hashes)
                html += entryHtml(QString::fromLatin1(hash).repeated(16), {}, {}, QStringLiteral("x"));
            return html;
        };
        f.store->putPools(en, {{john, body({"a", "b"})}, {genesis, body({"c"})}});
        f.store->putPools(es, {{john, body({"a", "d"})}});
    }

    const QString en = QStringLiteral("en");
    const QString es = QStringLiteral("es");
    const QString john = QStringLiteral("Bible/john/3/16#notes");
    const QString genesis = QStringLiteral("Bible/genesis/1/1#notes");
    // Members are initialised in the order they are declared, so this list must stay below es and
    // en, whose values it copies.
    const QStringList prefer{es, en};
};

} // namespace

TEST_F(ParseAhead, KeepsWhatTheStoreWouldHaveParsedItself)
{
    // A second store on the same database parses for itself and gives the result to compare with.
    // Five stored entries make four, as "a" is in both languages.
    CommunityStore fresh(f.user->db(), *f.vault, {});
    const QList<PooledComment> expected = fresh.allComments(prefer);
    ASSERT_EQ(entriesOf(expected).size(), 4);
    EXPECT_EQ(entriesOf(expected).first(), QStringLiteral("es:a")); // the Spanish copy ranks first

    ASSERT_EQ(parseAhead(*f.store, prefer), true);
    // Emptied behind the store's back: what it gives now can only come from the worker.
    f.user->db().exec(QStringLiteral("UPDATE comment_pool SET body=''"));
    EXPECT_EQ(f.store->allComments(prefer), expected);
    EXPECT_EQ(f.store->comments(es, john), fresh.comments(es, john));
    EXPECT_EQ(f.store->comments(en, genesis).size(), 1);
    // Another ranking is gathered from the pools parsed ahead.
    QStringList english = entriesOf(f.store->allComments({en}));
    english.sort();
    // With English preferred, "a" now comes from the English copy, while "d" exists only in
    // Spanish and keeps that language.
    EXPECT_EQ(english, (QStringList{QStringLiteral("en:a"), QStringLiteral("en:b"), QStringLiteral("en:c"),
                                    QStringLiteral("es:d")}));
}

// A result parsed from older pools must not replace newer ones. The write made meanwhile causes
// the answer false, and the next read shows "e" where "c" was.
TEST_F(ParseAhead, IsDroppedWhenTheCacheWasWrittenMeanwhile)
{
    const QString written = entryHtml(QStringLiteral("eeeeeeeeeeeeeeee"), {}, {}, QStringLiteral("new"));
    EXPECT_EQ(parseAhead(*f.store, prefer, [&] { f.store->putPools(en, {{genesis, written}}); }), false);
    QStringList all = entriesOf(f.store->allComments(prefer));
    all.sort();
    EXPECT_EQ(all, (QStringList{QStringLiteral("en:b"), QStringLiteral("en:e"), QStringLiteral("es:a"),
                                QStringLiteral("es:d")}));
}

TEST_F(ParseAhead, ThatCannotReadTellsNobodyAndLeavesTheStoreWorking)
{
    int reports = 0;
    // The sink is shared by the whole program and holds a reference to a local counter, so it has
    // to be taken out again before the test ends.
    setErrorSink([&reports](const QString&, const QString&, const QString&, const QString&) { ++reports; });
    CommunityStore fresh(f.user->db(), *f.vault, {});
    const QList<PooledComment> expected = fresh.allComments(prefer);

    // The connection keeps the file locked for itself: the worker's read fails.
    f.user->db().exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    // Setting the mode takes no lock by itself. This write makes the connection take the lock and
    // keep it.
    f.store->setOp(QStringLiteral("ffffffffffffffff"), john, QStringLiteral("edit"));
    EXPECT_EQ(parseAhead(*f.store, prefer), false);
    // A failed parse ahead costs only time: the store parses the pools itself when asked and gives
    // the same list.
    EXPECT_EQ(f.store->allComments(prefer), expected);

    // A file in rollback-journal mode is not read beside the writes at all.
    f.user->db().exec(QStringLiteral("PRAGMA locking_mode=NORMAL; PRAGMA journal_mode=DELETE"));
    // Normal locking is back, so the answer false below comes from the journal mode and not from a
    // lock still held.
    f.store->setOp(QStringLiteral("ffffffffffffffff"), john, QStringLiteral("delete"));
    EXPECT_EQ(parseAhead(*f.store, prefer), false);
    EXPECT_EQ(f.store->allComments(prefer), expected);
    EXPECT_EQ(reports, 0);
    setErrorSink({});
}
