/*
 * Keeps the reader's settings, tags, tag entries and favourites in one SQLite database, and hands
 * visit counts on to m_heat. The constructor checks the file and brings it up to date, so that the
 * queries can count on the present columns. A write goes to the database first and then calls
 * saved(), which runs the owner's callback; batches such as setTaggedSpans() sit in a transaction
 * and report once, after it. Verses, ranges and favourites share the table tagged, favourites
 * being entries of the star tag. Entry reads pass through readEntry(), which leaves out rows of
 * the wrong shape.
 */
#include "data/user/UserStore.h"

#include <algorithm>
#include <utility>

#include <QDateTime>

#include "data/user/UserSchema.h"
#include "platform/Errors.h"
#include "platform/sql/SqlTransaction.h"

namespace qf {

namespace {

// The order is a contract: readEntry() reads these fifteen columns by position, and
// restoreEntries() binds its values in the same order. A column added or moved here must change in
// both.
const QString kEntryColumns = QStringLiteral(
    "id, tag_id, kind, key, lang, label, book, kchapter, kverse, book_to, kchapter_to, kverse_to, note, ts, position");

const QString kVerse = QStringLiteral("verse");
const QString kCustom = QStringLiteral("custom");

// One row of kEntryColumns, from column `at` on, as an entry; nothing for a row of the wrong shape.
std::optional<TaggedVerse> readEntry(const SqlStatement& row, int at = 0)
{
    // The required columns are tested before any is read, so that one malformed row is left out
    // instead of failing the whole list. These are the ids, the six place numbers and the time.
    const int integers[] = {0, 1, 6, 7, 8, 9, 10, 11, 13};
    for (int column : integers)
        if (!row.maybeInteger(at + column))
            return std::nullopt;
    const int texts[] = {2, 3, 4, 5, 12};
    for (int column : texts)
        if (!row.maybeText(at + column))
            return std::nullopt;
    // The position may be NULL, which means not yet ordered, but a value that is not an integer
    // spoils the row.
    if (!row.isNull(at + 14) && !row.maybeInteger(at + 14))
        return std::nullopt;
    TaggedVerse entry;
    entry.id = row.integer(at);
    entry.tagId = row.integer(at + 1);
    entry.kind = row.text(at + 2);
    entry.key = row.text(at + 3);
    entry.lang = row.text(at + 4);
    entry.label = row.text(at + 5);
    entry.from = Ref{int(row.integer(at + 6)), int(row.integer(at + 7)), int(row.integer(at + 8))};
    entry.to = Ref{int(row.integer(at + 9)), int(row.integer(at + 10)), int(row.integer(at + 11))};
    entry.note = row.text(at + 12);
    // The column holds milliseconds since the epoch; the result is in local time.
    entry.time = QDateTime::fromMSecsSinceEpoch(row.integer(at + 13));
    if (!row.isNull(at + 14))
        entry.position = row.integer(at + 14);
    return entry;
}

QList<TaggedVerse> readEntries(SqlStatement rows)
{
    QList<TaggedVerse> entries;
    while (rows.next())
        if (auto entry = readEntry(rows))
            entries.append(std::move(*entry));
    return entries;
}

QMap<QString, QString> readTextPairs(SqlStatement rows)
{
    // The map sorts by key, so the order of the rows does not reach the caller. A pair without a
    // readable key or value is left out.
    QMap<QString, QString> values;
    while (rows.next()) {
        const auto key = rows.maybeText(0);
        const auto value = rows.maybeText(1);
        if (key && value)
            values.insert(*key, *value);
    }
    return values;
}

qint64 systemClock()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The noted verses: starts of verse entries with a note, and live verse notes of the outbox.
const QString kNotedVerses = QStringLiteral(
    "SELECT DISTINCT book, kchapter, kverse FROM tagged WHERE kind='verse' AND note != '' "
    "UNION SELECT DISTINCT book, kchapter, kverse FROM outbox WHERE level='verse' AND status != 'removed'");

} // namespace

// An empty clock is replaced by the system's. m_heat reports its changes through the same saved()
// as the store's own writes, by a callback that holds this object.
UserStore::UserStore(SqlDatabase db, std::function<void()> onChange, Clock clock)
    : m_db(std::move(db)), m_onChange(std::move(onChange)), m_clock(clock ? std::move(clock) : Clock(systemClock)),
      m_heat(m_db, [this] { saved(); })
{
    if (!m_db.isOpen())
        throw QfError(ErrorKind::Argument, QStringLiteral("the user database is not open"));
    // Checked before anything is written, then one transaction for the whole start: a file that
    // cannot be brought up to date stays untouched.
    UserSchema::checkWhole(m_db);
    // An exception from any of these steps reaches the caller of the constructor, and no store
    // comes into being. The shape is checked before m_heat sets itself up, so that works on tables
    // known to have their columns.
    SqlTransaction::run(m_db, [&] {
        UserSchema schema(m_db, [this] { return now(); });
        schema.prepare();
        schema.checkShape();
        m_heat.setUp();
    });
    // Reported once the transaction is over, as the start may have written to the file.
    saved();
}

UserStore::~UserStore()
{
    // checkpoint() catches SqlError itself; an exception that left a destructor would end the
    // program.
    checkpoint(true);
}

void UserStore::saved()
{
    if (m_onChange)
        m_onChange();
}

qint64 UserStore::now() const
{
    return m_clock();
}

const QString& UserStore::entryColumns()
{
    return kEntryColumns;
}

std::optional<TaggedVerse> UserStore::entryOf(const SqlStatement& row, int at)
{
    return readEntry(row, at);
}

void UserStore::checkpoint(bool atQuit)
{
    if (!m_db.isOpen())
        return;
    try {
        // TRUNCATE waits for other users of the database as far as the busy handling allows and
        // cuts the log file to zero length, which suits the end of a run. PASSIVE copies what it
        // can without waiting.
        m_db.exec(atQuit ? QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")
                         : QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    } catch (const SqlError&) {
        // A busy or refused checkpoint leaves the log for the next one.
    }
}

qint64 UserStore::starId()
{
    return UserSchema::starId(m_db);
}

// --- Settings ---

std::optional<QString> UserStore::setting(const QString& key)
{
    SqlStatement row = m_db.prepare(QStringLiteral("SELECT value FROM setting WHERE key=?"), key);
    if (!row.next())
        return std::nullopt;
    return row.text(0);
}

std::function<std::optional<QString>(const QString&)> UserStore::settingReader()
{
    // The function holds a pointer to this store and must not be called after the store is gone.
    return [this](const QString& key) { return setting(key); };
}

void UserStore::setSetting(const QString& key, const QString& value)
{
    // The value is stored before either callback runs, so a listener that reads the setting back
    // finds the new value. The general callback comes first, then onSetting with the key and
    // value.
    m_db.run(QStringLiteral("INSERT OR REPLACE INTO setting(key, value) VALUES (?,?)"), key, value);
    saved();
    if (onSetting)
        onSetting(key, value);
}

void UserStore::clearSetting(const QString& key)
{
    m_db.run(QStringLiteral("DELETE FROM setting WHERE key=?"), key);
    // onSetting is not called here, so its listener does not hear of a removal.
    saved();
}

QMap<QString, QString> UserStore::settingsOf(const QStringList& keys)
{
    if (keys.isEmpty())
        return {};
    // One mark is made for each key: three keys give IN (?,?,?), bound as 1 to 3. A key without a
    // row is absent from the result rather than empty.
    QStringList marks;
    for (qsizetype i = 0; i < keys.size(); ++i)
        marks << QStringLiteral("?");
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT key, value FROM setting WHERE key IN (") +
                                     marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    for (qsizetype i = 0; i < keys.size(); ++i)
        rows.bind(int(i + 1), keys[i]);
    return readTextPairs(std::move(rows));
}

QMap<QString, QString> UserStore::settingPair()
{
    return readTextPairs(m_db.prepare(QStringLiteral("SELECT key, value FROM setting WHERE key IN (?,?)"),
                                      settingKey(Setting::LastLoc), settingKey(Setting::Anchor)));
}

QMap<QString, QString> UserStore::allSettings()
{
    // The cast turns a value of another storage type, such as a blob, into text for
    // readTextPairs().
    return readTextPairs(m_db.prepare(QStringLiteral("SELECT key, CAST(value AS TEXT) FROM setting ORDER BY key")));
}

bool UserStore::keeping()
{
    // Any value other than "off" counts as keeping.
    return setting(Setting::HistoryOn) != QStringLiteral("off");
}

// --- Tags ---

QList<UserTag> UserStore::tags()
{
    // The star comes first, then the names without regard to ASCII case, with the id settling
    // ties. The count takes in verses, ranges and favourites alike.
    SqlStatement rows = m_db.prepare(QStringLiteral(
        "SELECT t.id, t.name, t.color, t.builtin, (SELECT COUNT(*) FROM tagged WHERE tag_id=t.id), t.sort "
        "FROM tag t ORDER BY (t.builtin=1) DESC, t.name COLLATE NOCASE, t.id"));
    QList<UserTag> list;
    while (rows.next()) {
        const auto id = rows.maybeInteger(0);
        const auto name = rows.maybeText(1);
        const auto color = rows.maybeInteger(2);
        const auto sort = rows.maybeText(5);
        // A tag row with one of these values missing or of the wrong type is left out of the list;
        // a missing built-in flag just reads as false.
        if (!id || !name || !color || !sort)
            continue;
        list.append(UserTag{*id, *name, *color, rows.maybeInteger(3) == 1, int(rows.integerOr(4, 0)), *sort});
    }
    return list;
}

qint64 UserStore::createTag(const QString& name, qint64 color)
{
    // Asking for a name that exists, in whatever ASCII case, gives the id of that tag and leaves
    // its colour as it was: with "Grace" present, " grace " returns its id. The lookup is needed
    // because the table's UNIQUE rule does tell cases apart.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw ArgumentError(QStringLiteral("name"), QStringLiteral("a tag needs a name"), name);
    {
        SqlStatement row = m_db.prepare(
            QStringLiteral("SELECT id FROM tag WHERE name = ?1 COLLATE NOCASE ORDER BY id LIMIT 1"), trimmed);
        if (row.next())
            return row.integer(0);
    }
    m_db.run(QStringLiteral("INSERT INTO tag(name, color, builtin, created) VALUES (?, ?, 0, ?)"), trimmed, color,
             now());
    // Taken before saved(), whose callback could insert a row of its own.
    const qint64 id = m_db.lastInsertRowId();
    saved();
    return id;
}

bool UserStore::renameTag(qint64 tagId, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    // The tag itself is left out of the search, so that "grace" can become "Grace", while a name
    // held by another tag is refused.
    if (m_db.prepare(QStringLiteral("SELECT 1 FROM tag WHERE name = ?1 COLLATE NOCASE AND id != ?2"), trimmed, tagId)
            .next())
        return false;
    // IS NOT 1 also lets a NULL flag count as not built in. The result says that the name was
    // free, not that a row changed: a built-in tag keeps its name.
    m_db.run(QStringLiteral("UPDATE tag SET name=? WHERE id=? AND builtin IS NOT 1"), trimmed, tagId);
    saved();
    return true;
}

void UserStore::deleteTag(qint64 tagId)
{
    SqlTransaction::run(m_db, [&] {
        // The entries go first because this test needs the tag's row: with the tag already
        // deleted, EXISTS would be false and the entries would stay behind. The test also protects
        // the star's entries.
        m_db.run(QStringLiteral("DELETE FROM tagged WHERE tag_id=?1 AND EXISTS (SELECT 1 FROM tag WHERE id=?1 AND "
                                "builtin IS NOT 1)"),
                 tagId);
        m_db.run(QStringLiteral("DELETE FROM tag WHERE id=? AND builtin IS NOT 1"), tagId);
    });
    saved();
}

QString UserStore::tagSort(qint64 tagId)
{
    SqlStatement row = m_db.prepare(QStringLiteral("SELECT sort FROM tag WHERE id=?"), tagId);
    // An unknown tag reads as "added", the same as the column's default.
    if (!row.next())
        return QStringLiteral("added");
    return row.textOr(0, QStringLiteral("added"));
}

void UserStore::setTagSort(qint64 tagId, const QString& sort)
{
    // Refused here because taggedVerses() would quietly treat an unknown word as "added".
    if (sort != QStringLiteral("added") && sort != QStringLiteral("bcv") && sort != kCustom)
        throw ArgumentError(QStringLiteral("sort"), QStringLiteral("not a sort: ") + sort, sort);
    m_db.run(QStringLiteral("UPDATE tag SET sort=? WHERE id=?"), sort, tagId);
    saved();
}

bool UserStore::tagSortDescending(qint64 tagId)
{
    // The direction lives in the settings, one key for each tag, such as tag_sort_desc.12 for tag
    // 12. A missing key means ascending.
    return setting(QStringLiteral("tag_sort_desc.") + QString::number(tagId)) == QStringLiteral("1");
}

void UserStore::setTagSortDescending(qint64 tagId, bool descending)
{
    // Goes through setSetting(), so both callbacks run for it.
    setSetting(QStringLiteral("tag_sort_desc.") + QString::number(tagId),
               descending ? QStringLiteral("1") : QStringLiteral("0"));
}

// --- Entries ---

void UserStore::setOneSpan(qint64 tagId, Ref from, Ref to, bool on)
{
    // The ends may come in either order, as from a selection made backwards; they are stored with
    // the earlier one first, which covers() and the range queries rely on.
    if (to.compareTo(from) < 0)
        std::swap(from, to);
    // Adding a span that is already there is ignored, so its note, time and position stay.
    // Removing matches both ends exactly: taking off 1.1.3 leaves a range 1.1.1 to 1.1.5 alone,
    // which is the work of untagCovering(). Callers report the change themselves, so that a batch
    // does so once.
    if (on)
        m_db.run(QStringLiteral("INSERT OR IGNORE INTO tagged(tag_id, kind, key, book, kchapter, kverse, book_to, "
                                "kchapter_to, kverse_to, ts) VALUES (?, 'verse', '', ?, ?, ?, ?, ?, ?, ?)"),
                 tagId, from.book, from.chapter, from.verse, to.book, to.chapter, to.verse, now());
    else
        m_db.run(QStringLiteral("DELETE FROM tagged WHERE tag_id=? AND kind='verse' AND book=? AND kchapter=? AND "
                                "kverse=? AND book_to=? AND kchapter_to=? AND kverse_to=?"),
                 tagId, from.book, from.chapter, from.verse, to.book, to.chapter, to.verse);
}

void UserStore::setTaggedSpans(qint64 tagId, const QList<Span>& spans, bool on)
{
    if (spans.isEmpty())
        return;
    SqlTransaction::run(m_db, [&] {
        for (const Span& span : spans)
            setOneSpan(tagId, span.from, span.to, on);
    });
    saved();
}

void UserStore::setTagged(qint64 tagId, const Ref& verse, bool on)
{
    // A single verse is stored as a span whose two ends are equal.
    setOneSpan(tagId, verse, verse, on);
    saved();
}

QSet<qint64> UserStore::tagsOfSpan(const Ref& from, const Ref& to)
{
    // The ends are compared as given, not swapped as in setOneSpan(), so they must come in order.
    // A range that merely covers the span does not count.
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT DISTINCT tag_id FROM tagged WHERE kind='verse' AND book=? "
                                                    "AND kchapter=? AND kverse=? AND book_to=? AND kchapter_to=? AND "
                                                    "kverse_to=?"),
                                     from.book, from.chapter, from.verse, to.book, to.chapter, to.verse);
    QSet<qint64> ids;
    while (rows.next())
        if (const auto id = rows.maybeInteger(0))
            ids.insert(*id);
    return ids;
}

QSet<qint64> UserStore::tagsOfSpans(const QList<Span>& spans)
{
    if (spans.isEmpty())
        return {};
    // What remains are the tags that hold every one of the spans: {1, 2} and {2, 3} leave {2}.
    // Once nothing is left, the other spans need no query.
    QSet<qint64> ids = tagsOfSpan(spans.first().from, spans.first().to);
    for (qsizetype i = 1; i < spans.size() && !ids.isEmpty(); ++i)
        ids.intersect(tagsOfSpan(spans[i].from, spans[i].to));
    return ids;
}

QList<TaggedVerse> UserStore::taggedVerses(qint64 tagId, const std::optional<QString>& sort)
{
    const QString order = sort ? *sort : tagSort(tagId);
    // The custom order has no descending form, so the stored direction is not asked for.
    const bool reverse = order != kCustom && tagSortDescending(tagId);
    // In "bcv" order verse entries come before favourites in both directions. Favourites share the
    // place 0.0.0 and so fall to their labels, which run upwards even when the verses run down. In
    // custom order, entries without a position come last, by id.
    QString by;
    if (order == QStringLiteral("bcv"))
        by = reverse ? QStringLiteral("(kind='verse') DESC, book DESC, kchapter DESC, kverse DESC, book_to DESC, "
                                      "kchapter_to DESC, kverse_to DESC, label COLLATE NOCASE, id DESC")
                     : QStringLiteral("(kind='verse') DESC, book, kchapter, kverse, book_to, kchapter_to, kverse_to, "
                                      "label COLLATE NOCASE, id");
    else if (order == kCustom)
        by = QStringLiteral("(position IS NULL), position, id");
    else
        by = reverse ? QStringLiteral("id DESC") : QStringLiteral("id");
    // The order text is one of the fixed ones above, whatever the caller passed as sort; an
    // unknown word gives the order by id.
    return readEntries(
        m_db.prepare(QStringLiteral("SELECT %1 FROM tagged WHERE tag_id=? ORDER BY %2").arg(kEntryColumns, by), tagId));
}

QList<TaggedVerse> UserStore::marksInChapter(int book, int chapter)
{
    // An entry touches the chapter when it starts no later and ends no earlier. A range from 1.2.5
    // to 1.4.3 is found for chapter 3 of book 1, though neither end lies in it.
    return readEntries(m_db.prepare(
        QStringLiteral("SELECT %1 FROM tagged WHERE kind='verse' AND (book < ?1 OR (book = ?1 AND kchapter <= ?2)) "
                       "AND (book_to > ?1 OR (book_to = ?1 AND kchapter_to >= ?2)) "
                       "ORDER BY book, kchapter, kverse, id")
            .arg(kEntryColumns),
        book, chapter));
}

QList<TaggedVerse> UserStore::marksCovering(const Ref& verse)
{
    QList<TaggedVerse> marks = marksInChapter(verse.book, verse.chapter);
    // The chapter query does not look at verse numbers, so entries that touch the chapter but miss
    // the verse are dropped here.
    marks.removeIf([&](const TaggedVerse& entry) { return !entry.covers(verse); });
    return marks;
}

QList<TaggedVerse> UserStore::untagCovering(qint64 tagId, const Ref& verse)
{
    // SQLite compares the triples from left to right, as book, chapter and verse order needs. The
    // entries are read into a list before the first delete, so no query is open on the rows being
    // removed.
    const QList<TaggedVerse> covering = readEntries(m_db.prepare(
        QStringLiteral("SELECT %1 FROM tagged WHERE tag_id=?1 AND kind='verse' AND (book, kchapter, kverse) <= "
                       "(?2, ?3, ?4) AND (book_to, kchapter_to, kverse_to) >= (?2, ?3, ?4) ORDER BY id")
            .arg(kEntryColumns),
        tagId, verse.book, verse.chapter, verse.verse));
    QList<TaggedVerse> removedRanges;
    for (const TaggedVerse& entry : covering) {
        if (!entry.covers(verse))
            continue;
        m_db.run(QStringLiteral("DELETE FROM tagged WHERE id=?"), entry.id);
        // Ranges are handed back because removing one also untags verses that were not asked for.
        // The caller can pass the list to restoreEntries(); single verses are removed without
        // being listed.
        if (entry.isRange())
            removedRanges.append(entry);
    }
    saved();
    return removedRanges;
}

void UserStore::restoreEntries(const QList<TaggedVerse>& entries)
{
    if (entries.isEmpty())
        return;
    SqlTransaction::run(m_db, [&] {
        for (const TaggedVerse& entry : entries) {
            // An entry takes its old id back while that is free, which also returns it to its
            // place in the "added" order. Otherwise the id is left empty and SQLite picks one. If
            // the same entry has been made again meanwhile, the insert is ignored.
            const bool free = !m_db.prepare(QStringLiteral("SELECT 1 FROM tagged WHERE id=?"), entry.id).next();
            const std::optional<qint64> id = free ? std::optional<qint64>(entry.id) : std::nullopt;
            m_db.run(
                QStringLiteral("INSERT OR IGNORE INTO tagged(%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(kEntryColumns),
                id, entry.tagId, entry.kind, entry.key, entry.lang, entry.label, entry.from.book, entry.from.chapter,
                entry.from.verse, entry.to.book, entry.to.chapter, entry.to.verse, entry.note,
                entry.time.toMSecsSinceEpoch(), entry.position);
        }
    });
    saved();
}

void UserStore::moveEntry(qint64 tagId, qint64 entryId, int position)
{
    QList<qint64> ids;
    // The moved entry is taken out first, so the wanted position counts among the others.
    for (const TaggedVerse& entry : taggedVerses(tagId, kCustom))
        if (entry.id != entryId)
            ids.append(entry.id);
    // Positions count from 1, list indexes from 0. With five other entries, position 1 gives index
    // 0, position 99 is held to 5, the end, and 0 or less goes to the front.
    const qsizetype index = std::clamp<qsizetype>(qsizetype(position) - 1, 0, ids.size());
    ids.insert(index, entryId);
    setCustomOrder(tagId, ids);
}

void UserStore::setCustomOrder(qint64 tagId, const QList<qint64>& entryIds)
{
    SqlTransaction::run(m_db, [&] {
        // Rows already at their place are left alone: a drop rewrites only the range it moved.
        SqlStatement update = m_db.prepare(
            QStringLiteral("UPDATE tagged SET position=?1 WHERE id=?2 AND tag_id=?3 AND position IS NOT ?1"));
        for (qsizetype i = 0; i < entryIds.size(); ++i) {
            update.reset();
            // The place in the list becomes the position: ids 7, 3, 9 get 1, 2, 3. IS NOT treats
            // NULL as different, so an entry without a position gets its first one here. Matching
            // on the tag keeps entries of other tags as they are, and entries missing from the
            // list keep their old position.
            update.bind(1, qint64(i + 1));
            update.bind(2, entryIds[i]);
            update.bind(3, tagId);
            update.runToEnd();
        }
    });
    saved();
}

void UserStore::setEntryNote(qint64 entryId, const QString& note)
{
    m_db.run(QStringLiteral("UPDATE tagged SET note=? WHERE id=?"), note, entryId);
    saved();
}

// --- The star and favourites ---

QSet<QString> UserStore::favoriteKeys()
{
    // Just the favourites of kind "strongs" are read, so the bare keys cannot be mixed up with
    // those of another kind.
    SqlStatement rows =
        m_db.prepare(QStringLiteral("SELECT key FROM tagged WHERE tag_id=? AND kind='strongs'"), starId());
    QSet<QString> keys;
    while (rows.next())
        if (const auto key = rows.maybeText(0))
            keys.insert(*key);
    return keys;
}

bool UserStore::isFavorite(const QString& kind, const QString& key)
{
    return m_db
        .prepare(QStringLiteral("SELECT 1 FROM tagged WHERE tag_id=? AND kind=? AND key=? LIMIT 1"), starId(), kind,
                 key)
        .next();
}

void UserStore::setFavorite(const QString& kind, const QString& key, const QString& lang, const QString& label, bool on)
{
    const qint64 star = starId();
    if (on) {
        // An existing favourite is left as it is: its first language, label and time stay even
        // when others are passed. Language plays no part in finding or removing one.
        if (!isFavorite(kind, key))
            m_db.run(QStringLiteral("INSERT OR IGNORE INTO tagged(tag_id, kind, key, lang, label, book, kchapter, "
                                    "kverse, book_to, kchapter_to, kverse_to, ts) VALUES (?,?,?,?,?,0,0,0,0,0,0,?)"),
                     star, kind, key, lang, label, now());
    } else {
        m_db.run(QStringLiteral("DELETE FROM tagged WHERE tag_id=? AND kind=? AND key=?"), star, kind, key);
    }
    saved();
}

// --- Visit counts ---

bool UserStore::heatOwed()
{
    // The methods of this group pass straight through and do not call saved() themselves; m_heat
    // was given it as a callback in the constructor.
    return m_heat.owed();
}

bool UserStore::heatFillStep()
{
    return m_heat.fillStep();
}

void UserStore::recountHeat()
{
    m_heat.remake(false, true);
}

void UserStore::recountHeatFrom(qint64 since)
{
    m_heat.recountFrom(since);
}

void UserStore::startHeatFresh()
{
    m_heat.startFresh();
}

QMap<int, int> UserStore::heatBooks()
{
    return m_heat.books();
}

QMap<int, int> UserStore::heatChapters(int book)
{
    return m_heat.chapters(book);
}

QMap<int, int> UserStore::heatVerses(int book, int chapter)
{
    return m_heat.verses(book, chapter);
}

// --- Reading affinity ---

QList<TaggedVerse> UserStore::ranges(const QString& condition, std::optional<qint64> value)
{
    // Entries with two equal ends are single verses and are left out. The condition becomes part
    // of the SQL, so it must be fixed text from the code, with anything variable passed as the
    // value and read as ?1.
    const QString sql = QStringLiteral("SELECT %1 FROM tagged WHERE kind='verse' AND NOT (book_to=book AND "
                                       "kchapter_to=kchapter AND kverse_to=kverse) AND %2 "
                                       "ORDER BY book, kchapter, kverse, id")
                            .arg(kEntryColumns, condition);
    if (value)
        return readEntries(m_db.prepare(sql, *value));
    return readEntries(m_db.prepare(sql));
}

QMap<int, QMap<qint64, int>> UserStore::affinityBooks()
{
    QMap<int, QMap<qint64, int>> map;
    // Counts single verses by book and tag, and noted verses under tag 0. The UNION inside
    // kNotedVerses drops repeats, so a verse with both an entry note and an outbox note counts
    // once.
    SqlStatement rows = m_db.prepare(
        QStringLiteral("SELECT book, tag_id AS kind, COUNT(*) AS n FROM tagged WHERE kind='verse' AND book_to=book "
                       "AND kchapter_to=kchapter AND kverse_to=kverse GROUP BY book, tag_id "
                       "UNION ALL SELECT book, 0, COUNT(*) FROM (") +
        kNotedVerses + QStringLiteral(") GROUP BY book"));
    while (rows.next()) {
        const auto book = rows.maybeInteger(0);
        const auto kind = rows.maybeInteger(1);
        const auto n = rows.maybeInteger(2);
        if (book && kind && n)
            map[int(*book)][*kind] = int(*n);
    }
    // The condition "1" is true for every row. A range counts once in each book it touches,
    // however many verses it covers there: one from book 1 to book 3 adds 1 to books 1, 2 and 3.
    // SQL grouping by the starting book would miss the later ones.
    for (const TaggedVerse& range : ranges(QStringLiteral("1"), std::nullopt))
        for (int book = range.from.book; book <= range.to.book; ++book)
            map[book][range.tagId] += 1;
    return map;
}

QList<VerseMark> UserStore::affinityOfBook(int book, const QList<Ref>& verses)
{
    QList<VerseMark> marks;
    // A verse and tag pair is marked once, though it may come up as a single verse, as the start
    // of a range and again inside one or more ranges.
    QSet<std::pair<qint64, qint64>> seen;
    const auto add = [&](const Ref& ref, qint64 tagId) {
        if (!seen.contains({ref.packed(), tagId})) {
            seen.insert({ref.packed(), tagId});
            marks.append(VerseMark{ref, tagId});
        }
    };
    // The book is tested inside each part of the noted verses, where the index on tagged serves it.
    SqlStatement rows = m_db.prepare(
        QStringLiteral("SELECT kchapter, kverse, tag_id AS kind FROM tagged WHERE kind='verse' AND book=?1 AND "
                       "book_to=book AND kchapter_to=kchapter AND kverse_to=kverse "
                       "UNION SELECT kchapter, kverse, 0 FROM (SELECT DISTINCT book, kchapter, kverse FROM tagged "
                       "WHERE kind='verse' AND note != '' AND book=?1 UNION SELECT DISTINCT book, kchapter, kverse "
                       "FROM outbox WHERE level='verse' AND status != 'removed' AND book=?1)"),
        book);
    while (rows.next()) {
        const auto chapter = rows.maybeInteger(0);
        const auto verse = rows.maybeInteger(1);
        const auto kind = rows.maybeInteger(2);
        if (chapter && verse && kind)
            add(Ref{book, int(*chapter), int(*verse)}, *kind);
    }
    // Takes in ranges that begin in an earlier book or end in a later one, as long as they touch
    // this one.
    for (const TaggedVerse& range : ranges(QStringLiteral("book<=?1 AND book_to>=?1"), qint64(book))) {
        // The start is marked even when the given list of verses does not hold it; the other
        // verses of a range are marked only if they are in that list.
        if (range.from.book == book)
            add(range.from, range.tagId);
        for (const Ref& verse : verses)
            if (range.covers(verse))
                add(verse, range.tagId);
    }
    // The marks of ranges were added after the single ones, so the whole list is sorted by verse
    // and then by tag. A note, with tag 0, comes before the tags of its verse.
    std::sort(marks.begin(), marks.end(), [](const VerseMark& a, const VerseMark& b) {
        if (const int order = a.ref.compareTo(b.ref))
            return order < 0;
        return a.tagId < b.tagId;
    });
    return marks;
}

} // namespace qf
