// The notes outbox of UserStore.
#include <utility>

#include <QStringList>

#include "data/user/UserStore.h"
#include "data/user/UserTransaction.h"

namespace qf {

namespace {

// noteOf reads these columns by position, 0 for id up to 17 for own_tag, so a change in the order
// or number here needs the same change in its indexes.
const QString kNoteColumns = QStringLiteral("id, ts, book, kchapter, kverse, lang, text, status, level, anchor, "
                                            "author, sent_ts, server, entry_hash, key_fp, site, nid, own_tag");

// One row of kNoteColumns as a note; nothing for a row of the wrong shape.
std::optional<OutboxNote> noteOf(const SqlStatement& row)
{
    // The numbers, id to kverse, must be integers. A row that fails is refused whole, before the
    // plain reads below touch it.
    for (int column : {0, 1, 2, 3, 4})
        if (!row.maybeInteger(column))
            return std::nullopt;
    for (int column : {5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17})
        if (!row.maybeText(column))
            return std::nullopt;
    // sent_ts is the one column that may be NULL, which gives a note without sentAt; any other
    // value that is not an integer refuses the row.
    if (!row.isNull(11) && !row.maybeInteger(11))
        return std::nullopt;
    OutboxNote note;
    note.id = row.integer(0);
    note.time = QDateTime::fromMSecsSinceEpoch(row.integer(1));
    note.kjv = Ref{int(row.integer(2)), int(row.integer(3)), int(row.integer(4))};
    note.lang = row.text(5);
    note.text = row.text(6);
    note.status = NoteStatus::fromText(row.text(7));
    note.level = row.text(8);
    note.anchor = row.text(9);
    note.author = row.text(10);
    if (const auto sent = row.maybeInteger(11))
        note.sentAt = QDateTime::fromMSecsSinceEpoch(*sent);
    note.server = row.text(12);
    note.entryHash = row.text(13);
    note.keyFp = row.text(14);
    note.site = row.text(15);
    note.nid = row.text(16);
    note.ownTag = row.text(17);
    return note;
}

// Rows that noteOf refuses are skipped, so the list can be shorter than the query's result.
QList<OutboxNote> notesOf(SqlStatement rows)
{
    QList<OutboxNote> notes;
    while (rows.next())
        if (auto note = noteOf(rows))
            notes.append(std::move(*note));
    return notes;
}

// The id settles the order of notes with the same millisecond. The leading space matters, as this
// is appended straight after a WHERE value or the table name.
const QString kNewestFirst = QStringLiteral(" ORDER BY ts DESC, id DESC");

} // namespace

// Status, author, sent time and the other columns not named in the INSERT start with the table's
// defaults.
qint64 UserStore::addNote(const Ref& kjv, const QString& lang, const QString& text, const QString& anchor,
                          const QString& level)
{
    m_db.run(QStringLiteral("INSERT INTO outbox(ts, book, kchapter, kverse, lang, text, level, anchor) "
                            "VALUES (?,?,?,?,?,?,?,?)"),
             now(), kjv.book, kjv.chapter, kjv.verse, lang, text, level, anchor);
    const qint64 id = m_db.lastInsertRowId();
    saved();
    return id;
}

// A row of the wrong shape gives nothing, just as an unknown id does.
std::optional<OutboxNote> UserStore::note(qint64 id)
{
    SqlStatement row = m_db.prepare(QStringLiteral("SELECT %1 FROM outbox WHERE id=?").arg(kNoteColumns), id);
    if (!row.next())
        return std::nullopt;
    return noteOf(row);
}

// Without a place this lists the notes of every level; with one, only those of level 'verse'
// there, so a chapter's notes need notesAt.
QList<OutboxNote> UserStore::notes(const std::optional<Ref>& kjv)
{
    if (!kjv)
        return notesOf(m_db.prepare(QStringLiteral("SELECT %1 FROM outbox").arg(kNoteColumns) + kNewestFirst));
    return notesOf(
        m_db.prepare(QStringLiteral("SELECT %1 FROM outbox WHERE level='verse' AND book=? AND kchapter=? AND kverse=?")
                             .arg(kNoteColumns) +
                         kNewestFirst,
                     kjv->book, kjv->chapter, kjv->verse));
}

QList<OutboxNote> UserStore::notesAt(const QString& level, int book, int chapter)
{
    return notesOf(
        m_db.prepare(QStringLiteral("SELECT %1 FROM outbox WHERE level=? AND book=? AND kchapter=?").arg(kNoteColumns) +
                         kNewestFirst,
                     level, book, chapter));
}

// Oldest first, unlike the other lists, with the id again settling equal times.
QList<OutboxNote> UserStore::notesWithStatus(const NoteStatus& status)
{
    return notesOf(m_db.prepare(
        QStringLiteral("SELECT %1 FROM outbox WHERE status=? ORDER BY ts, id").arg(kNoteColumns), status.text()));
}

// Writes only the fields present in change. An absent field keeps its stored value, so a sent time
// can be set here but not taken back to NULL. With text and sentAt given, the statement is UPDATE
// outbox SET text=?, sent_ts=? WHERE id=?, bound as 1 the text, 2 the time, 3 the id.
void UserStore::updateNote(qint64 id, const NoteChange& change)
{
    QStringList columns;
    QList<std::optional<QString>> texts; // every value but the sent time
    std::optional<qint64> sent;
    // Adds the column and its value together, so both lists stay in step and the binding loop can
    // go by position.
    const auto take = [&](const char* column, const std::optional<QString>& value) {
        if (value) {
            columns << QString::fromLatin1(column) + QStringLiteral("=?");
            texts << value;
        }
    };
    take("text", change.text);
    if (change.status)
        take("status", change.status->text());
    take("anchor", change.anchor);
    take("author", change.author);
    if (change.sentAt) {
        columns << QStringLiteral("sent_ts=?");
        texts << std::nullopt; // its place in the order; bound as a number below
        sent = change.sentAt->toMSecsSinceEpoch();
    }
    take("server", change.server);
    take("entry_hash", change.entryHash);
    take("key_fp", change.keyFp);
    take("nid", change.nid);
    take("site", change.site);
    // An empty SET list would be a syntax error; nothing is written and saved() is not called.
    if (columns.isEmpty())
        return;
    SqlStatement update = m_db.prepare(QStringLiteral("UPDATE outbox SET ") + columns.join(QStringLiteral(", ")) +
                                       QStringLiteral(" WHERE id=?"));
    int index = 1;
    for (const auto& value : texts) {
        // Only the sent time leaves an empty entry, since take skips absent values, so sent is set
        // whenever the other branch runs.
        if (value)
            update.bind(index, *value);
        else
            update.bind(index, *sent);
        ++index;
    }
    update.bind(index, id);
    update.runToEnd();
    saved();
}

void UserStore::deleteNote(qint64 id)
{
    m_db.run(QStringLiteral("DELETE FROM outbox WHERE id=?"), id);
    saved();
}

// Puts a note back with all its fields and returns the id it now has: note 7 stays 7 when that id
// is free, else it gets another, and the caller must go on with the returned one.
qint64 UserStore::restoreNote(const OutboxNote& note)
{
    qint64 restored = note.id;
    // The test for the id and the insert share one transaction. If either throws, saved() below is
    // not reached.
    UserTransaction::run(m_db, [&] {
        const bool taken = m_db.prepare(QStringLiteral("SELECT 1 FROM outbox WHERE id=?"), note.id).next();
        // With the id taken, NULL lets SQLite give a new one.
        m_db.run(QStringLiteral("INSERT INTO outbox(id, ts, book, kchapter, kverse, lang, text, status, level, "
                                "anchor, author, sent_ts, server, entry_hash, key_fp, site, nid, own_tag) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 taken ? std::nullopt : std::optional<qint64>(note.id), note.time.toMSecsSinceEpoch(), note.kjv.book,
                 note.kjv.chapter, note.kjv.verse, note.lang, note.text, note.status.text(), note.level, note.anchor,
                 note.author, note.sentAt ? std::optional<qint64>(note.sentAt->toMSecsSinceEpoch()) : std::nullopt,
                 note.server, note.entryHash, note.keyFp, note.site, note.nid, note.ownTag);
        restored = m_db.lastInsertRowId();
    });
    saved();
    return restored;
}

} // namespace qf
