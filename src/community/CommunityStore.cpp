/*
 * Keeps downloaded comment pools, the user's signature IDs, a record of own notes and the pending
 * operations in one SQLite database, with parsed copies in memory. Reads fill the memory copies on
 * demand; a write goes to the database first, then drops the copies it made stale, raises
 * m_commentsGeneration and in most cases calls the change callback. That counter also decides
 * whether a parse done on a worker thread may still be adopted. The cache tables are made by the
 * constructor, while the ID and own-note tables wait for prepareIds, which code using them has to
 * run first. Private keys are stored sealed by the vault, and IDs read while it is locked lack
 * theirs until it opens.
 */
#include "community/CommunityStore.h"

#include <algorithm>

#include <QFutureWatcher>
#include <QHash>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include "community/CommunityProtocol.h"
#include "community/DeviceKey.h"
#include "community/KeyVault.h"
#include "platform/Errors.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlTransaction.h"

namespace qf {

namespace {

constexpr qint64 opLifetimeMs = 129600000; // 36 hours
constexpr int labelLimit = 40;
// At this many cached pools parsedPool empties the cache and starts again, while adoptParsed just
// stops adding.
constexpr qsizetype parsedPoolsKept = 4096;

// A stored key of exactly 64 hex digits is taken as not yet sealed. The form of the text is the
// one thing that tells the two apart, so sealed text must not look like this.
bool isClearKey(const QString& d)
{
    static const QRegularExpression hex64(QStringLiteral("^[0-9a-fA-F]{64}$"));
    return hex64.match(d).hasMatch();
}

QString bookOfPage(const QString& page)
{
    return page.section(QLatin1Char('/'), 0, 0);
}

// Whether the pool of that key was stored under the book (an unreadable key counts, to be safe).
bool poolOfBook(const QString& pkey, const QString& book)
{
    const std::optional<Pool> pool = Pool::parse(pkey);
    return !pool || bookOfPage(pool->page) == book;
}

// The line break parts language and pool key. poolsWritten builds the same prefix to find and cut
// keys, so the two have to change together.
QString parsedKey(const QString& lang, const QString& pkey)
{
    return lang + QLatin1Char('\n') + pkey;
}

struct CachedPool
{
    QString lang;
    QString pkey;
    qsizetype rank = 0;
};

// Every entry once per pool key and hash, the copies of a pool in the languages of prefer first
// (in its order), then the rest as stored.
template <typename ParsedOf>
QList<PooledComment> gatherPools(QList<CachedPool> rows, const QStringList& prefer, const ParsedOf& parsedOf)
{
    // With prefer = {de, en}, German pools get rank 0, English ones 1 and all other languages 2,
    // the size of the list.
    for (CachedPool& row : rows) {
        const qsizetype at = prefer.indexOf(row.lang);
        row.rank = at < 0 ? prefer.size() : at;
    }
    // The sort must be stable: pools of equal rank keep the order they were read in, by language
    // and then pool key, which keeps the result the same from call to call.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CachedPool& a, const CachedPool& b) { return a.rank < b.rank; });
    QList<PooledComment> out;
    QSet<QString> taken;
    for (const CachedPool& row : rows) {
        for (const Comment& comment : parsedOf(row)) {
            // The first copy met is the one kept, so after the sort an entry held in German and
            // English comes out as the German one. The pool key is part of the test: the same hash
            // in two pools stays twice.
            const QString key = row.pkey + QLatin1Char('|') + comment.hash;
            if (taken.contains(key))
                continue;
            taken.insert(key);
            out.append({row.pkey, row.lang, comment});
        }
    }
    return out;
}

void tryExec(SqlDatabase& db, const QString& sql)
{
    try {
        db.exec(sql);
    } catch (const QfError&) {
        // checkpoint and rollback errors are of no consequence here
    }
}

} // namespace

// Makes the tables of the comment cache at once, since their readers query them without any
// preparation. Nothing here touches the vault. Without a clock the system time in milliseconds is
// used; a callback that is not set is skipped by changed().
CommunityStore::CommunityStore(SqlDatabase& db, KeyVault& vault, std::function<void()> onChange, Clock clock)
    : m_db(db), m_vault(vault), m_onChange(std::move(onChange)),
      m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
    m_db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS comment_file(lang TEXT NOT NULL, book TEXT NOT NULL, "
                             "at TEXT NOT NULL, fetched INTEGER NOT NULL, PRIMARY KEY(lang, book))"));
    // The book is stored beside the key so that replaceBook and dropBookPools can delete a whole
    // book by plain equality.
    m_db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS comment_pool(lang TEXT NOT NULL, pkey TEXT NOT NULL, "
                             "book TEXT NOT NULL, body TEXT NOT NULL, fetched INTEGER NOT NULL, "
                             "PRIMARY KEY(lang, pkey))"));
    // The primary key starts with the language, so it does not help a search by pool key across
    // languages, as copiesOf does it; this index does.
    m_db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS comment_pool_key ON comment_pool(pkey)"));
    m_db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS comment_op(hash TEXT PRIMARY KEY, pkey TEXT NOT NULL, "
                             "op TEXT NOT NULL, ts INTEGER NOT NULL)"));
    m_db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS own_entry(hash TEXT PRIMARY KEY, "
                             "first_seen INTEGER NOT NULL)"));
}

QString CommunityStore::notSavedMessage()
{
    return QStringLiteral("A signature ID could not be saved on this device.");
}

void CommunityStore::changed()
{
    if (m_onChange)
        m_onChange();
}

