/*
 * Brings a user database, new or old, to one layout. prepare() creates the missing tables and then
 * runs a chain of steps that do nothing when their work is already done; later steps rely on what
 * earlier ones made, so their order matters. checkShape() compares the result with a layout gained
 * by running the same prepare() on an empty in-memory database, so the expected columns are not
 * written down a second time. The star tag made along the way is where the old favourites are
 * moved.
 */
#include "data/user/UserSchema.h"

#include <optional>
#include <utility>
#include <vector>

#include <QStringList>

#include "data/user/SettingsTable.h"
#include "platform/Errors.h"
#include "platform/sql/SqlDatabase.h"

namespace qf {

namespace {

// Some tables stand here without their later columns: the sort of a tag, the colour, use and flow
// of a bookmark, and the added columns of outbox and history come from the steps that follow in
// prepare(). A new file thus takes the same path as an old one. %TAGGED% is not SQL;
// createTables() puts the entry table's statement in its place.
const char* const kCreateScript = R"sql(
CREATE TABLE IF NOT EXISTS history(
    id INTEGER PRIMARY KEY,
    ts INTEGER NOT NULL,
    kind TEXT NOT NULL,
    lang TEXT NOT NULL,
    book INT,
    kchapter INT,
    kverse INT,
    nchapter INT,
    nverse INT,
    extra TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS history_ts ON history(ts);
CREATE TABLE IF NOT EXISTS reading_trail(
    id INTEGER PRIMARY KEY,
    ts INTEGER NOT NULL,
    te INTEGER NOT NULL,
    secs INT NOT NULL DEFAULT 0,
    lang TEXT NOT NULL,
    book INT NOT NULL,
    nchapter INT NOT NULL,
    nverse INT NOT NULL,
    book_to INT NOT NULL,
    nchapter_to INT NOT NULL,
    nverse_to INT NOT NULL,
    kbook INT NOT NULL,
    kchapter INT NOT NULL,
    kverse INT NOT NULL,
    kbook_to INT NOT NULL,
    kchapter_to INT NOT NULL,
    kverse_to INT NOT NULL);
CREATE INDEX IF NOT EXISTS reading_trail_te ON reading_trail(te);
CREATE TABLE IF NOT EXISTS bookmark(
    id INTEGER PRIMARY KEY,
    ts INTEGER NOT NULL,
    code TEXT NOT NULL,
    label TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS tag(
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    color INT NOT NULL DEFAULT 0,
    builtin INT NOT NULL DEFAULT 0,
    created INTEGER NOT NULL);
%TAGGED%;
CREATE TABLE IF NOT EXISTS outbox(
    id INTEGER PRIMARY KEY,
    ts INTEGER NOT NULL,
    book INT NOT NULL,
    kchapter INT NOT NULL,
    kverse INT NOT NULL,
    lang TEXT NOT NULL,
    text TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'draft');
CREATE TABLE IF NOT EXISTS setting(
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS favorite(
    kind TEXT NOT NULL,
    key TEXT NOT NULL,
    lang TEXT NOT NULL,
    label TEXT NOT NULL DEFAULT '',
    ts INTEGER NOT NULL,
    PRIMARY KEY(kind, key));
CREATE TABLE IF NOT EXISTS dataset(
    name TEXT PRIMARY KEY,
    built_at TEXT,
    source_commit TEXT,
    bytes INT);
)sql";

// The definition goes straight into ALTER TABLE ADD COLUMN. SQLite refuses to add a NOT NULL
// column without a default other than NULL, so a new NOT NULL column here needs one.
struct ColumnDef
{
    const char* name;
    const char* definition;
};

// Added to outbox over the years, in the order they were added.
const ColumnDef kOutboxColumns[] = {
    {"level", "TEXT NOT NULL DEFAULT 'verse'"}, {"anchor", "TEXT NOT NULL DEFAULT 'Discussion_/_Insights'"},
    {"author", "TEXT NOT NULL DEFAULT ''"},     {"sent_ts", "INTEGER"},
    {"server", "TEXT NOT NULL DEFAULT ''"},     {"entry_hash", "TEXT NOT NULL DEFAULT ''"},
    {"key_fp", "TEXT NOT NULL DEFAULT ''"},     {"site", "TEXT NOT NULL DEFAULT ''"},
    {"nid", "TEXT NOT NULL DEFAULT ''"},        {"own_tag", "TEXT NOT NULL DEFAULT ''"},
};

// These may be NULL, and rows written before the columns existed read as NULL in them.
const ColumnDef kHistoryColumns[] = {
    {"left_book", "INT"},     {"left_kchapter", "INT"}, {"left_kverse", "INT"},
    {"left_nchapter", "INT"}, {"left_nverse", "INT"},   {"scope", "TEXT"},
};

// Adds each missing column in order; true when any was added.
bool addMissingColumns(SqlDatabase& db, const QString& table, const ColumnDef* begin, const ColumnDef* end)
{
    // The columns are read once, before any change. With nchapter present and scope absent, for
    // example, only the statement for scope is built.
    const QStringList present = db.columns(table);
    QStringList statements;
    for (const ColumnDef* column = begin; column != end; ++column) {
        const QString name = QString::fromLatin1(column->name);
        if (!present.contains(name))
            statements << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                              .arg(table, name, QString::fromLatin1(column->definition));
    }
    if (statements.isEmpty())
        return false;
    for (const QString& statement : statements)
        db.exec(statement);
    return true;
}

// The columns of each table that prepare() leaves in an empty database: the present layout.
const std::vector<std::pair<QString, QStringList>>& presentLayout()
{
    // Built on the first call and kept for the life of the process. prepare() must not come to
    // call presentLayout() or checkShape(), since this initialiser runs it and would enter itself
    // again.
    static const std::vector<std::pair<QString, QStringList>> layout = [] {
        SqlDatabase db = SqlDatabase::openMemory();
        // The clock can stand at 0 because just the table and column names are taken from this
        // database.
        UserSchema(db, [] { return qint64(0); }).prepare();
        std::vector<std::pair<QString, QStringList>> tables;
        // SQLite's own tables, whose names begin with sqlite_, are no part of the layout.
        SqlStatement names = db.prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
        while (names.next()) {
            const QString name = names.textOr(0);
            tables.emplace_back(name, db.columns(name));
        }
        return tables;
    }();
    return layout;
}

} // namespace

void UserSchema::checkWhole(SqlDatabase& db)
{
    // The argument 1 ends the check at the first problem. A sound file answers with the single row
    // "ok"; no row at all leaves the answer empty and is refused too.
    SqlStatement check = db.prepare(QStringLiteral("PRAGMA quick_check(1)"));
    const QString answer = check.next() ? check.textOr(0) : QString();
    if (answer != QStringLiteral("ok"))
        throw QfError(ErrorKind::Format, QStringLiteral("the user database is damaged: ") + answer);
}

void UserSchema::checkShape()
{
    // Columns are compared by name; their types and defaults are not looked at.
    for (const auto& [table, wanted] : presentLayout()) {
        const QStringList present = m_db.columns(table);
        for (const QString& column : wanted) {
            if (!present.contains(column))
                throw QfError(ErrorKind::Format,
                              QStringLiteral("the user database's table %1 has no column %2").arg(table, column));
        }
    }
}

const QString UserSchema::kStarName = QStringLiteral("\u2605");

UserSchema::UserSchema(SqlDatabase& db, std::function<qint64()> now) : m_db(db), m_now(std::move(now)) {}

QString UserSchema::taggedTableSql(const QString& name)
{
    // INSERT OR IGNORE leans on the UNIQUE rule to pass over an entry that is already there.
    // Favourites have 0 in all six place columns, so kind and key tell them apart within a tag.
    // The language is not in the rule: the same kind and key in two languages is one entry.
    return QStringLiteral("CREATE TABLE %1(\n"
                          "    id INTEGER PRIMARY KEY,\n"
                          "    tag_id INT NOT NULL,\n"
                          "    kind TEXT NOT NULL DEFAULT 'verse',\n"
                          "    key TEXT NOT NULL DEFAULT '',\n"
                          "    lang TEXT NOT NULL DEFAULT '',\n"
                          "    label TEXT NOT NULL DEFAULT '',\n"
                          "    book INT NOT NULL,\n"
                          "    kchapter INT NOT NULL,\n"
                          "    kverse INT NOT NULL,\n"
                          "    book_to INT NOT NULL,\n"
                          "    kchapter_to INT NOT NULL,\n"
                          "    kverse_to INT NOT NULL,\n"
                          "    note TEXT NOT NULL DEFAULT '',\n"
                          "    ts INTEGER NOT NULL,\n"
                          "    position INT,\n"
                          "    UNIQUE(tag_id, kind, key, book, kchapter, kverse, book_to, kchapter_to, kverse_to))")
        .arg(name);
}

void UserSchema::prepare()
{
    // The star must exist before the favourites move into it, and tagged must have its kind and
    // key columns by then. The index comes after the rebuild of tagged, because dropping the old
    // table drops its indexes with it.
    createTables();
    ensureStar();
    addTagSort();
    migrateTaggedToEntries();
    migrateFavoritesIntoStar();
    m_db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS tagged_addr ON tagged(book, kchapter, kverse)"));
    addOutboxColumns();
    addHistoryColumns();
    addBookmarkColours();
}

qint64 UserSchema::starId(SqlDatabase& db)
{
    SqlStatement row = db.prepare(QStringLiteral("SELECT id FROM tag WHERE builtin=1 ORDER BY id LIMIT 1"));
    if (!row.next())
        throw QfError(ErrorKind::NotFound, QStringLiteral("no element: the user database has no star tag"));
    return row.integer(0);
}

void UserSchema::createTables()
{
    QString script = QString::fromUtf8(kCreateScript);
    QString tagged = taggedTableSql(QStringLiteral("tagged"));
    // Done on this statement alone, before it goes into the script, whose other statements already
    // say IF NOT EXISTS and would get the words twice.
    tagged.replace(QStringLiteral("CREATE TABLE"), QStringLiteral("CREATE TABLE IF NOT EXISTS"));
    script.replace(QStringLiteral("%TAGGED%"), tagged);
    m_db.exec(script);
}

void UserSchema::ensureStar()
{
    // Tag names are unique, so on later starts the insert is ignored and the star keeps its id,
    // colour and time of making.
    m_db.run(QStringLiteral("INSERT OR IGNORE INTO tag(name, color, builtin, created) VALUES (?, ?, 1, ?)"), kStarName,
             kStarColor, m_now());
    // A file from before the star may hold a reader's own tag named "★": it becomes the star, since
    // without a built-in tag the favourites could never be moved and every start would fail.
    if (!m_db.prepare(QStringLiteral("SELECT 1 FROM tag WHERE builtin=1")).next())
        m_db.run(QStringLiteral("UPDATE tag SET builtin=1 WHERE name=?"), kStarName);
}

void UserSchema::addTagSort()
{
    if (!m_db.columns(QStringLiteral("tag")).contains(QStringLiteral("sort")))
        m_db.exec(QStringLiteral("ALTER TABLE tag ADD COLUMN sort TEXT NOT NULL DEFAULT 'added'"));
}

void UserSchema::migrateTaggedToEntries()
{
    // The id column tells the two layouts apart: the older table of single verses has none.
    if (m_db.columns(QStringLiteral("tagged")).contains(QStringLiteral("id")))
        return;
    // ALTER TABLE cannot give an existing table a new primary key or UNIQUE rule, so the rows are
    // copied into a new table that then takes the old name.
    m_db.exec(taggedTableSql(QStringLiteral("tagged_v2")));
    // An old row is one verse, so its place is written as both ends of the span. Ids are handed
    // out in order of time, which matters because the "added" sort of a tag is a sort by id.
    m_db.exec(QStringLiteral(
        "INSERT INTO tagged_v2(tag_id, kind, key, book, kchapter, kverse, book_to, kchapter_to, kverse_to, note, ts) "
        "SELECT tag_id, 'verse', '', book, kchapter, kverse, book, kchapter, kverse, note, ts FROM tagged "
        "ORDER BY ts, rowid"));
    m_db.exec(QStringLiteral("DROP TABLE tagged"));
    m_db.exec(QStringLiteral("ALTER TABLE tagged_v2 RENAME TO tagged"));
}

void UserSchema::migrateFavoritesIntoStar()
{
    {
        // The marker is needed because the favorite rows are kept after the move. Without it, a
        // favourite taken off the star later would come back at the next start.
        SqlStatement marker =
            m_db.prepare(QStringLiteral("SELECT value FROM setting WHERE key=?"), settingKey(Setting::FavoritesInStar));
        if (marker.next() && marker.textOr(0) == QStringLiteral("1"))
            return;
    }
    const qint64 star = starId(m_db);
    {
        SqlStatement rows =
            m_db.prepare(QStringLiteral("SELECT kind, key, lang, label, ts FROM favorite ORDER BY ts, rowid"));
        // A favourite has no verse, hence the six zeros; its note and position are left to the
        // column defaults. OR IGNORE passes over a broken NOT NULL rule as well as a duplicate, so
        // one bad row does not stop the move.
        SqlStatement insert = m_db.prepare(QStringLiteral(
            "INSERT OR IGNORE INTO tagged(tag_id, kind, key, lang, label, book, kchapter, kverse, book_to, "
            "kchapter_to, kverse_to, ts) VALUES (?1, ?2, ?3, ?4, ?5, 0, 0, 0, 0, 0, 0, ?6)"));
        while (rows.next()) {
            // The values go across as stored; a row that breaks the entry rules is ignored.
            insert.reset();
            insert.bind(1, star);
            insert.bind(2, rows.maybeText(0));
            insert.bind(3, rows.maybeText(1));
            insert.bind(4, rows.maybeText(2));
            insert.bind(5, rows.maybeText(3));
            insert.bind(6, rows.maybeInteger(4));
            insert.runToEnd();
        }
    }
    // Written after the rows, so the marker stands for a finished move.
    m_db.run(QStringLiteral("INSERT OR REPLACE INTO setting(key, value) VALUES (?, '1')"),
             settingKey(Setting::FavoritesInStar));
}

void UserSchema::addOutboxColumns()
{
    // Whether anything was added does not matter here, since the column defaults fill the old
    // rows.
    addMissingColumns(m_db, QStringLiteral("outbox"), std::begin(kOutboxColumns), std::end(kOutboxColumns));
}

void UserSchema::addHistoryColumns()
{
    addMissingColumns(m_db, QStringLiteral("history"), std::begin(kHistoryColumns), std::end(kHistoryColumns));
}

void UserSchema::addBookmarkColours()
{
    // One column stands for all three: color, used and flow are added together below.
    if (m_db.columns(QStringLiteral("bookmark")).contains(QStringLiteral("color")))
        return;
    {
        m_db.exec(QStringLiteral("ALTER TABLE bookmark ADD COLUMN color INT NOT NULL DEFAULT -1"));
        m_db.exec(QStringLiteral("ALTER TABLE bookmark ADD COLUMN used INTEGER NOT NULL DEFAULT 0"));
        m_db.exec(QStringLiteral("ALTER TABLE bookmark ADD COLUMN flow INT NOT NULL DEFAULT 1"));
        // Prepared after the columns are added, since the update names two of them. Going from
        // oldest to newest makes the colours follow the order of making, with the id settling
        // equal times.
        SqlStatement rows = m_db.prepare(QStringLiteral("SELECT id, ts FROM bookmark ORDER BY ts, id"));
        SqlStatement update = m_db.prepare(QStringLiteral("UPDATE bookmark SET color=?1, used=?2 WHERE id=?3"));
        struct Row
        {
            qint64 id;
            std::optional<qint64> ts;
        };
        // The rows are read to the end before the first update, so the query does not walk a table
        // that is changing under it.
        std::vector<Row> walk;
        while (rows.next())
            walk.push_back(Row{rows.integerOr(0, 0), rows.maybeInteger(1)});
        qint64 slot = 0;
        for (const Row& row : walk) {
            update.reset();
            // Slots go round from 0 to 7: the first eight bookmarks get 0 to 7, and the ninth,
            // with slot 8, gets 0 again.
            update.bind(1, slot % 8);
            // The time of making serves as the last use, and 0 stands in when there is none.
            update.bind(2, row.ts.value_or(0));
            update.bind(3, row.id);
            update.runToEnd();
            ++slot;
        }
    }
}

} // namespace qf
