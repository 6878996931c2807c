// Bookmarks of UserStore.
#include <utility>

#include <QStringList>

#include "data/user/UserStore.h"
#include "data/user/UserTransaction.h"

namespace qf {

namespace {

// Reads and writes the bookmark table and parses the text form of an anchor. Full rows pass
// through one reader that drops a row with an unreadable column, so lists may hold fewer items
// than the table. Adding and restoring run inside a UserTransaction because they read the table
// before they insert. Every change ends with saved(), after any transaction has returned. Anchor
// parsing stands apart and touches no database.
constexpr int kSlots = 8;

const QString kBookmarkColumns = QStringLiteral("id, ts, code, label, color, used, flow");

// Reads by position, so the indexes here must follow the order of kBookmarkColumns.
std::optional<BookmarkRow> bookmarkOf(const SqlStatement& row)
{
    const auto id = row.maybeInteger(0);
    const auto ts = row.maybeInteger(1);
    const auto code = row.maybeText(2);
    const auto label = row.maybeText(3);
    const auto color = row.maybeInteger(4);
    const auto used = row.maybeInteger(5);
    const auto flow = row.maybeInteger(6);
    if (!id || !ts || !code || !label || !color || !used || !flow)
        return std::nullopt;
    return BookmarkRow{*id, *ts, *code, *label, int(*color), *used, *flow != 0};
}

// A decimal integer with an optional sign and nothing else.
std::optional<int> decimal(const QString& text)
{
    // Skips one sign. An empty text or a lone "-" then has no digits left and is refused.
    qsizetype start = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (start >= text.size())
        return std::nullopt;
    // toInt alone would also accept surrounding spaces, so " 12" must be stopped here.
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // Digits alone do not prove the range: "3000000000" passes the loop but does not fit an int.
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

// An unknown id and an unreadable row give the same empty result.
std::optional<BookmarkRow> UserStore::bookmarkRow(qint64 id)
{
    SqlStatement row = m_db.prepare(QStringLiteral("SELECT %1 FROM bookmark WHERE id=?").arg(kBookmarkColumns), id);
    if (!row.next())
        return std::nullopt;
    return bookmarkOf(row);
}

// Last used first; equal use times fall back to the higher id, so the order is stable.
QList<BookmarkRow> UserStore::bookmarkRows()
{
    SqlStatement rows =
        m_db.prepare(QStringLiteral("SELECT %1 FROM bookmark ORDER BY used DESC, id DESC").arg(kBookmarkColumns));
    QList<BookmarkRow> list;
    while (rows.next())
        if (auto row = bookmarkOf(rows))
            list.append(std::move(*row));
    return list;
}

QList<BookmarkBrief> UserStore::bookmarks()
{
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT id, ts, code, label FROM bookmark ORDER BY ts DESC"));
    QList<BookmarkBrief> list;
    while (rows.next()) {
        const auto id = rows.maybeInteger(0);
        const auto ts = rows.maybeInteger(1);
        const auto code = rows.maybeText(2);
        const auto label = rows.maybeText(3);
        if (id && ts && code && label)
            list.append(BookmarkBrief{*id, *ts, *code, *label});
    }
    return list;
}

// Picks the least used color slot. With counts 2, 1, 1 and then 3 in the others, slot 1 wins; an
// empty table gives 0.
int UserStore::nextBookmarkColor()
{
    int counts[kSlots] = {};
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT color FROM bookmark"));
    while (rows.next()) {
        const auto color = rows.maybeInteger(0);
        // A stored color outside 0 to 7 would index past the array, so it is not counted.
        if (color && *color >= 0 && *color < kSlots)
            ++counts[*color];
    }
    int best = 0;
    // Strictly less, so a tie keeps the lowest slot.
    for (int slot = 1; slot < kSlots; ++slot)
        if (counts[slot] < counts[best])
            best = slot;
    return best;
}

qint64 UserStore::addBookmark(const QString& code, const QString& label, bool flow)
{
    qint64 id = 0;
    UserTransaction::run(m_db, [&] {
        // One clock reading serves both columns, so a new bookmark starts with used equal to ts.
        const qint64 at = now();
        // The color is chosen before the insert runs, so the new row is not among those counted.
        m_db.run(QStringLiteral("INSERT INTO bookmark(ts, code, label, color, used, flow) VALUES (?,?,?,?,?,?)"), at,
                 code, label, nextBookmarkColor(), at, flow ? 1 : 0);
        id = m_db.lastInsertRowId();
    });
    saved();
    return id;
}

void UserStore::setBookmarkCode(qint64 id, const QString& code, bool used)
{
    // Setting used also moves the bookmark to the front of bookmarkRows(); without it the place in
    // that list stays.
    if (used)
        m_db.run(QStringLiteral("UPDATE bookmark SET code=?, used=? WHERE id=?"), code, now(), id);
    else
        m_db.run(QStringLiteral("UPDATE bookmark SET code=? WHERE id=?"), code, id);
    saved();
}

void UserStore::touchBookmark(qint64 id)
{
    m_db.run(QStringLiteral("UPDATE bookmark SET used=? WHERE id=?"), now(), id);
    saved();
}

void UserStore::setBookmarkFlow(qint64 id, bool flow)
{
    m_db.run(QStringLiteral("UPDATE bookmark SET flow=? WHERE id=?"), flow ? 1 : 0, id);
    saved();
}

void UserStore::renameBookmark(qint64 id, const QString& label)
{
    m_db.run(QStringLiteral("UPDATE bookmark SET label=? WHERE id=?"), label, id);
    saved();
}

void UserStore::deleteBookmark(qint64 id)
{
    m_db.run(QStringLiteral("DELETE FROM bookmark WHERE id=?"), id);
    saved();
}

// Puts a bookmark back with its old values. The returned id may differ from the one passed in, so
// callers must go on with the result.
qint64 UserStore::restoreBookmark(qint64 id, qint64 ts, const QString& code, const QString& label, int color, bool flow,
                                  qint64 used)
{
    qint64 restored = id;
    UserTransaction::run(m_db, [&] {
        const bool taken = m_db.prepare(QStringLiteral("SELECT 1 FROM bookmark WHERE id=?"), id).next();
        // The old id may belong to another bookmark by now; that row stays untouched and SQLite
        // assigns a fresh id.
        if (taken) {
            m_db.run(QStringLiteral("INSERT INTO bookmark(ts, code, label, color, used, flow) VALUES (?,?,?,?,?,?)"),
                     ts, code, label, color, used, flow ? 1 : 0);
            restored = m_db.lastInsertRowId();
        } else {
            m_db.run(
                QStringLiteral("INSERT INTO bookmark(id, ts, code, label, color, used, flow) VALUES (?,?,?,?,?,?,?)"),
                id, ts, code, label, color, used, flow ? 1 : 0);
        }
    });
    saved();
    return restored;
}

// "43.3.16" gives book 43, chapter 3, verse 16; "43.3.16.auto" gives the same place with automatic
// set. Any other fourth part is refused.
std::optional<Anchor> UserStore::parseAnchor(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    const QStringList parts = value->split(QLatin1Char('.'));
    const bool automatic = parts.size() == 4 && parts[3] == QStringLiteral("auto");
    if (parts.size() != 3 && !automatic)
        return std::nullopt;
    const auto book = decimal(parts[0]);
    const auto chapter = decimal(parts[1]);
    const auto verse = decimal(parts[2]);
    // Chapter and verse may be 0, and only the book has an upper bound.
    if (!book || !chapter || !verse || *book < 1 || *book > 66 || *chapter < 0 || *verse < 0)
        return std::nullopt;
    return Anchor{Ref{*book, *chapter, *verse}, automatic};
}

} // namespace qf