void CommunityStore::commentsWritten()
{
    // For writes that may touch anything: all parsed pools go. The callback comes last because it
    // may read comments again, and by then no stale copy is left to answer it.
    ++m_commentsGeneration;
    m_parsedPools.clear();
    m_allComments.reset();
    changed();
}

void CommunityStore::poolsWritten(const QString& lang, const std::function<bool(const QString& pkey)>& written)
{
    // Forgets the parsed pools of one language that the predicate names, and leaves the others
    // parsed. The predicate gets the bare pool key, without the language prefix. Remembered "no
    // such pool" answers are dropped the same way, so a newly stored pool becomes visible.
    const QString prefix = lang + QLatin1Char('\n');
    m_parsedPools.removeIf(
        [&](const auto& item) { return item.key().startsWith(prefix) && written(item.key().mid(prefix.size())); });
    ++m_commentsGeneration;
    m_allComments.reset();
    changed();
}

// --- Signature IDs ---

void CommunityStore::prepareIds()
{
    if (!m_idsReady) {
        m_idsReady = true;
        // Makes SQLite overwrite deleted content with zeros on this connection. It is set before
        // any row with a key is written or removed here.
        m_db.exec(QStringLiteral("PRAGMA secure_delete=ON"));
        // Rows outlive the deletion of an ID: the key is emptied and the fingerprint stays. It is
        // unique, so an ID brought in again finds its old row.
        m_db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS author_id(id INTEGER PRIMARY KEY, d TEXT NOT NULL, "
                                 "fp TEXT NOT NULL UNIQUE, label TEXT NOT NULL, created INTEGER NOT NULL, "
                                 "is_default INTEGER NOT NULL DEFAULT 0, deleted INTEGER NOT NULL DEFAULT 0)"));
        m_db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS own_note(id INTEGER PRIMARY KEY, "
                                 "nid TEXT NOT NULL DEFAULT '', pkey TEXT NOT NULL, hash TEXT NOT NULL DEFAULT '', "
                                 "author TEXT NOT NULL DEFAULT '', key_fp TEXT NOT NULL DEFAULT '', "
                                 "ts INTEGER NOT NULL)"));
        m_db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS own_note_nid ON own_note(nid)"));
        m_db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS own_note_entry ON own_note(pkey, hash)"));
        // Kept in the database so that a due VACUUM is still known after a restart.
        m_db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS community_flag(name TEXT PRIMARY KEY, "
                                 "value TEXT NOT NULL)"));
    }
    // The old key can only move once it can be sealed; until then it stays where it is.
    if (!m_oldKeyTried && m_vault.ready()) {
        // Set before the call, so there is one attempt per store object, and a callback run from
        // changed() that reads the IDs does not start the move again. After a failure device_key
        // is still there for the next store object.
        m_oldKeyTried = true;
        moveOldKey();
    }
}

void CommunityStore::moveOldKey()
{
    // Moves the single key of the old device_key table into author_id as one transaction: insert
    // it sealed, read it back, compare, and drop the old table just when the copy proved equal.
    // Any exception on the way leaves the old table as it was.
    if (!m_db.hasTable(QStringLiteral("device_key")))
        return;
    // Stays false when BEGIN itself fails, as it does inside a transaction that is already open.
    bool began = false;
    try {
        m_db.exec(QStringLiteral("BEGIN"));
        began = true;
        auto old = m_db.prepare(QStringLiteral("SELECT d, created FROM device_key WHERE id=1"));
        if (old.next()) {
            const QString d = old.text(0);
            const qint64 created = old.integer(1);
            // Ends the read: SQLite refuses to drop a table while a statement is still reading
            // from it.
            old = SqlStatement();
            const DeviceKey key = DeviceKey::fromPrivateHex(d);
            const QString fp = key.fingerprint();
            const QString hex = key.privateHex();
            // The moved key becomes the default unless a live ID already is, so there are not two
            // defaults.
            auto live = m_db.prepare(
                QStringLiteral("SELECT 1 FROM author_id WHERE deleted=0 AND d<>'' AND is_default<>0 LIMIT 1"));
            const bool liveDefault = live.next();
            live = SqlStatement();
            // A row with the same fingerprint makes this insert do nothing; the check that follows
            // then judges the row already there.
            m_db.run(QStringLiteral("INSERT OR IGNORE INTO author_id(d, fp, label, created, is_default) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5)"),
                     m_vault.seal(hex, fp), fp, nextLabel(), created, liveDefault ? 0 : 1);
            // Reads the row back and opens it, so the old key is given up for a copy that can
            // really be unsealed. A row marked deleted does not count as arrived, which leads to
            // the rollback.
            auto back = m_db.prepare(QStringLiteral("SELECT d, deleted FROM author_id WHERE fp=?1"), fp);
            bool arrived = false;
            if (back.next() && back.integer(1) == 0) {
                const QString stored = back.text(0);
                const auto opened = isClearKey(stored) ? std::optional<QString>(stored) : m_vault.open(stored, fp);
                arrived = opened && padHex64(opened->toLower()) == hex;
            }
            back = SqlStatement();
            if (!arrived)
                throw QfError(ErrorKind::Other, QStringLiteral("the old key did not arrive in author_id"));
            // Overwrites the key with zeros of the same length before the table goes: for 64
            // characters, zeroblob(64) gives 128 hex zeros, and replacing each "00" by "0" leaves
            // 64.
            m_db.run(QStringLiteral("UPDATE device_key SET d=replace(hex(zeroblob(length(d))), '00', '0') WHERE id=1"));
        }
        old = SqlStatement();
        m_db.exec(QStringLiteral("DROP TABLE device_key"));
        m_db.exec(QStringLiteral("COMMIT"));
    } catch (const std::exception&) {
        // Never roll back a transaction someone else opened.
        if (began)
            tryExec(m_db, QStringLiteral("ROLLBACK"));
        return;
    }
    m_ids.reset();
    ++m_commentsGeneration; // which entries are the user's may have moved
    // Has to follow COMMIT, as a WAL checkpoint cannot run inside the connection's own write
    // transaction.
    afterSecretRemoved();
    changed();
}

