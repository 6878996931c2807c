#pragma once
// Everything of the community engine that lives on the device, in tables of the user database on
// the connection UserStore owns: the cache of comment pools and per-book comment files, pending
// edits and deletes, entries recognised as the user's own, the records of sent notes, the
// signature IDs and one flag table. Private keys are stored only sealed by the KeyVault; while
// the vault is locked, IDs read without a key and storing one fails. Every operation is
// synchronous SQL on the interface thread; SQL errors pass to the caller. Writes call the change
// hook, except recordOwnNote and the pruning in ops(). Parsed pools are kept until the next write
// to the cache, so that pages reading the same pools again parse nothing. parseOnWorker fills them
// ahead from a connection of its own; the store's own state is touched only on its thread.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "community/AuthorId.h"
#include "community/CommentFiles.h"
#include "community/PageParser.h"

namespace qf {

class KeyVault;
class SqlDatabase;

struct PendingOp
{
    QString hash;
    QString poolKey;
    QString op;   // "edit" or "delete"
    QDateTime at; // local

    bool operator==(const PendingOp&) const = default;
};

struct StoredPool
{
    QString body;
    QDateTime fetched; // local
};

struct PooledComment
{
    QString poolKey;
    QString lang;
    Comment comment;

    bool operator==(const PooledComment&) const = default;
};

// Every cached pool parsed and what allComments gives for one ranking, read in one go.
struct ParsedComments
{
    quint64 generation = 0; // commentsGeneration() when the read was asked for
    // Keyed by language and pool key as the store keeps them.
    QHash<QString, QList<Comment>> pools;
    QStringList prefer;
    QList<PooledComment> all;
};

class CommunityStore
{
public:
    // Milliseconds since the Unix epoch.
    using Clock = std::function<qint64()>;

    // Creates comment_file, comment_pool, comment_op and own_entry; the ID tables come on first
    // need. `clock` defaults to the system clock.
    CommunityStore(SqlDatabase& db, KeyVault& vault, std::function<void()> onChange, Clock clock = {});
    CommunityStore(const CommunityStore&) = delete;
    CommunityStore& operator=(const CommunityStore&) = delete;

    KeyVault& vault() { return m_vault; }

    // The message of every failed store or revival of a key.
    static QString notSavedMessage();

    // --- Signature IDs ---
    QList<AuthorId> authorIds(bool withDeleted = false);
    // The first live default ID, else the first live ID.
    std::optional<AuthorId> defaultId();
    AuthorId ensureAuthorId();
    // Throws QfError with notSavedMessage() when the key cannot be stored.
    AuthorId newAuthorId();
    // The ID of the key and whether it is new to this device (a deleted one comes back in its row).
    // A bad key throws its format error; a failed store throws notSavedMessage().
    std::pair<AuthorId, bool> bringInAuthorId(const QString& hex);
    // Wipes the key in place and keeps the row, so its fingerprint still counts as the user's.
    void deleteAuthorId(qint64 id);
    // Trimmed and cut to 40 UTF-16 units; blank changes nothing.
    void renameAuthorId(qint64 id, const QString& label);
    // Only for a live ID.
    void setDefaultAuthorId(qint64 id);
    // Deleted IDs included; nothing for an empty fingerprint.
    std::optional<AuthorId> authorIdByFp(const QString& fp);
    QSet<QString> myFingerprints();
    int notesSentUnder(const QString& fp);
    // The own tag of nid under the key of that fingerprint; "" without nid, ID or key.
    QString ownTagFor(const QString& fp, const QString& nid);
    bool vacuumDue();
    // VACUUM when a key was wiped since the last one; false when not due or it failed.
    bool vacuumIfDue();
    void prepareLater();

    // --- Own notes and entries ---
    bool recordOwnNote(const QString& author, const QString& keyFp, const QString& nid, const QString& pkey,
                       const QString& hash = {});
    bool sentNid(const QString& nid);
    bool sentEntry(const QString& pkey, const QString& hash);
    QString signerOf(const QString& hash, const QString& nid, const QString& pkey);
    QString nidOf(const QString& hash, const QString& pkey);
    bool seenBefore(const QString& hash, qint64 time);
    void rememberOwnEntries();

