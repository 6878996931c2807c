/*
 * Writes a reader's stored data out as one JSON text. exportJson() holds a savepoint while it goes
 * through the tables and appends most arrays row by row as text; notes, tag sets and settings are
 * built as JSON first, because their content is changed or filtered on the way. Tags are referred
 * to by name, since ids have no meaning in another store. The rules from carriedSettings() decide
 * which settings may leave, and the import uses the same map, so both directions agree on what is
 * carried.
 */
#include "data/user/Backup.h"

#include <string>
#include <vector>

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "data/user/SettingsTable.h"
#include "data/user/TagSet.h"
#include "data/user/UserStore.h"

namespace qf {

// The import compares the "format" member with exactly this text, so a changed value makes it
// refuse backups written before.
const char* const Backup::kFormat = "quillfold-user-1";

namespace {

QRegularExpression anchored(const char* pattern)
{
    // Ties the pattern to both ends of the text. Without it [0-9a-f]{8} would also match inside a
    // longer run of digits.
    return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
}

bool matches(const QRegularExpression& expression, const QString& text)
{
    return expression.match(text).hasMatch();
}

// One column as JSON: integers as numbers, texts as strings, NULL as null.
Json cell(const SqlStatement& row, int column)
{
    // appendCell() picks the JSON type by the same tests in the same order; change both together,
    // or a column would look different depending on which of the two wrote it.
    if (row.isNull(column))
        return nullptr;
    if (const auto integer = row.maybeInteger(column))
        return *integer;
    if (const auto text = row.maybeText(column))
        return toStd(*text);
    if (const auto real = row.maybeReal(column))
        return *real;
    return toStd(QString::fromUtf8(row.blob(column)));
}

// Every row of the query as an object with the given member names, one per column.
Json rowsOf(SqlStatement rows, std::initializer_list<const char*> names)
{
    Json list = Json::array();
    while (rows.next()) {
        Json object = Json::object();
        // Names go to columns by position, so a SELECT list and its names have to change together.
        int column = 0;
        for (const char* name : names)
            object[name] = cell(rows, column++);
        list.push_back(std::move(object));
    }
    return list;
}

// Writes JSON text as dumpJson does (compact, UTF-8 unescaped), straight from the rows: the large
// arrays of a backup would cost several times as much built as a document first.
void appendString(std::string& out, const QByteArray& utf8)
{
    static const char* const kHex = "0123456789abcdef";
    out += '"';
    for (const char c : utf8) {
        // As a signed char, a byte of a multi-byte UTF-8 character would be negative and pass the
        // test for control characters below.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += kHex[u >> 4];
                out += kHex[u & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendCell(std::string& out, const SqlStatement& row, int column)
{
    // A real number goes through the JSON library for its number format. A blob is decoded and
    // encoded again so that bytes that are not valid UTF-8 become replacement characters and the
    // output stays valid text.
    if (row.isNull(column))
        out += "null";
    else if (const auto integer = row.maybeInteger(column))
        out += std::to_string(*integer);
    else if (const auto text = row.maybeText(column))
        appendString(out, text->toUtf8());
    else if (const auto real = row.maybeReal(column))
        out += dumpJson(Json(*real)).toStdString();
    else
        appendString(out, QString::fromUtf8(row.blob(column)).toUtf8());
}

// Appends every row of the query as an object with the given member names, one per column.
void appendRows(std::string& out, SqlStatement rows, std::initializer_list<const char*> names)
{
    // The quoted names are made once for all rows. They are not escaped, so they must be plain
    // literals without quotes or backslashes.
    std::vector<std::string> keys;
    for (const char* name : names)
        keys.push_back(std::string("\"") + name + "\":");
    out += '[';
    bool first = true;
    while (rows.next()) {
        out += first ? "{" : ",{";
        first = false;
        for (size_t column = 0; column < keys.size(); ++column) {
            if (column)
                out += ',';
            out += keys[column];
            appendCell(out, rows, int(column));
        }
        out += '}';
    }
    out += ']';
}

QString textOf(const Json& value)
{
    // A NULL column arrives here as JSON null and gives an empty text, which outbox() relies on in
    // its isEmpty() tests.
    return value.is_string() ? fromStd(value.get_ref<const std::string&>()) : QString();
}

QString exportedTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           QLatin1Char('Z');
}

} // namespace

QString UserStore::exportJson(bool lines)
{
    return Backup(*this).exportJson(lines);
}

Backup::Backup(UserStore& store) : m_store(store) {}

const QMap<QString, Backup::Rule>& Backup::carriedSettings()
{
    // Built at the first call. Each rule refers to its row in settingRows() by reference, so those
    // rows have to stay in place as long as this map is in use.
    static const QMap<QString, Rule> rules = [] {
        QMap<QString, Rule> out;
        for (const SettingRow& row : settingRows())
            if (row.carried)
                out.insert(row.key.toString(), [&row](const QString& value) { return settingAccepts(row, value); });
        return out;
    }();
    return rules;
}

bool Backup::accepts(const QString& key, const QString& value)
{
    const auto& rules = carriedSettings();
    const auto it = rules.constFind(key);
    return it != rules.constEnd() && (*it)(value);
}

QString Backup::carriedForm(const QString& key, const QString& value)
{
    if (key != settingKey(Setting::HiddenPeople))
        return value;
    static const QRegularExpression person = anchored("[0-9a-f]{8}");
    const auto list = parseJson(value);
    Json out = Json::array();
    if (list && list->is_array()) {
        QSet<QString> seen;
        for (const Json& item : *list) {
            // An item may join several identifiers with "+", and a bare number is turned into text
            // first: ["0a1b2c3d+12345678", 12345678] becomes ["0a1b2c3d","12345678"]. Parts that
            // are not eight lowercase hex digits fall away.
            const QString text = item.is_string() ? textOf(item) : dumpJsonText(item);
            for (const QString& part : text.split(QLatin1Char('+'))) {
                if (!matches(person, part) || seen.contains(part))
                    continue;
                seen.insert(part);
                out.push_back(toStd(part));
            }
        }
    }
    return dumpJsonText(out);
}

QString Backup::exportJson(bool lines)
{
    SqlDatabase& db = m_store.m_db;
    // One read snapshot for every table, also inside a caller's transaction.
    db.exec(QStringLiteral("SAVEPOINT backup_export"));
    // The destructor runs on the normal way out and also when a query throws, so the savepoint is
    // released either way. The error is caught there because an exception leaving a destructor
    // would end the program.
    struct Release
    {
        SqlDatabase& db;
        ~Release()
        {
            try {
                db.exec(QStringLiteral("RELEASE backup_export"));
            } catch (const SqlError&) {
                // Nothing was written under the savepoint.
            }
        }
    } release{db};
    std::string out;
    out.reserve(1 << 16);
    out += "{\"format\":";
    out += dumpJson(Json(kFormat)).toStdString();
    out += ",\"exported\":";
    out += dumpJson(Json(toStd(exportedTime(m_store.now())))).toStdString();
    out += ",\"tags\":";
    appendRows(out, db.prepare(QStringLiteral("SELECT name, color, builtin, created, sort FROM tag")),
               {"name", "color", "builtin", "created", "sort"});
    out += ",\"tagged\":";
    // The inner join writes the tag's name in place of its id and leaves out entries that have no
    // tag row. Ordering by id keeps the order in which the import will add them again.
    appendRows(out,
               db.prepare(QStringLiteral("SELECT t.name, e.kind, e.key, e.lang, e.label, e.book, e.kchapter, e.kverse, "
                                         "e.book_to, e.kchapter_to, e.kverse_to, e.note, e.ts, e.position "
                                         "FROM tagged e JOIN tag t ON t.id = e.tag_id ORDER BY e.id")),
               {"tag", "kind", "key", "lang", "label", "book", "kchapter", "kverse", "book_to", "kchapter_to",
                "kverse_to", "note", "ts", "position"});
    out += ",\"history\":";
    // With lines off the members are still written, so the document keeps its shape; the import
    // treats an empty array as nothing to add.
    if (lines)
        appendRows(out,
                   db.prepare(QStringLiteral("SELECT ts, kind, lang, book, kchapter, kverse, nchapter, nverse, extra, "
                                             "left_book, left_kchapter, left_kverse, left_nchapter, left_nverse, scope "
                                             "FROM history ORDER BY id")),
                   {"ts", "kind", "lang", "book", "kchapter", "kverse", "nchapter", "nverse", "extra", "left_book",
                    "left_kchapter", "left_kverse", "left_nchapter", "left_nverse", "scope"});
    else
        out += "[]";
    out += ",\"trail\":";
    if (lines)
        appendRows(out,
                   db.prepare(QStringLiteral("SELECT ts, te, secs, lang, book, nchapter, nverse, book_to, nchapter_to, "
                                             "nverse_to, kbook, kchapter, kverse, kbook_to, kchapter_to, kverse_to "
                                             "FROM reading_trail ORDER BY id")),
                   {"ts", "te", "secs", "lang", "book", "nchapter", "nverse", "book_to", "nchapter_to", "nverse_to",
                    "kbook", "kchapter", "kverse", "kbook_to", "kchapter_to", "kverse_to"});
    else
        out += "[]";
    out += ",\"outbox\":";
    out += dumpJson(outbox()).toStdString();
    out += ",\"bookmarks\":";
    appendRows(out, db.prepare(QStringLiteral("SELECT ts, code, label, color, used, flow FROM bookmark ORDER BY id")),
               {"ts", "code", "label", "color", "used", "flow"});
    out += ",\"tag_sets\":";
    out += dumpJson(tagSetsForBackup()).toStdString();
    out += ",\"anchor\":";
    const auto anchor = m_store.setting(Setting::Anchor);
    out += anchor ? dumpJson(Json(toStd(*anchor))).toStdString() : std::string("null");
    out += ",\"settings\":";
    out += dumpJson(settings()).toStdString();
    out += '}';
    return fromStd(out);
}

Json Backup::exportDocument(bool lines)
{
    return parseJson(exportJson(lines)).value_or(Json::object());
}

Json Backup::outbox()
{
    Json notes = rowsOf(
        m_store.m_db.prepare(QStringLiteral("SELECT ts, book, kchapter, kverse, lang, text, status, level, anchor, "
                                            "author, sent_ts, server, entry_hash, key_fp, site, nid, own_tag "
                                            "FROM outbox ORDER BY id")),
        {"ts", "book", "kchapter", "kverse", "lang", "text", "status", "level", "anchor", "author", "sent_ts", "server",
         "entry_hash", "key_fp", "site", "nid", "own_tag"});
    for (Json& note : notes) {
        // The fingerprint is needed to ask for the note's own tag, so it is read before it is
        // erased from the exported object.
        const QString keyFp = textOf(note["key_fp"]);
        const QString storedTag = textOf(note["own_tag"]);
        note.erase("key_fp");
        note.erase("own_tag");
        const QString nid = textOf(note["nid"]);
        QString asked;
        // ownTagOf may be unset. The tag it returns is preferred; without one, or with an empty
        // answer, the stored own_tag is exported under the name "own", where the import looks for
        // it.
        if (!keyFp.isEmpty() && !nid.isEmpty() && m_store.ownTagOf)
            asked = m_store.ownTagOf(keyFp, nid);
        note["own"] = toStd(asked.isEmpty() ? storedTag : asked);
    }
    return notes;
}

Json Backup::settings()
{
    Json object = Json::object();
    SqlStatement rows = m_store.m_db.prepare(QStringLiteral("SELECT key, value FROM setting ORDER BY key"));
    const auto& rules = carriedSettings();
    while (rows.next()) {
        const auto key = rows.maybeText(0);
        const auto value = rows.maybeText(1);
        if (!key || !value || !rules.contains(*key))
            continue;
        // The rule tests the travelling form, not the stored one, so what is written is exactly
        // what was checked.
        const QString form = carriedForm(*key, *value);
        if (rules.value(*key)(form))
            object[toStd(*key)] = toStd(form);
    }
    return object;
}

Json Backup::tagSetsForBackup()
{
    // A set holds tag ids; this map turns them into current names, and an id it lacks is dropped
    // from the set.
    QMap<qint64, QString> names;
    for (const UserTag& tag : m_store.tags())
        names.insert(tag.id, tag.name);
    Json list = Json::array();
    for (const TagSet& set : TagSet::readAll(m_store)) {
        Json tags = Json::object();
        for (const auto& [id, source] : set.tags)
            if (names.contains(id))
                tags[toStd(names.value(id))] = toStd(source);
        if (tags.empty())
            continue;
        Json object = Json::object();
        object["name"] = toStd(set.name);
        object["by"] = toStd(set.by);
        object["ts"] = set.ts;
        object["tags"] = std::move(tags);
        list.push_back(std::move(object));
    }
    return list;
}

} // namespace qf