void CommunityStore::afterSecretRemoved()
{
    // Moves the log's pages into the database file and cuts the log to zero length, so earlier
    // page images holding the key do not stay in it. The flag then asks vacuumIfDue to rebuild the
    // file later, as that can take long.
    tryExec(m_db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    m_db.run(QStringLiteral("INSERT OR REPLACE INTO community_flag(name, value) VALUES ('vacuum_due', '1')"));
}

void CommunityStore::resealClearRows()
{
    // Collects first and writes afterwards: the inner block ends the read before the first UPDATE.
    // Each key is sealed with its row's fingerprint, the same one readIds passes when opening it.
    QList<std::pair<qint64, QString>> clear;
    {
        auto rows = m_db.prepare(QStringLiteral("SELECT id, d, fp FROM author_id"));
        while (rows.next()) {
            const QString d = rows.text(1);
            if (isClearKey(d))
                clear.append({rows.integer(0), m_vault.seal(d.toLower(), rows.text(2))});
        }
    }
    // With nothing to seal, no checkpoint is run and no VACUUM becomes due, which matters because
    // readIds comes through here on each fresh read.
    if (clear.isEmpty())
        return;
    for (const auto& [id, sealed] : clear)
        m_db.run(QStringLiteral("UPDATE author_id SET d=?1 WHERE id=?2"), sealed, id);
    afterSecretRemoved();
}

// The reference points into m_ids and is good until the next reset of it. Code that goes on to
// write should take a copy, as deleteAuthorId does with authorIds().
const QList<AuthorId>& CommunityStore::readIds()
{
    // A list read while the vault was locked lacks the keys: read again once it is open.
    if (m_ids && (m_idsWithKeys || !m_vault.ready()))
        return *m_ids;
    prepareIds();
    // Comes before the SELECT, so with an open vault the rows read below are already sealed.
    if (m_vault.ready())
        resealClearRows();
    QList<AuthorId> ids;
    auto rows = m_db.prepare(
        QStringLiteral("SELECT id, d, fp, label, created, is_default, deleted FROM author_id ORDER BY id"));
    while (rows.next()) {
        AuthorId id;
        id.id = rows.integer(0);
        const QString d = rows.text(1);
        id.fingerprint = rows.text(2);
        id.label = rows.text(3);
        id.created = QDateTime::fromMSecsSinceEpoch(rows.integer(4));
        id.isDefault = rows.integer(5) != 0;
        // A row without a key counts as deleted whatever its flag says, as nothing can be signed
        // with it.
        id.deleted = rows.integer(6) != 0 || d.isEmpty();
        if (!id.deleted) {
            // With a locked vault a key still stored in clear is usable, while a sealed one that
            // does not open leaves privateHex empty. Such an ID is listed as live all the same, so
            // callers have to check for the empty key.
            if (isClearKey(d))
                id.privateHex = d.toLower();
            else
                id.privateHex = m_vault.open(d, id.fingerprint).value_or(QString());
        }
        ids.append(id);
    }
    m_ids = ids;
    // Remembers whether the vault was open for this read; if not, the list is read again as soon
    // as it is.
    m_idsWithKeys = m_vault.ready();
    return *m_ids;
}

QList<AuthorId> CommunityStore::authorIds(bool withDeleted)
{
    QList<AuthorId> out;
    for (const AuthorId& id : readIds())
        if (withDeleted || !id.deleted)
            out.append(id);
    return out;
}

std::optional<AuthorId> CommunityStore::defaultId()
{
    // Without a flagged default the live ID with the lowest row id stands in, since readIds orders
    // by id.
    const QList<AuthorId> live = authorIds();
    for (const AuthorId& id : live)
        if (id.isDefault)
            return id;
    if (!live.isEmpty())
        return live.first();
    return std::nullopt;
}

AuthorId CommunityStore::ensureAuthorId()
{
    if (auto found = defaultId())
        return *found;
    return newAuthorId();
}

AuthorId CommunityStore::newAuthorId()
{
    prepareIds();
    return insertId(DeviceKey::generate());
}

QString CommunityStore::nextLabel()
{
    // Deleted IDs are counted too, as their rows stay: with two rows, one of them deleted, the
    // next label is "ID 3" and no earlier number comes up again.
    auto count = m_db.prepare(QStringLiteral("SELECT count(*) FROM author_id"));
    count.next();
    return QStringLiteral("ID ") + QString::number(count.integer(0) + 1);
}

AuthorId CommunityStore::insertId(const DeviceKey& key)
{
    // Asked before the insert: the new ID becomes the default just when there is no live one. The
    // call also makes sure that the table exists.
    const bool isDefault = !defaultId().has_value();
    const QString fp = key.fingerprint();
    // A failure to seal or to insert, including a fingerprint that is already stored, reaches the
    // caller as the one fixed message.
    try {
        m_db.run(QStringLiteral("INSERT INTO author_id(d, fp, label, created, is_default) VALUES (?1, ?2, ?3, ?4, ?5)"),
                 m_vault.seal(key.privateHex(), fp), fp, nextLabel(), now(), isDefault ? 1 : 0);
    } catch (const QfError&) {
        throw QfError(ErrorKind::Other, notSavedMessage());
    }
    // The list is dropped before the callback and before the read back, so both see the new row;
    // the final dereference relies on that.
    m_ids.reset();
    ++m_commentsGeneration; // which entries are the user's may have moved
    changed();
    return *authorIdByFp(fp);
}

std::pair<AuthorId, bool> CommunityStore::bringInAuthorId(const QString& hex)
{
    // Three cases: a live ID is returned unchanged with false, an unknown key is inserted as a new
    // ID, and a deleted one gets its key back in its old row, keeping id, label and creation time.
    // The last two return true.
    const DeviceKey key = DeviceKey::fromPrivateHex(hex);
    const auto known = authorIdByFp(key.fingerprint());
    if (known && !known->deleted)
        return {*known, false};
    if (!known)
        return {insertId(key), true};
    const bool isDefault = authorIds().isEmpty();
    try {
        m_db.run(QStringLiteral("UPDATE author_id SET d=?1, deleted=0, is_default=?2 WHERE id=?3"),
                 m_vault.seal(key.privateHex(), known->fingerprint), isDefault ? 1 : 0, known->id);
    } catch (const QfError&) {
        throw QfError(ErrorKind::Other, notSavedMessage());
    }
    m_ids.reset();
    ++m_commentsGeneration; // which entries are the user's may have moved
    changed();
    return {*authorIdByFp(key.fingerprint()), true};
}

void CommunityStore::deleteAuthorId(qint64 id)
{
    prepareIds();
    // First zeros of the same length are written over the key, then the field is emptied. The row
    // and its fingerprint stay, so entries signed with this ID still count as the user's in
    // myFingerprints.
    m_db.run(QStringLiteral("UPDATE author_id SET d=replace(hex(zeroblob(length(d))), '00', '0') WHERE id=?1"), id);
    m_db.run(QStringLiteral("UPDATE author_id SET d='', deleted=1, is_default=0 WHERE id=?1"), id);
    afterSecretRemoved();
    m_ids.reset();
    ++m_commentsGeneration; // which entries are the user's may have moved
    // If the deleted ID was the default, the live one with the lowest row id takes over. With none
    // left there is no default until an ID is added.
    const QList<AuthorId> live = authorIds();
    if (!live.isEmpty() && std::none_of(live.begin(), live.end(), [](const AuthorId& a) { return a.isDefault; })) {
        m_db.run(QStringLiteral("UPDATE author_id SET is_default=1 WHERE id=?1"), live.first().id);
        // The list was just read again for the test above and still shows the old flags, so it is
        // dropped a second time.
        m_ids.reset();
    }
    changed();
}

void CommunityStore::renameAuthorId(qint64 id, const QString& label)
{
    prepareIds();
    QString clean = label.trimmed();
    // A blank label changes nothing, so an ID cannot lose its name. A longer one is cut to 40
    // UTF-16 units after trimming.
    if (clean.isEmpty())
        return;
    if (clean.size() > labelLimit)
        clean.truncate(labelLimit);
    m_db.run(QStringLiteral("UPDATE author_id SET label=?1 WHERE id=?2"), clean, id);
    m_ids.reset();
    ++m_commentsGeneration; // which entries are the user's may have moved
    changed();
}

void CommunityStore::setDefaultAuthorId(qint64 id)
{
    const QList<AuthorId> live = authorIds();
    // An unknown or deleted id is ignored: the UPDATE below would clear the flag of every live ID
    // for it.
    if (std::none_of(live.begin(), live.end(), [id](const AuthorId& a) { return a.id == id; }))
        return;
    // One statement sets the new flag and clears the others, so there is no moment with two
    // defaults or none.
    m_db.run(QStringLiteral("UPDATE author_id SET is_default = CASE WHEN id=?1 THEN 1 ELSE 0 END"), id);
    m_ids.reset();
    ++m_commentsGeneration; // which entries are the user's may have moved
    changed();
}

std::optional<AuthorId> CommunityStore::authorIdByFp(const QString& fp)
{
    if (fp.isEmpty())
        return std::nullopt;
    // Finds deleted IDs as well; bringInAuthorId depends on that to revive a row.
    for (const AuthorId& id : readIds())
        if (id.fingerprint == fp)
            return id;
    return std::nullopt;
}

QSet<QString> CommunityStore::myFingerprints()
{
    QSet<QString> out;
    for (const AuthorId& id : readIds())
        out.insert(id.fingerprint);
    return out;
}

int CommunityStore::notesSentUnder(const QString& fp)
{
    prepareIds();
    auto count = m_db.prepare(QStringLiteral("SELECT count(*) FROM own_note WHERE key_fp=?1"), fp);
    count.next();
    return static_cast<int>(count.integer(0));
}

QString CommunityStore::ownTagFor(const QString& fp, const QString& nid)
{
    if (nid.isEmpty())
        return {};
    // Empty when the fingerprint is not one of the user's, and also when its key is not at hand,
    // because the ID was deleted or the vault is locked.
    const auto id = authorIdByFp(fp);
    if (!id || id->privateHex.isEmpty())
        return {};
    return ownTag(id->privateHex, nid);
}

bool CommunityStore::vacuumDue()
{
    prepareIds();
    auto flag = m_db.prepare(QStringLiteral("SELECT value FROM community_flag WHERE name='vacuum_due'"));
    return flag.next() && flag.textOr(0, {}) == QLatin1String("1");
}

bool CommunityStore::vacuumIfDue()
{
    if (!vacuumDue())
        return false;
    try {
        // The flag goes after a VACUUM that worked. If it fails, for instance inside an open
        // transaction, the flag stays and the next call tries again.
        m_db.exec(QStringLiteral("VACUUM"));
        m_db.run(QStringLiteral("DELETE FROM community_flag WHERE name='vacuum_due'"));
    } catch (const QfError&) {
        return false;
    }
    // In WAL mode the rebuilt pages pass through the log, so it is cut once more.
    tryExec(m_db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    changed();
    return true;
}

void CommunityStore::prepareLater()
{
    prepareIds();
    vacuumIfDue();
}

// --- Own notes and entries ---

std::optional<CommunityStore::OwnRow> CommunityStore::ownRow(const QString& nid, const QString& pkey,
                                                             const QString& hash)
{
    // Looks by note id first, then by pool and entry hash, and takes the newest row when several
    // fit. A note id that finds nothing does not end the search: the hash is still tried.
    prepareIds();
    const auto readRow = [](SqlStatement& rows) -> std::optional<OwnRow> {
        if (!rows.next())
            return std::nullopt;
        // Both SELECTs below must list their columns in this order, as the row is read by
        // position.
        return OwnRow{rows.integer(0), rows.text(1), rows.text(2), rows.text(3), rows.text(4)};
    };
    if (!nid.isEmpty()) {
        auto rows = m_db.prepare(QStringLiteral("SELECT id, nid, hash, author, key_fp FROM own_note WHERE nid=?1 "
                                                "ORDER BY id DESC LIMIT 1"),
                                 nid);
        if (auto row = readRow(rows))
            return row;
    }
    if (!hash.isEmpty()) {
        auto rows = m_db.prepare(QStringLiteral("SELECT id, nid, hash, author, key_fp FROM own_note "
                                                "WHERE pkey=?1 AND hash=?2 ORDER BY id DESC LIMIT 1"),
                                 pkey, hash);
        return readRow(rows);
    }
    return std::nullopt;
}

bool CommunityStore::recordOwnNote(const QString& author, const QString& keyFp, const QString& nid, const QString& pkey,
                                   const QString& hash)
{
    // With neither a note id nor a hash no later call could find the row again.
    if (nid.isEmpty() && hash.isEmpty())
        return false;
    const auto row = ownRow(nid, pkey, hash);
    if (!row) {
        m_db.run(QStringLiteral("INSERT INTO own_note(nid, pkey, hash, author, key_fp, ts) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
                 nid, pkey, hash, author, keyFp, now());
    } else {
        // An empty argument keeps what the row has, so a row can be completed in steps: a note
        // recorded with its note id gets its hash when rememberOwnEntries meets the entry in a
        // pool. The pool key of an existing row is left alone.
        const QString n = nid.isEmpty() ? row->nid : nid;
        const QString h = hash.isEmpty() ? row->hash : hash;
        const QString a = author.isEmpty() ? row->author : author;
        const QString k = keyFp.isEmpty() ? row->keyFp : keyFp;
        // Nothing new: the sets in memory stay valid and false tells the caller that nothing was
        // written.
        if (n == row->nid && h == row->hash && a == row->author && k == row->keyFp)
            return false;
        m_db.run(QStringLiteral("UPDATE own_note SET nid=?1, hash=?2, author=?3, key_fp=?4 WHERE id=?5"), n, h, a, k,
                 row->id);
    }
    // The change callback is not called here; true lets the caller decide, and rememberOwnEntries
    // announces once after its whole loop.
    m_ownNids.reset();
    m_ownEntries.reset();
    ++m_commentsGeneration;
    return true;
}

void CommunityStore::readOwn()
{
    // Both sets come from one pass over own_note and are dropped together by recordOwnNote.
    // Entries are joined as pool key, "|" and hash, the form sentEntry asks with.
    if (m_ownNids && m_ownEntries)
        return;
    prepareIds();
    QSet<QString> nids;
    QSet<QString> entries;
    auto rows = m_db.prepare(QStringLiteral("SELECT nid, pkey, hash FROM own_note"));
    while (rows.next()) {
        const QString nid = rows.textOr(0, {});
        const QString hash = rows.textOr(2, {});
        if (!nid.isEmpty())
            nids.insert(nid);
        if (!hash.isEmpty())
            entries.insert(rows.textOr(1, {}) + QLatin1Char('|') + hash);
    }
    m_ownNids = nids;
    m_ownEntries = entries;
}

bool CommunityStore::sentNid(const QString& nid)
{
    readOwn();
    return m_ownNids->contains(nid);
}

bool CommunityStore::sentEntry(const QString& pkey, const QString& hash)
{
    readOwn();
    return m_ownEntries->contains(pkey + QLatin1Char('|') + hash);
}

QString CommunityStore::signerOf(const QString& hash, const QString& nid, const QString& pkey)
{
    // Mind the order: the parameters here are hash, note id, pool key, while ownRow takes note id,
    // pool key, hash. All are strings, so the compiler does not notice a swap.
    const auto row = ownRow(nid, pkey, hash);
    return row ? row->keyFp : QString();
}

QString CommunityStore::nidOf(const QString& hash, const QString& pkey)
{
    if (hash.isEmpty())
        return {};
    // Searches by pool and hash alone, since the note id is what is wanted.
    const auto row = ownRow({}, pkey, hash);
    return row ? row->nid : QString();
}

bool CommunityStore::seenBefore(const QString& hash, qint64 time)
{
    auto row = m_db.prepare(QStringLiteral("SELECT first_seen FROM own_entry WHERE hash=?1"), hash);
    // Strictly earlier: a hash first seen at exactly that time gives false, and so does an unknown
    // one.
    return row.next() && row.integer(0) < time;
}

void CommunityStore::rememberOwnEntries()
{
    // Goes through the stored pools, picks out the user's entries, notes when each was first seen
    // and completes own_note from them. Without any ID, live or deleted, it ends here and
    // announces nothing.
    const QSet<QString> mine = myFingerprints();
    if (mine.isEmpty())
        return;
    QList<std::pair<QString, QString>> bodies;
    {
        // The LIKE filter spares parsing pools that carry neither marker. The bodies are collected
        // before the loop so that this read has ended when the writes begin.
        auto rows = m_db.prepare(QStringLiteral("SELECT pkey, body FROM comment_pool "
                                                "WHERE body LIKE '%data-kfp=%' OR body LIKE '%data-nid=%'"));
        while (rows.next())
            bodies.append({rows.text(0), rows.text(1)});
    }
    for (const auto& [pkey, body] : bodies) {
        for (const Comment& entry : parseBody(body)) {
            if (entry.hash.isEmpty())
                continue;
            // A key fingerprint in the entry settles the matter alone, even if the note id is
            // known here. The note id is asked just for entries without a fingerprint.
            const bool own =
                entry.keyFp.isEmpty() ? (!entry.nid.isEmpty() && sentNid(entry.nid)) : mine.contains(entry.keyFp);
            if (!own)
                continue;
            // IGNORE keeps the first time seen when the same entry is met again on a later run,
            // which seenBefore relies on.
            m_db.run(QStringLiteral("INSERT OR IGNORE INTO own_entry(hash, first_seen) VALUES (?1, ?2)"), entry.hash,
                     now());
            recordOwnNote(entry.author, entry.keyFp, entry.nid, pkey, entry.hash);
        }
    }
    commentsWritten();
}

// --- Comment cache ---

std::optional<QList<Comment>> CommunityStore::parsedPool(const QString& lang, const QString& pkey)
{
    // The result has three forms: comments, an empty list for a pool stored without any, and
    // nothing for a pool that is not stored. comments() depends on the difference between the last
    // two.
    const QString key = parsedKey(lang, pkey);
    if (const auto it = m_parsedPools.constFind(key); it != m_parsedPools.constEnd())
        return *it;
    std::optional<QList<Comment>> parsed;
    {
        auto row = m_db.prepare(QStringLiteral("SELECT body FROM comment_pool WHERE lang=?1 AND pkey=?2"), lang, pkey);
        if (row.next())
            parsed = parseBody(row.textOr(0, {}));
    }
    // Bounded: a long browse through many places keeps only the latest pools.
    if (m_parsedPools.size() >= parsedPoolsKept)
        m_parsedPools.clear();
    // "Not stored" is remembered as well and saves the query next time; the writers drop it
    // through commentsWritten or poolsWritten.
    m_parsedPools.insert(key, parsed);
    return parsed;
}

QList<Comment> CommunityStore::comments(const QString& lang, const QString& pkey)
{
    // English stands in when the pool is not stored in the language at all. A pool that is stored
    // but holds no comments stays empty.
    std::optional<QList<Comment>> found = parsedPool(lang, pkey);
    if (!found && lang != QLatin1String("en"))
        found = parsedPool(QStringLiteral("en"), pkey);
    return found.value_or(QList<Comment>());
}

QHash<QString, QList<Comment>> CommunityStore::commentsUnder(const QString& lang, const QString& prefix)
{
    QHash<QString, QList<Comment>> found;
    if (prefix.isEmpty())
        return found;
    // Keys from the prefix up to the prefix with its last character raised: a range the key index serves.
    QString end = prefix;
    // For "Bible/gen/3/" the end is "Bible/gen/30", because "0" follows "/" in the code table.
    // "Bible/gen/3/1#x" lies inside, "Bible/gen/31/1#x" outside. Without the closing "/" the range
    // would run up to "Bible/gen/4" and take in chapter 31.
    end.back() = QChar(char16_t(end.back().unicode() + 1));
    const QString english = QStringLiteral("en");
    QHash<QString, QString> own;
    QHash<QString, QString> fallback;
    {
        auto rows = m_db.prepare(QStringLiteral("SELECT lang, pkey, body FROM comment_pool "
                                                "WHERE pkey >= ?1 AND pkey < ?2 AND (lang = ?3 OR lang = ?4)"),
                                 prefix, end, lang, english);
        while (rows.next())
            (rows.text(0) == lang ? own : fallback).insert(rows.text(1), rows.textOr(2, {}));
    }
    // An English pool fills in where the language has no row for the key, the same rule as in
    // comments(). A stored pool without comments therefore blocks the English one and is then left
    // out of the result.
    if (lang != english)
        for (auto it = fallback.cbegin(); it != fallback.cend(); ++it)
            if (!own.contains(it.key()))
                own.insert(it.key(), it.value());
    for (auto it = own.cbegin(); it != own.cend(); ++it) {
        QList<Comment> comments = parseBody(it.value());
        if (!comments.isEmpty())
            found.insert(it.key(), std::move(comments));
    }
    return found;
}

QList<PooledComment> CommunityStore::allComments(const QStringList& prefer)
{
    // The language order decides which copy of an entry is kept, so the list is reused just for an
    // equal prefer, order included.
    if (m_allComments && m_allComments->prefer == prefer)
        return m_allComments->comments;
    QList<CachedPool> rows;
    {
        // Keys alone are read here; a body is fetched by parsedPool when its pool is not yet
        // parsed.
        auto read = m_db.prepare(QStringLiteral("SELECT lang, pkey FROM comment_pool ORDER BY lang, pkey"));
        while (read.next())
            rows.append({read.textOr(0, {}), read.textOr(1, {}), 0});
    }
    // Pools parsed before are taken as they are; only new or written ones are parsed.
    QList<PooledComment> out = gatherPools(std::move(rows), prefer, [this](const CachedPool& row) {
        return parsedPool(row.lang, row.pkey).value_or(QList<Comment>());
    });
    m_allComments = AllComments{prefer, out};
    return out;
}

QStringList CommunityStore::preferredLanguages(const QString& primary, const QStringList& parallel)
{
    // Primary "de" with parallel {fr, de} gives de, fr, en: each code once, and English last
    // unless it was named before.
    QStringList prefer{primary};
    for (const QString& code : parallel)
        if (!prefer.contains(code))
            prefer << code;
    if (!prefer.contains(QStringLiteral("en")))
        prefer << QStringLiteral("en");
    return prefer;
}

ParsedComments CommunityStore::readParsed(SqlDatabase& db, const QStringList& prefer)
{
    // Uses the connection it is given and no member of the store, which lets parseOnWorker run it
    // on another thread.
    ParsedComments parsed;
    parsed.prefer = prefer;
    QList<CachedPool> rows;
    {
        // One statement: one snapshot of the cache, in the order allComments reads it.
        auto read = db.prepare(QStringLiteral("SELECT lang, pkey, body FROM comment_pool ORDER BY lang, pkey"));
        while (read.next()) {
            CachedPool row{read.textOr(0, {}), read.textOr(1, {}), 0};
            // Stored under the same key form as m_parsedPools, since adoptParsed moves these
            // entries over as they are.
            parsed.pools.insert(parsedKey(row.lang, row.pkey), parseBody(read.textOr(2, {})));
            rows.append(std::move(row));
        }
    }
    parsed.all = gatherPools(std::move(rows), prefer, [&parsed](const CachedPool& row) {
        return parsed.pools.value(parsedKey(row.lang, row.pkey));
    });
    return parsed;
}

bool CommunityStore::adoptParsed(ParsedComments parsed)
{
    // A different generation means that comments or own data changed after the worker started, so
    // its result may be out of date and is thrown away whole.
    if (parsed.generation != m_commentsGeneration)
        return false;
    for (auto it = parsed.pools.begin(); it != parsed.pools.end(); ++it) {
        // Stops at the limit instead of clearing, so pools that readers have parsed are not lost
        // to make room. Those already present are kept as well.
        if (m_parsedPools.size() >= parsedPoolsKept)
            break;
        if (!m_parsedPools.contains(it.key()))
            m_parsedPools.insert(it.key(), std::move(it.value()));
    }
    // A list built in the meantime stays, even one for another language order; the result still
    // counts as kept.
    if (!m_allComments)
        m_allComments = AllComments{std::move(parsed.prefer), std::move(parsed.all)};
    return true;
}

void CommunityStore::parseOnWorker(QObject* context, const QStringList& prefer, std::function<void(bool kept)> done)
{
    // An empty path stands for "do not start a worker": the list is already there for this order,
    // the database is not in WAL mode, or it has no file name. done(false) is then called before
    // this method returns, so callers must be ready for that.
    QString path;
    if (!m_allComments || m_allComments->prefer != prefer) {
        try {
            // A reader on a file in rollback-journal mode would make the writes here fail as busy.
            auto mode = m_db.prepare(QStringLiteral("PRAGMA journal_mode"));
            if (mode.next() && mode.textOr(0, {}).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
                path = m_db.fileName();
        } catch (const QfError&) {
            // Not known to be safe: the readers parse on the spot.
        }
    }
    if (path.isEmpty()) {
        if (done)
            done(false);
        return;
    }
    // The context owns the watcher; if it is destroyed first, the watcher goes with it and done is
    // not called.
    auto* watcher = new QFutureWatcher<std::optional<ParsedComments>>(context);
    // Connected before setFuture, so that a quick worker cannot finish unnoticed.
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [this, watcher, alive = std::weak_ptr<const int>(m_alive), done = std::move(done)] {
                         std::optional<ParsedComments> parsed = watcher->result();
                         watcher->deleteLater();
                         // The store may be gone by now. The weak pointer is tested before
                         // anything is done through this, and in that case done is not called
                         // either.
                         if (alive.expired())
                             return;
                         const bool kept = parsed && adoptParsed(std::move(*parsed));
                         if (done)
                             done(kept);
                     });
    // Path, language order and generation are copied into the task, which opens a read-only
    // connection of its own and shares nothing with the store. The generation is the one at the
    // start, so adoptParsed can see a write made during the parse.
    watcher->setFuture(
        QtConcurrent::run([path, prefer, generation = m_commentsGeneration]() -> std::optional<ParsedComments> {
            try {
                SqlDatabase db = SqlDatabase::openReadOnly(path);
                ParsedComments parsed = readParsed(db, prefer);
                parsed.generation = generation;
                return parsed;
            } catch (const std::exception&) {
                // Nothing to tell: the readers parse on the spot as they would without it.
                return std::nullopt;
            }
        }));
}

QList<StoredPool> CommunityStore::copiesOf(const QString& pkey)
{
    QList<StoredPool> out;
    auto rows = m_db.prepare(QStringLiteral("SELECT body, fetched FROM comment_pool WHERE pkey=?1"), pkey);
    while (rows.next())
        out.append({rows.textOr(0, {}), QDateTime::fromMSecsSinceEpoch(rows.integerOr(1, 0))});
    return out;
}

void CommunityStore::putPools(const QString& lang, const QList<std::pair<QString, QString>>& pools)
{
    for (const auto& [key, html] : pools) {
        // A key that does not parse is skipped, as the book column is taken from its page.
        const auto pool = Pool::parse(key);
        if (!pool)
            continue;
        m_db.run(QStringLiteral("INSERT OR REPLACE INTO comment_pool(lang, pkey, book, body, fetched) "
                                "VALUES (?1, ?2, ?3, ?4, ?5)"),
                 lang, key, bookOfPage(pool->page), html, now());
    }
    QSet<QString> keys;
    for (const auto& [key, html] : pools)
        keys.insert(key);
    poolsWritten(lang, [&keys](const QString& pkey) { return keys.contains(pkey); });
}

void CommunityStore::replaceBook(const BookComments& book)
{
    // One transaction, so the "at" text in comment_file and the pools it stands for change
    // together. The DELETE comes first and removes pools the new book no longer has.
    SqlTransaction::run(m_db, [&] {
        m_db.run(QStringLiteral("DELETE FROM comment_pool WHERE lang=?1 AND book=?2"), book.lang, book.book);
        for (const auto& [key, html] : book.pools)
            m_db.run(QStringLiteral("INSERT OR REPLACE INTO comment_pool(lang, pkey, book, body, fetched) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5)"),
                     book.lang, key, book.book, html, now());
        m_db.run(QStringLiteral("INSERT OR REPLACE INTO comment_file(lang, book, at, fetched) VALUES (?1, ?2, ?3, ?4)"),
                 book.lang, book.book, book.at, now());
    });
    // Chosen by book and not by the list of keys, because pools that have just vanished must be
    // forgotten too.
    poolsWritten(book.lang, [&book](const QString& pkey) { return poolOfBook(pkey, book.book); });
}

QString CommunityStore::fileAt(const QString& lang, const QString& book)
{
    auto row = m_db.prepare(QStringLiteral("SELECT at FROM comment_file WHERE lang=?1 AND book=?2"), lang, book);
    return row.next() ? row.textOr(0, {}) : QString();
}

QList<std::pair<QString, QString>> CommunityStore::pooledBooks()
{
    // Can name books that heldFiles does not: putPools stores pools without a comment_file row.
    QList<std::pair<QString, QString>> out;
    auto rows = m_db.prepare(QStringLiteral("SELECT DISTINCT lang, book FROM comment_pool ORDER BY lang, book"));
    while (rows.next())
        out.append({rows.textOr(0, {}), rows.textOr(1, {})});
    return out;
}

QList<std::pair<QString, QString>> CommunityStore::heldFiles()
{
    QList<std::pair<QString, QString>> out;
    auto rows = m_db.prepare(QStringLiteral("SELECT lang, book FROM comment_file ORDER BY lang, book"));
    while (rows.next())
        out.append({rows.textOr(0, {}), rows.textOr(1, {})});
    return out;
}

void CommunityStore::dropBookPools(const QString& lang, const QString& book)
{
    // The comment_file row stays, so fileAt still answers for the book.
    m_db.run(QStringLiteral("DELETE FROM comment_pool WHERE lang=?1 AND book=?2"), lang, book);
    poolsWritten(lang, [&book](const QString& pkey) { return poolOfBook(pkey, book); });
}

void CommunityStore::clearComments()
{
    // Empties the cache, the pending operations and the times of first sight, so seenBefore
    // answers false until rememberOwnEntries has run again. Signature IDs and own_note are kept.
    m_db.exec(QStringLiteral("DELETE FROM comment_pool"));
    m_db.exec(QStringLiteral("DELETE FROM comment_file"));
    m_db.exec(QStringLiteral("DELETE FROM comment_op"));
    m_db.exec(QStringLiteral("DELETE FROM own_entry"));
    commentsWritten();
}

// --- Pending operations ---

void CommunityStore::setOp(const QString& hash, const QString& pkey, const QString& op)
{
    // One pending operation per entry: a later one replaces the earlier and starts its lifetime
    // anew.
    m_db.run(QStringLiteral("INSERT OR REPLACE INTO comment_op(hash, pkey, op, ts) VALUES (?1, ?2, ?3, ?4)"), hash,
             pkey, op, now());
    commentsWritten();
}

QList<PendingOp> CommunityStore::ops()
{
    // Old operations are removed when the list is read, without a call of the change callback. One
    // set at time 0 is still listed at 129600000 and gone a millisecond later.
    m_db.run(QStringLiteral("DELETE FROM comment_op WHERE ts < ?1"), now() - opLifetimeMs);
    QList<PendingOp> out;
    auto rows = m_db.prepare(QStringLiteral("SELECT hash, pkey, op, ts FROM comment_op ORDER BY ts"));
    while (rows.next())
        out.append({rows.textOr(0, {}), rows.textOr(1, {}), rows.textOr(2, {}),
                    QDateTime::fromMSecsSinceEpoch(rows.integerOr(3, 0))});
    return out;
}

std::optional<PendingOp> CommunityStore::opFor(const QString& hash)
{
    // Goes through ops() so that an expired operation is removed first and cannot be returned.
    for (const PendingOp& op : ops())
        if (op.hash == hash)
            return op;
    return std::nullopt;
}

void CommunityStore::clearOp(const QString& hash)
{
    m_db.run(QStringLiteral("DELETE FROM comment_op WHERE hash=?1"), hash);
    commentsWritten();
}

} // namespace qf
