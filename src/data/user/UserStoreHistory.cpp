// History lines and the reading trail of UserStore.
#include <algorithm>
#include <utility>

#include "data/user/UserStore.h"
#include "data/user/UserTransaction.h"
#include "data/user/VisitCounts.h"
#include "platform/sql/SqlTransaction.h"

namespace qf {

namespace {

// Stores and reads two tables: history, with one row per event, and reading_trail, with one row
// per span read. The add methods for lines pass lineGate() first, then compare with the newest row
// in a transaction and either refresh it or insert another. "Newest" there means the highest id,
// while lists are ordered by time; the two can differ, since moveOther() gives a line of any age a
// new time. Readers turn rows into HistoryEntry values and skip malformed ones. Spans share the id
// space of entries through TrailId, and cut() trims both tables together.
constexpr int kPageSize = 120;
// How many neighbors historyNext() tries before it gives up on finding a readable one.
constexpr int kStepLook = 16;
constexpr int kSinceLimit = 200;

const QString kReadKind = historyKindText(HistoryKind::Read);
// Stored in the extra column of a read line to mark that a verse was reached, not just the page.
const QString kAtVerse = QStringLiteral("v");

// The order is tied to LineColumn; a column added here must be added at the same position there.
const QString kLineColumns = QStringLiteral("id, ts, kind, lang, book, kchapter, kverse, nchapter, nverse, extra, "
                                            "left_book, left_kchapter, left_kverse, left_nchapter, left_nverse, scope");
// Positions in kLineColumns.
enum LineColumn
{
    lineId,
    lineTs,
    lineKind,
    lineLang,
    lineBook,
    lineKChapter,
    lineKVerse,
    lineNChapter,
    lineNVerse,
    lineExtra,
    lineLeftBook, // then left_kchapter, left_kverse, left_nchapter, left_nverse
    // Skips the five left columns: lineLeftBook is 10, so scope is 15.
    lineScope = lineLeftBook + 5,
};
const QString kSpanColumns = QStringLiteral("id, ts, te, secs, lang, book, nchapter, nverse, book_to, nchapter_to, "
                                            "nverse_to, kbook, kchapter, kverse, kbook_to, kchapter_to, kverse_to");
// Positions in kSpanColumns; every column but the language is an integer.
enum SpanColumn
{
    spanId,
    spanTs,
    spanTe,
    spanSecs,
    spanLang,
    spanBook, // then nchapter, nverse
    spanBookTo = spanBook + 3,
    spanKBook = spanBookTo + 3,
    spanKBookTo = spanKBook + 3,
    // Three columns per place: the places start at 5, 8, 11 and 14, which makes 17 columns in all.
    spanColumnCount = spanKBookTo + 3,
};

Ref refOf(qint64 book, qint64 chapter, qint64 verse)
{
    return Ref{int(book), int(chapter), int(verse)};
}

// One row of kLineColumns as an entry; nothing for a row of the wrong shape.
std::optional<HistoryEntry> lineEntry(const SqlStatement& row)
{
    const auto id = row.maybeInteger(lineId);
    const auto ts = row.maybeInteger(lineTs);
    const auto kindText = row.maybeText(lineKind);
    const auto lang = row.maybeText(lineLang);
    if (!id || !ts || !kindText || !lang)
        return std::nullopt;
    const std::optional<HistoryKind> kind = historyKindOf(*kindText);
    // Trail entries are built by spanEntry() from their own table, so a line claiming that kind is
    // refused.
    if (!kind || *kind == HistoryKind::Trail)
        return std::nullopt;
    // A null extra is fine and reads as empty; an extra that is there but not text spoils the row.
    if (!row.isNull(lineExtra) && !row.maybeText(lineExtra))
        return std::nullopt;
    HistoryEntry entry;
    entry.id = *id;
    // Held in UTC: the lists show it in the zone the reader chose, and reading pages of lines
    // then asks the system's zone nothing.
    entry.time = QDateTime::fromMSecsSinceEpoch(*ts, Qt::UTC);
    entry.kind = *kind;
    entry.lang = *lang;
    entry.extra = row.textOr(lineExtra);
    entry.scope = row.textOr(lineScope);
    // A null book means a line without a place, as addOther() writes it. Once a book is set, all
    // four numbers must be readable too.
    if (!row.isNull(lineBook)) {
        const auto book = row.maybeInteger(lineBook);
        const auto kchapter = row.maybeInteger(lineKChapter);
        const auto kverse = row.maybeInteger(lineKVerse);
        const auto nchapter = row.maybeInteger(lineNChapter);
        const auto nverse = row.maybeInteger(lineNVerse);
        if (!book || !kchapter || !kverse || !nchapter || !nverse)
            return std::nullopt;
        entry.kjv = refOf(*book, *kchapter, *kverse);
        // Both numberings share the book column; only chapter and verse are stored twice.
        entry.native = refOf(*book, *nchapter, *nverse);
    }
    if (entry.kind == HistoryKind::Read) {
        // book, kchapter, kverse, nchapter, nverse of the place left
        std::optional<qint64> left[5];
        // A partly filled left place is ignored and the line is kept, unlike a broken place of its
        // own, which drops the line.
        bool whole = true;
        for (int i = 0; i < 5; ++i) {
            left[i] = row.maybeInteger(lineLeftBook + i);
            whole = whole && left[i];
        }
        if (whole) {
            entry.leftKjv = refOf(*left[0], *left[1], *left[2]);
            entry.leftNative = refOf(*left[0], *left[3], *left[4]);
        }
    }
    return entry;
}

// One row of kSpanColumns as an entry; nothing for a row of the wrong shape.
std::optional<HistoryEntry> spanEntry(const SqlStatement& row)
{
    qint64 values[spanColumnCount] = {};
    // The language is the one text column, so it is skipped here and read after the loop; its slot
    // in values stays 0 and is not used.
    for (int column = 0; column < spanColumnCount; ++column) {
        if (column == spanLang)
            continue;
        const auto value = row.maybeInteger(column);
        if (!value)
            return std::nullopt;
        values[column] = *value;
    }
    const auto lang = row.maybeText(spanLang);
    if (!lang)
        return std::nullopt;
    // Relies on book, chapter and verse standing side by side: refAt(spanBookTo) reads columns 8,
    // 9 and 10.
    const auto refAt = [&values](int first) { return refOf(values[first], values[first + 1], values[first + 2]); };
    HistoryEntry entry;
    // The row number is mapped to an entry id, which lets deleteHistory() tell a span from a line.
    entry.id = TrailId{values[spanId]}.entryId();
    // A span is dated by its end, the same column that trailPage() sorts and filters by.
    entry.time = QDateTime::fromMSecsSinceEpoch(values[spanTe], Qt::UTC);
    entry.kind = HistoryKind::Trail;
    entry.lang = *lang;
    entry.secs = values[spanSecs];
    entry.native = refAt(spanBook);
    entry.nativeTo = refAt(spanBookTo);
    entry.kjv = refAt(spanKBook);
    entry.kjvTo = refAt(spanKBookTo);
    return entry;
}

// Malformed rows are left out after the LIMIT has applied, so the list can be shorter than the
// limit even when more lines exist.
QList<HistoryEntry> readLines(SqlStatement rows)
{
    QList<HistoryEntry> entries;
    while (rows.next())
        if (auto entry = lineEntry(rows))
            entries.append(std::move(*entry));
    return entries;
}

void bindAll(SqlStatement& statement, const QList<qint64>& values)
{
    // SQLite numbers parameters from 1, the list from 0. The values must stand in the order of the
    // question marks.
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.bind(int(i + 1), values[i]);
}

qint64 countOf(SqlDatabase& db, const QString& sql, const QList<qint64>& values)
{
    SqlStatement row = db.prepare(sql);
    bindAll(row, values);
    return row.next() ? row.integerOr(0, 0) : 0;
}

} // namespace

// --- Writing lines ---

bool UserStore::lineGate()
{
    // The shared entry check for new lines. When it returns false the callers write nothing.
    if (!m_recording || !keeping())
        return false;
    // Runs before the caller opens its transaction and looks up the newest line, so that lookup
    // sees whatever the hook wrote.
    if (beforeLine)
        beforeLine();
    ++m_historyVersion;
    return true;
}

// Leaves the choice between refreshing and inserting to the caller, and returns the id of the new
// row.
qint64 UserStore::insertPlacedLine(HistoryKind kind, const QString& lang, const Ref& kjv, const Ref& native,
                                   const QString& extra)
{
    // Prepared on first use and kept in the member for later lines.
    if (!m_insertPlacedLine)
        m_insertPlacedLine = m_db.prepare(
            QStringLiteral("INSERT INTO history(ts, kind, lang, book, kchapter, kverse, nchapter, nverse, extra) "
                           "VALUES (?,?,?,?,?,?,?,?,?)"));
    SqlStatement& insert = *m_insertPlacedLine;
    // SQLite refuses to bind values to a statement that has been stepped and not reset, so this
    // must come before the binds.
    insert.reset();
    insert.bind(1, now());
    insert.bind(2, historyKindText(kind));
    insert.bind(3, lang);
    insert.bind(4, kjv.book);
    insert.bind(5, kjv.chapter);
    insert.bind(6, kjv.verse);
    insert.bind(7, native.chapter);
    insert.bind(8, native.verse);
    insert.bind(9, extra);
    insert.runToEnd();
    // Ends the statement's hold on the database while it waits for its next use.
    insert.reset();
    return m_db.lastInsertRowId();
}

// Reading the same place twice in a row keeps one line and renews its time; if a search line came
// between, a second read line is added. Returns the id of either line, or nothing when lineGate()
// refuses.
std::optional<qint64> UserStore::addRead(const QString& lang, const Ref& kjv, const Ref& native, bool atVerse,
                                         bool newPage)
{
    if (!lineGate())
        return std::nullopt;
    qint64 id = 0;
    bool inserted = false;
    UserTransaction::run(m_db, [&] {
        SqlStatement newest = m_db.prepare(QStringLiteral(
            "SELECT id, kind, lang, book, kchapter, kverse, extra FROM history ORDER BY id DESC LIMIT 1"));
        // Sameness is judged by language and King James place; the native place is not compared.
        if (newest.next() && newest.textOr(1) == kReadKind && newest.maybeText(2) == lang &&
            newest.maybeInteger(3) == kjv.book && newest.maybeInteger(4) == kjv.chapter &&
            newest.maybeInteger(5) == kjv.verse) {
            id = newest.integer(0);
            // The verse mark sticks: a line that once had it keeps it when the page is read again
            // without a verse.
            const QString extra = atVerse || newest.textOr(6) == kAtVerse ? kAtVerse : QString();
            // Assigning an empty statement finishes the SELECT before the same table is written;
            // id and extra had to be read first.
            newest = SqlStatement();
            // A new page begins without a left place, so the one from the earlier reading is
            // cleared.
            if (newPage)
                m_db.run(QStringLiteral("UPDATE history SET ts=?, extra=?, left_book=NULL, left_kchapter=NULL, "
                                        "left_kverse=NULL, left_nchapter=NULL, left_nverse=NULL WHERE id=?"),
                         now(), extra, id);
            else
                m_db.run(QStringLiteral("UPDATE history SET ts=?, extra=? WHERE id=?"), now(), extra, id);
            // Leaves only the lambda. saved() still runs, while inserted stays false and keeps
            // afterNewLine from being called.
            return;
        }
        newest = SqlStatement();
        id = insertPlacedLine(HistoryKind::Read, lang, kjv, native, atVerse ? kAtVerse : QString());
        inserted = true;
    });
    saved();
    if (inserted && afterNewLine)
        afterNewLine();
    return id;
}

// Adds a line without a place, or renews the time of the newest line when it says the same.
std::optional<qint64> UserStore::addOther(HistoryKind kind, const QString& lang, const QString& extra,
                                          const QString& scope)
{
    if (!lineGate())
        return std::nullopt;
    qint64 id = 0;
    bool inserted = false;
    UserTransaction::run(m_db, [&] {
        SqlStatement newest =
            m_db.prepare(QStringLiteral("SELECT id, kind, lang, extra, scope FROM history ORDER BY id DESC LIMIT 1"));
        // Language separates only searches. For other kinds the same extra and scope in another
        // language renew the old line, which keeps the language it was stored with.
        if (newest.next() && newest.maybeText(1) == historyKindText(kind) && newest.textOr(3) == extra &&
            newest.textOr(4) == scope && (kind != HistoryKind::Search || newest.maybeText(2) == lang)) {
            id = newest.integer(0);
            newest = SqlStatement();
            m_db.run(QStringLiteral("UPDATE history SET ts=? WHERE id=?"), now(), id);
            return;
        }
        newest = SqlStatement();
        if (!m_insertOtherLine)
            m_insertOtherLine =
                m_db.prepare(QStringLiteral("INSERT INTO history(ts, kind, lang, extra, scope) VALUES (?,?,?,?,?)"));
        SqlStatement& insert = *m_insertOtherLine;
        insert.reset();
        insert.bind(1, now());
        insert.bind(2, historyKindText(kind));
        insert.bind(3, lang);
        insert.bind(4, extra);
        // An empty scope is stored as NULL, and the comparison above reads NULL back as empty, so
        // such lines still match.
        insert.bind(5, scope.isEmpty() ? std::nullopt : std::optional<QString>(scope));
        insert.runToEnd();
        insert.reset();
        id = m_db.lastInsertRowId();
        inserted = true;
    });
    if (inserted && afterNewLine)
        afterNewLine();
    saved();
    return id;
}

void UserStore::addWord(const QString& lang, const Ref& native, const QString& extra)
{
    if (!lineGate())
        return;
    bool inserted = false;
    UserTransaction::run(m_db, [&] {
        SqlStatement newest = m_db.prepare(QStringLiteral(
            "SELECT id, kind, lang, book, nchapter, nverse, extra FROM history ORDER BY id DESC LIMIT 1"));
        // Compares the native place, where addRead() compares the King James one. A different word
        // at the same verse has another extra and gets its own line.
        if (newest.next() && newest.maybeText(1) == historyKindText(HistoryKind::Strongs) &&
            newest.maybeText(2) == lang && newest.maybeInteger(3) == native.book &&
            newest.maybeInteger(4) == native.chapter && newest.maybeInteger(5) == native.verse &&
            newest.maybeText(6) == extra) {
            const qint64 id = newest.integer(0);
            newest = SqlStatement();
            m_db.run(QStringLiteral("UPDATE history SET ts=? WHERE id=?"), now(), id);
            return;
        }
        newest = SqlStatement();
        // The edition's place stands in the King James columns too.
        insertPlacedLine(HistoryKind::Strongs, lang, native, native, extra);
        inserted = true;
    });
    saved();
    if (inserted && afterNewLine)
        afterNewLine();
}

// False means that no line of kind 'original' has this id. With recording off there is nothing to
// move, and that counts as success.
bool UserStore::moveOther(qint64 id, const QString& extra)
{
    if (!m_recording || !keeping())
        return true;
    // The kind in the condition keeps an id of another sort of line from having its extra
    // overwritten.
    if (m_db.run(QStringLiteral("UPDATE history SET ts=?, extra=? WHERE id=? AND kind='original'"), now(), extra, id) ==
        0)
        return false;
    ++m_historyVersion;
    saved();
    return true;
}

void UserStore::setHistoryLeft(qint64 id, const Ref& kjv, const Ref& native)
{
    // One statement: only a "read" line whose stored left place differs from `kjv` changes.
    const int changed = m_db.run(
        QStringLiteral("UPDATE history SET left_book=?1, left_kchapter=?2, left_kverse=?3, left_nchapter=?4, "
                       "left_nverse=?5 WHERE id=?6 AND kind='read' AND NOT (left_book IS ?1 AND left_kchapter IS ?2 "
                       "AND left_kverse IS ?3)"),
        kjv.book, kjv.chapter, kjv.verse, native.chapter, native.verse, id);
    if (changed > 0)
        saved();
}

std::optional<TrailId> UserStore::addTrail(const QString& lang, const Ref& nativeFrom, const Ref& nativeTo,
                                           const Ref& kjvFrom, const Ref& kjvTo, qint64 start, qint64 end, qint64 secs)
{
    // Unlike the lines, spans depend on keeping() alone; m_recording is not asked.
    if (!keeping())
        return std::nullopt;
    m_db.run(QStringLiteral("INSERT INTO reading_trail(ts, te, secs, lang, book, nchapter, nverse, book_to, "
                            "nchapter_to, nverse_to, kbook, kchapter, kverse, kbook_to, kchapter_to, kverse_to) "
                            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             start, end, secs, lang, nativeFrom.book, nativeFrom.chapter, nativeFrom.verse, nativeTo.book,
             nativeTo.chapter, nativeTo.verse, kjvFrom.book, kjvFrom.chapter, kjvFrom.verse, kjvTo.book, kjvTo.chapter,
             kjvTo.verse);
    // Must be read before another insert on this connection replaces it.
    const TrailId id{m_db.lastInsertRowId()};
    ++m_historyVersion;
    saved();
    return id;
}

// Stretches an existing span: start time and language stay as addTrail() stored them. False means
// the row no longer exists; true is also returned when nothing is kept.
bool UserStore::updateTrail(TrailId id, const Ref& nativeFrom, const Ref& nativeTo, const Ref& kjvFrom,
                            const Ref& kjvTo, qint64 end, qint64 secs)
{
    if (!keeping())
        return true;
    const int changed = m_db.run(
        QStringLiteral("UPDATE reading_trail SET te=?, secs=?, book=?, nchapter=?, nverse=?, book_to=?, "
                       "nchapter_to=?, nverse_to=?, kbook=?, kchapter=?, kverse=?, kbook_to=?, kchapter_to=?, "
                       "kverse_to=? WHERE id=?"),
        end, secs, nativeFrom.book, nativeFrom.chapter, nativeFrom.verse, nativeTo.book, nativeTo.chapter,
        nativeTo.verse, kjvFrom.book, kjvFrom.chapter, kjvFrom.verse, kjvTo.book, kjvTo.chapter, kjvTo.verse, id.row);
    if (changed == 0)
        return false;
    ++m_historyVersion;
    saved();
    return true;
}

// --- Reading ---

QList<HistoryEntry> UserStore::history(int count)
{
    return readLines(m_db.prepare(
        QStringLiteral("SELECT %1 FROM history ORDER BY ts DESC, id DESC LIMIT ? OFFSET ?").arg(kLineColumns), count,
        0));
}

QList<HistoryEntry> UserStore::historySince(const std::optional<QDateTime>& time)
{
    // No time means from the epoch on. The bound is inclusive, and beyond kSinceLimit the oldest
    // lines are the ones left out.
    const qint64 from = time ? time->toMSecsSinceEpoch() : 0;
    return readLines(m_db.prepare(
        QStringLiteral("SELECT %1 FROM history WHERE ts >= ? ORDER BY ts DESC, id DESC LIMIT ?").arg(kLineColumns),
        from, kSinceLimit));
}

std::optional<HistoryEntry> UserStore::historyEntry(qint64 id)
{
    SqlStatement row = m_db.prepare(QStringLiteral("SELECT %1 FROM history WHERE id=?").arg(kLineColumns), id);
    if (!row.next())
        return std::nullopt;
    return lineEntry(row);
}

// Finds the neighbor of a line in list order. Gives nothing if the line is gone, is the last on
// that side, or has only unreadable rows among those tried.
std::optional<HistoryEntry> UserStore::historyNext(qint64 id, bool older)
{
    std::optional<HistoryEntry> found;
    UserTransaction::run(m_db, [&] {
        std::optional<qint64> ts;
        {
            SqlStatement row = m_db.prepare(QStringLiteral("SELECT ts FROM history WHERE id=?"), id);
            if (row.next())
                ts = row.maybeInteger(0);
        }
        if (!ts)
            return;
        // Lines with equal times are told apart by id. From time 100, id 5, the older step takes
        // 100/4 before 99/9 and skips 100/6, which comes earlier in the list.
        const QString sql = older
                                ? QStringLiteral("SELECT %1 FROM history WHERE ts <= ?1 AND NOT (ts = ?1 AND id >= ?2) "
                                                 "ORDER BY ts DESC, id DESC LIMIT ?3")
                                : QStringLiteral("SELECT %1 FROM history WHERE ts >= ?1 AND NOT (ts = ?1 AND id <= ?2) "
                                                 "ORDER BY ts ASC, id ASC LIMIT ?3");
        SqlStatement rows = m_db.prepare(sql.arg(kLineColumns), *ts, id, kStepLook);
        // The assignment is the test: an unreadable row leaves found empty and the loop goes on to
        // the next.
        while (rows.next())
            if ((found = lineEntry(rows)))
                return;
    });
    return found;
}

HistoryPageOf UserStore::historyPage(std::optional<qint64> beforeId, std::optional<qint64> beforeTime,
                                     std::optional<qint64> fromMs, std::optional<qint64> toMs)
{
    return page(false, beforeId, beforeTime, fromMs, toMs);
}

HistoryPageOf UserStore::trailPage(std::optional<qint64> beforeId, std::optional<qint64> beforeTime,
                                   std::optional<qint64> fromMs, std::optional<qint64> toMs)
{
    return page(true, beforeId, beforeTime, fromMs, toMs);
}

// Builds one query for either table. Conditions and values grow in step, because binding is purely
// by position.
HistoryPageOf UserStore::page(bool trail, std::optional<qint64> beforeId, std::optional<qint64> beforeTime,
                              std::optional<qint64> fromMs, std::optional<qint64> toMs)
{
    const QString time = trail ? QStringLiteral("te") : QStringLiteral("ts");
    QStringList conditions;
    QList<qint64> values;
    // The cursor needs both halves; with just one given, it is ignored and the page starts at the
    // top.
    if (beforeId && beforeTime) {
        // Spans with equal ends come in rising id order, so the cursor skips the lower ids.
        conditions << (trail ? QStringLiteral("te <= ? AND NOT (te = ? AND id <= ?)")
                             : QStringLiteral("ts <= ? AND NOT (ts = ? AND id >= ?)"));
        // The time is bound twice, once for each mention, then the id. For spans the entry id is
        // first turned back into a row number.
        values << *beforeTime << *beforeTime
               << (trail ? TrailId::ofEntryId(*beforeId).value_or(TrailId{}).row : *beforeId);
    }
    // Both time bounds are inclusive and narrow the page in addition to the cursor.
    if (fromMs) {
        conditions << time + QStringLiteral(" >= ?");
        values << *fromMs;
    }
    if (toMs) {
        conditions << time + QStringLiteral(" <= ?");
        values << *toMs;
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(trail ? kSpanColumns : kLineColumns,
                           trail ? QStringLiteral("reading_trail") : QStringLiteral("history"));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The tie order must agree with the cursor condition. After a trail page ending at te 100, id
    // 4, the next page starts with te 100, id 5; the opposite order would repeat or lose spans.
    sql += trail ? QStringLiteral(" ORDER BY te DESC, id ASC") : QStringLiteral(" ORDER BY ts DESC, id DESC");
    sql += QStringLiteral(" LIMIT ?");
    values << kPageSize;

    SqlStatement rows = m_db.prepare(sql);
    bindAll(rows, values);
    HistoryPageOf result;
    int read = 0;
    // Position of the sort column: te is column 2 of a span, ts is column 1 of a line.
    const int timeColumn = trail ? 2 : 1;
    while (rows.next()) {
        ++read;
        // The cursor moves past every row read, whether or not it makes an entry.
        result.cursorTime = rows.maybeInteger(timeColumn);
        const auto id = rows.maybeInteger(0);
        if (id)
            result.cursorId = trail ? TrailId{*id}.entryId() : *id;
        else
            result.cursorId.reset();
        if (auto entry = trail ? spanEntry(rows) : lineEntry(rows))
            result.entries.append(std::move(*entry));
    }
    // Counts rows, not entries, so skipped rows do not end the list early. If exactly 120 rows
    // were left, atEnd stays false and the following page comes back empty with atEnd true.
    result.atEnd = read < kPageSize;
    return result;
}

int UserStore::historyCount()
{
    return int(countOf(m_db, QStringLiteral("SELECT COUNT(*) AS n FROM history"), {}));
}

int UserStore::trailCount()
{
    return int(countOf(m_db, QStringLiteral("SELECT COUNT(*) AS n FROM reading_trail"), {}));
}

qint64 UserStore::highestHistoryId()
{
    // MAX over an empty table is NULL, which COALESCE turns into 0.
    return countOf(m_db, QStringLiteral("SELECT COALESCE(MAX(id), 0) AS m FROM history"), {});
}

bool UserStore::historyEmpty()
{
    // EXISTS can stop at the first row, where counting would go through both tables.
    SqlStatement row = m_db.prepare(QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM history LIMIT 1) OR EXISTS (SELECT 1 FROM reading_trail LIMIT 1)"));
    return !(row.next() && row.integerOr(0, 0) != 0);
}

std::optional<QDateTime> UserStore::oldestHistoryTime()
{
    SqlStatement row =
        m_db.prepare(QStringLiteral("SELECT (SELECT MIN(ts) FROM history), (SELECT MIN(te) FROM reading_trail)"));
    if (!row.next())
        return std::nullopt;
    const auto lines = row.maybeInteger(0);
    const auto spans = row.maybeInteger(1);
    // MIN of an empty table is NULL, so either side may be missing; only when both are is there no
    // oldest time.
    if (!lines && !spans)
        return std::nullopt;
    const qint64 oldest = lines && spans ? std::min(*lines, *spans) : (lines ? *lines : *spans);
    return QDateTime::fromMSecsSinceEpoch(oldest);
}

// --- Removing ---

int UserStore::cutHistory(std::optional<qint64> before, std::optional<qint64> keepLines)
{
    return cut(before, keepLines, true);
}

int UserStore::countCut(std::optional<qint64> before, std::optional<qint64> keepLines)
{
    // Runs the same selection as cutHistory() without deleting, so a question to the user can name
    // the number.
    return cut(before, keepLines, false);
}

// Removes, or only counts, what is older than before or falls outside the newest keepLines lines.
// Either limit is enough for a line to go. Returns lines and spans together.
int UserStore::cut(std::optional<qint64> before, std::optional<qint64> keepLines, bool remove)
{
    int spans = 0;
    int lines = 0;
    // The trail and the lines go together, so a failure leaves both as they were.
    UserTransaction::run(m_db, [&] {
        QStringList parts;
        QList<qint64> values;
        if (before) {
            parts << QStringLiteral("ts < ?");
            values << *before;
        }
        // The offset lands on the first line past the kept ones. With ids 10 down to 1 and 3 to
        // keep, that is id 7, so "id <= 7" goes and 10, 9, 8 stay. With no more lines than that,
        // no condition is added.
        if (keepLines) {
            SqlStatement row =
                m_db.prepare(QStringLiteral("SELECT id FROM history ORDER BY id DESC LIMIT 1 OFFSET ?"), *keepLines);
            if (row.next()) {
                if (const auto id = row.maybeInteger(0)) {
                    parts << QStringLiteral("id <= ?");
                    values << *id;
                }
            }
        }
        if (parts.isEmpty())
            return;
        // Lines still to count must not go; they are still counted, so the question names them.
        if (remove && m_heat.owed())
            return;
        // The brackets hold the OR together when another condition is joined with AND below.
        const QString where = QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');

        // Spans have no line number to cut by, so the line limit is translated into a time for
        // them.
        std::optional<qint64> edge = before;
        if (keepLines) {
            // Takes the time of the last kept line: id 8 in the example of ids 10 to 1 with 3
            // kept. Keeping 0 lines would give offset -1, so it is raised to 0 and the newest
            // line's time is used.
            SqlStatement row = m_db.prepare(QStringLiteral("SELECT ts FROM history ORDER BY id DESC LIMIT 1 OFFSET ?"),
                                            std::max<qint64>(*keepLines - 1, 0));
            const std::optional<qint64> ts = row.next() ? row.maybeInteger(0) : std::nullopt;
            row = SqlStatement();
            // Applies only when lines are really over the limit. The later of the two times wins,
            // which matches the OR used for lines.
            if (ts && *keepLines < historyCount())
                edge = before ? std::max(*ts, *before) : *ts;
        }
        if (edge) {
            // Counted before the delete, so counting and cutting report the same way.
            spans = int(countOf(m_db, QStringLiteral("SELECT COUNT(*) AS n FROM reading_trail WHERE te < ?"), {*edge}));
            if (remove && spans > 0)
                m_db.run(QStringLiteral("DELETE FROM reading_trail WHERE te < ?"), *edge);
        }
        lines = int(countOf(m_db, QStringLiteral("SELECT COUNT(*) AS n FROM history WHERE ") + where, values));
        if (remove && lines > 0) {
            // Add the counts of the counted lines that go; the delete trigger takes exactly those away.
            for (const QString& statement :
                 VisitCounts::countStatements(where + QStringLiteral(" AND ") + VisitCounts::countedCondition())) {
                SqlStatement add = m_db.prepare(statement);
                // Each statement contains the same condition, so it takes the same values in the
                // same order as the delete. These must run first, while the lines are still there
                // to be counted.
                bindAll(add, values);
                add.runToEnd();
            }
            SqlStatement drop = m_db.prepare(QStringLiteral("DELETE FROM history WHERE ") + where);
            bindAll(drop, values);
            drop.runToEnd();
        }
    });
    // A cut that removed nothing leaves the version alone.
    if (remove && spans + lines > 0) {
        ++m_historyVersion;
        saved();
    }
    return spans + lines;
}

void UserStore::deleteHistory(qint64 id)
{
    // The id itself says which table it belongs to: one that converts to a TrailId is a span, any
    // other is a line.
    if (const std::optional<TrailId> span = TrailId::ofEntryId(id))
        m_db.run(QStringLiteral("DELETE FROM reading_trail WHERE id=?"), span->row);
    else
        m_db.run(QStringLiteral("DELETE FROM history WHERE id=?"), id);
    ++m_historyVersion;
    saved();
}

void UserStore::clearHistory()
{
    m_heat.remake(true, false);
    ++m_historyVersion;
}

} // namespace qf