    // --- Comment cache ---
    // Moves on with every write to the cached pools, the pending operations or the own entries:
    // what a reader worked out from them holds while it stays the same.
    quint64 commentsGeneration() const { return m_commentsGeneration; }
    // The pool in that language, else (for another language than "en") its English copy.
    QList<Comment> comments(const QString& lang, const QString& pkey);
    // What comments() gives for every pool key that starts with `prefix`, read at once (one
    // chapter's verse pools for the reader); keys without comments are left out.
    QHash<QString, QList<Comment>> commentsUnder(const QString& lang, const QString& prefix);
    // Every cached entry once per pool key and hash, languages ranked by their place in prefer.
    QList<PooledComment> allComments(const QStringList& prefer = {});
    // The ranking of languages the comments page asks allComments for: the primary language, the
    // parallel ones, then English.
    static QStringList preferredLanguages(const QString& primary, const QStringList& parallel);
    // Reads and parses the whole cache on a worker with its own read-only connection to the same
    // file, then keeps the result here (adoptParsed) so that the next allComments(prefer) parses
    // nothing. Done (on this thread, unless the store is gone) says whether it was kept: not when
    // the cache was written meanwhile, the read failed (quietly: readers parse on the spot as
    // before), it was parsed already, or the file is not kept in write-ahead mode (a reader there
    // would make the writes here fail as busy) or in memory.
    void parseOnWorker(QObject* context, const QStringList& prefer, std::function<void(bool kept)> done = {});
    // Any thread: the whole cache of that connection parsed; SQL errors pass to the caller.
    static ParsedComments readParsed(SqlDatabase& db, const QStringList& prefer);
    // Keeps what parsed holds unless the cache moved on since it was asked for; true when kept.
    bool adoptParsed(ParsedComments parsed);
    QList<StoredPool> copiesOf(const QString& pkey);
    // Keys Pool::parse refuses are skipped.
    void putPools(const QString& lang, const QList<std::pair<QString, QString>>& pools);
    // All or nothing: on an error the previous copy of the book stays and the error passes on.
    void replaceBook(const BookComments& book);
    QString fileAt(const QString& lang, const QString& book);
    QList<std::pair<QString, QString>> pooledBooks();
    QList<std::pair<QString, QString>> heldFiles();
    void dropBookPools(const QString& lang, const QString& book);
    void clearComments();

    // --- Pending operations ---
    void setOp(const QString& hash, const QString& pkey, const QString& op);
    std::optional<PendingOp> opFor(const QString& hash);
    // Drops operations older than 36 hours first.
    QList<PendingOp> ops();
    void clearOp(const QString& hash);

private:
    struct OwnRow
    {
        qint64 id = 0;
        QString nid;
        QString hash;
        QString author;
        QString keyFp;
    };

    void prepareIds();
    void moveOldKey();
    void afterSecretRemoved();
    const QList<AuthorId>& readIds();
    void resealClearRows();
    QString nextLabel();
    AuthorId insertId(const DeviceKey& key);
    std::optional<OwnRow> ownRow(const QString& nid, const QString& pkey, const QString& hash);
    void readOwn();
    void changed();
    // After a write that changes what the comment readers give.
    void commentsWritten();
    // After a write of some pools of one language: only their parsed copies are forgotten.
    void poolsWritten(const QString& lang, const std::function<bool(const QString& pkey)>& written);
    std::optional<QList<Comment>> parsedPool(const QString& lang, const QString& pkey);
    qint64 now() const { return m_clock(); }

    SqlDatabase& m_db;
    KeyVault& m_vault;
    std::function<void()> m_onChange;
    Clock m_clock;
    bool m_idsReady = false;
    bool m_oldKeyTried = false;
    std::optional<QList<AuthorId>> m_ids;
    bool m_idsWithKeys = false; // m_ids was read with the vault open
    std::optional<QSet<QString>> m_ownNids;
    std::optional<QSet<QString>> m_ownEntries;
    quint64 m_commentsGeneration = 0;
    // Keyed by language and pool key; nullopt: no such pool is stored.
    QHash<QString, std::optional<QList<Comment>>> m_parsedPools;
    struct AllComments
    {
        QStringList prefer;
        QList<PooledComment> comments;
    };
    std::optional<AllComments> m_allComments;
    // Answers from workers arriving after the store is gone find it expired.
    std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
};

} // namespace qf
