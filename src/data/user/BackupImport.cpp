/*
 * Merges a backup into the reader's store, adding what the store does not have yet. Text passes
 * size checks and a depth-limited parser; importDocument() then runs the sections one after
 * another inside one transaction, committed at the end. importTags() comes first, because entries
 * find their tag through the m_tagIds map it fills and tag sets look names up in the tag table.
 * Rows that break the rule of their section are passed over silently, while a wrong format refuses
 * the whole document.
 */
#include "data/user/BackupImport.h"

#include <array>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "data/user/Backup.h"
#include "data/user/SettingsTable.h"
#include "data/user/TagSet.h"
#include "data/user/UserStore.h"
#include "data/user/VisitCounts.h"
#include "platform/Errors.h"
#include "platform/sql/SqlTransaction.h"

namespace qf {

namespace {

const QString kNotABackup = QStringLiteral("Not a Quillfold export file");

// What a member of a row must hold; "optional" allows it to be absent or null.
enum class Need
{
    Integer,
    Text,
    OptionalInteger,
    OptionalText,
};

struct Field
{
    const char* name;
    Need need;
};

const Json* memberOf(const Json& row, const char* name)
{
    // On a value that is not an object, find() returns end(), so this may be called before the
    // type is checked, as both format tests do. The pointer leads into the row and lasts as long
    // as the document.
    const auto it = row.find(name);
    return it == row.end() ? nullptr : &*it;
}

// An integer that fits in 64 bits; fractions, texts and larger numbers are not.
std::optional<qint64> integerOf(const Json* value)
{
    return value ? jsonIntegerValue(*value) : std::nullopt;
}

bool absent(const Json* value)
{
    // A member left out and a member set to null mean the same to every optional rule.
    return !value || value->is_null();
}

bool passes(const Json& row, std::initializer_list<Field> fields)
{
    // Stops at the first member that fails. Members that are not listed are ignored, so extra data
    // in a row does not refuse it.
    for (const Field& field : fields) {
        const Json* value = memberOf(row, field.name);
        bool ok = false;
        switch (field.need) {
        case Need::Integer:
            ok = integerOf(value).has_value();
            break;
        case Need::Text:
            ok = value && value->is_string();
            break;
        case Need::OptionalInteger:
            ok = absent(value) || integerOf(value).has_value();
            break;
        case Need::OptionalText:
            ok = absent(value) || value->is_string();
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Readers for rows that passed their rule.
qint64 integer(const Json& row, const char* name)
{
    // The 0 stands in for an absent or unfit member; it does not arise for members that the row's
    // rule lists as Need::Integer.
    return integerOf(memberOf(row, name)).value_or(0);
}

std::optional<qint64> maybeInteger(const Json& row, const char* name)
{
    return integerOf(memberOf(row, name));
}

std::optional<QString> maybeText(const Json& row, const char* name)
{
    // An absent member, a null and a value of another type all give nothing here.
    const Json* value = memberOf(row, name);
    if (!value || !value->is_string())
        return std::nullopt;
    return fromStd(value->get_ref<const std::string&>());
}

QString text(const Json& row, const char* name, const QString& fallback = {})
{
    // The fallback replaces a missing text, not an empty one: "kind":"" stays empty, while a row
    // without "kind" gets the fallback.
    return maybeText(row, name).value_or(fallback);
}

bool textIn(const Json& row, const char* name, const QStringList& allowed)
{
    const auto value = maybeText(row, name);
    return value && allowed.contains(*value);
}

bool optionalTextIn(const Json& row, const char* name, const QStringList& allowed)
{
    return absent(memberOf(row, name)) || textIn(row, name, allowed);
}

bool goodTag(const Json& row)
{
    static const QStringList sorts = {QStringLiteral("added"), QStringLiteral("bcv"), QStringLiteral("custom")};
    // The name is what entries and tag sets refer to, so an empty one is refused. A sort outside
    // the three known texts refuses the row as well, but a missing one does not.
    return passes(row, {{"name", Need::Text},
                        {"color", Need::OptionalInteger},
                        {"builtin", Need::OptionalInteger},
                        {"created", Need::OptionalInteger}}) &&
           !text(row, "name").isEmpty() && optionalTextIn(row, "sort", sorts);
}

bool goodEntry(const Json& row)
{
    // The starting place is required; the end may be missing, because importEntries() fills it
    // from the start.
    return passes(row, {{"tag", Need::Text},
                        {"book", Need::Integer},
                        {"kchapter", Need::Integer},
                        {"kverse", Need::Integer},
                        {"book_to", Need::OptionalInteger},
                        {"kchapter_to", Need::OptionalInteger},
                        {"kverse_to", Need::OptionalInteger},
                        {"kind", Need::OptionalText},
                        {"key", Need::OptionalText},
                        {"lang", Need::OptionalText},
                        {"label", Need::OptionalText},
                        {"note", Need::OptionalText},
                        {"ts", Need::OptionalInteger},
                        {"position", Need::OptionalInteger}});
}

const char* const kPlaceMembers[] = {"book", "kchapter", "kverse", "nchapter", "nverse"};
// importHistory() reads these by index into an array of five and binds them in this order, so the
// order has to match the left_ columns of its INSERT.
const char* const kLeftMembers[] = {"left_book", "left_kchapter", "left_kverse", "left_nchapter", "left_nverse"};

bool goodLine(const Json& row)
{
    if (!passes(row, {{"ts", Need::Integer},
                      {"kind", Need::Text},
                      {"lang", Need::Text},
                      {"extra", Need::OptionalText},
                      {"scope", Need::OptionalText}}))
        return false;
    int missing = 0;
    int integers = 0;
    // A value that is neither absent nor an integer raises neither counter. Four integers and a
    // text give missing 0 and integers 4, so the line is refused.
    for (const char* name : kPlaceMembers) {
        const Json* value = memberOf(row, name);
        if (absent(value))
            ++missing;
        else if (integerOf(value))
            ++integers;
    }
    // A line has a whole place or none. The 5 is the length of kPlaceMembers and has to change
    // with it.
    return missing == 5 || integers == 5;
}

bool goodSpan(const Json& row)
{
    // Every member is required, so importTrail() can read the numbers with integer() without
    // meeting its fallback.
    return passes(row, {{"lang", Need::Text},
                        {"ts", Need::Integer},
                        {"te", Need::Integer},
                        {"secs", Need::Integer},
                        {"book", Need::Integer},
                        {"nchapter", Need::Integer},
                        {"nverse", Need::Integer},
                        {"book_to", Need::Integer},
                        {"nchapter_to", Need::Integer},
                        {"nverse_to", Need::Integer},
                        {"kbook", Need::Integer},
                        {"kchapter", Need::Integer},
                        {"kverse", Need::Integer},
                        {"kbook_to", Need::Integer},
                        {"kchapter_to", Need::Integer},
                        {"kverse_to", Need::Integer}});
}

// Any status text passes: one this version does not know is kept as it stands, not the note dropped.
bool goodNote(const Json& row)
{
    return passes(row, {{"ts", Need::Integer},
                        {"book", Need::Integer},
                        {"kchapter", Need::Integer},
                        {"kverse", Need::Integer},
                        {"lang", Need::Text},
                        {"text", Need::Text},
                        {"level", Need::OptionalText},
                        {"anchor", Need::OptionalText},
                        {"author", Need::OptionalText},
                        {"server", Need::OptionalText},
                        {"entry_hash", Need::OptionalText},
                        {"key_fp", Need::OptionalText},
                        {"site", Need::OptionalText},
                        {"nid", Need::OptionalText},
                        {"own", Need::OptionalText},
                        {"status", Need::OptionalText},
                        {"sent_ts", Need::OptionalInteger}});
}

bool goodBookmark(const Json& row)
{
    return passes(row, {{"ts", Need::Integer},
                        {"code", Need::Text},
                        {"label", Need::OptionalText},
                        {"color", Need::OptionalInteger},
                        {"used", Need::OptionalInteger},
                        {"flow", Need::OptionalInteger}});
}

// The rows of one array of the document that are objects and pass the rule, in file order.
template <class Rule> QList<const Json*> goodRows(const Json& document, const char* name, Rule rule)
{
    // The pointers lead into the document, which has to outlive the list unchanged. A section that
    // is missing or not an array gives an empty list, so a backup without it still imports.
    QList<const Json*> rows;
    const Json* array = memberOf(document, name);
    if (!array || !array->is_array())
        return rows;
    for (const Json& row : *array)
        if (row.is_object() && rule(row))
            rows.append(&row);
    return rows;
}

template <class... Args> void runAgain(SqlStatement& statement, const Args&... args)
{
    // SQLite refuses new bindings on a statement that has been stepped and not reset. The fold
    // below binds from left to right starting at 1, so the arguments must follow the order of the
    // placeholders, one for each.
    statement.reset();
    int index = 1;
    (statement.bind(index++, args), ...);
    statement.runToEnd();
}

// The texts of one query's first column, for the keys of rows already present.
QSet<QString> keysOf(SqlDatabase& db, const QString& sql)
{
    // In SQL, joining with || gives NULL as soon as one part is NULL; such a row adds no key to
    // the set.
    QSet<QString> keys;
    SqlStatement rows = db.prepare(sql);
    while (rows.next())
        if (const auto key = rows.maybeText(0))
            keys.insert(*key);
    return keys;
}

// An item of a stored id list as text.
QString itemText(const Json& item)
{
    return item.is_string() ? fromStd(item.get_ref<const std::string&>()) : dumpJsonText(item);
}

// Builds the document from parser events without the copies of nlohmann's own builder: that one
// grows each object's member list one by one, which copies (not moves) every member already there,
// the whole history among them. Members are gathered first and moved in at the object's end; a
// repeated name keeps its first place and its last value, as the library's builder does. Nesting
// deeper than kMaxDepth stops the parse.
class DocumentBuilder
{
public:
    using string_t = Json::string_t;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using binary_t = Json::binary_t;

    // The limit counts arrays and objects open at the same time, not the number of values.
    static constexpr size_t kMaxDepth = 512;

    // Moves the document out, so it is meant to be called once, after a parse that succeeded.
    Json take() { return std::move(m_root); }

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool value) { return put(Json(value)); }
    bool number_integer(number_integer_t value) { return put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return put(Json(value)); }
    bool number_float(number_float_t value, const string_t&) { return put(Json(value)); }
    bool string(string_t& value) { return put(Json(std::move(value))); }
    bool binary(binary_t& value) { return put(Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return open(true); }
    bool key(string_t& name)
    {
        // The name waits in its own frame until put() brings the value. A nested object gets a
        // frame of its own, so its names do not overwrite this one.
        m_stack.back().key = std::move(name);
        return true;
    }
    bool end_object()
    {
        // The frame is taken off the stack before put() at the end, so that the finished object
        // lands in its parent and not in itself.
        Frame frame = std::move(m_stack.back());
        m_stack.pop_back();
        Json object = Json::object();
        // Appending to the underlying container skips the search for an equal name that the
        // ordered map makes at each insertion, so the loop below has to keep the names unique
        // itself.
        Json::object_t::Container& members = object.get_ref<Json::object_t&>();
        // Room for all members is made first: their names are const inside the container, so
        // growing it would copy the members already there.
        members.reserve(frame.members.size());
        std::unordered_map<std::string, size_t> places;
        // Up to 16 members a plain scan finds repeated names; above that a hash map spares the
        // comparison with every earlier name.
        const bool hashed = frame.members.size() > 16;
        // For {"a":1,"b":2,"a":3} the places are 0, 1 and 0 again, which gives {"a":3,"b":2}.
        for (auto& [name, value] : frame.members) {
            size_t place = members.size();
            if (hashed) {
                const auto found = places.find(name);
                if (found != places.end())
                    place = found->second;
                else
                    places.emplace(name, place);
            } else {
                for (size_t i = 0; i < members.size(); ++i)
                    if (members[i].first == name) {
                        place = i;
                        break;
                    }
            }
            // A place below the current size belongs to a name already added, so its value is
            // replaced; otherwise the place equals the size and the member is new.
            if (place < members.size())
                members[place].second = std::move(value);
            else
                members.emplace_back(std::move(name), std::move(value));
        }
        return put(std::move(object));
    }
    bool start_array(std::size_t) { return open(false); }
    bool end_array()
    {
        // As with objects, the frame goes before put(), which then reaches the parent.
        Json array = std::move(m_stack.back().array);
        m_stack.pop_back();
        return put(std::move(array));
    }
    // Returning false makes sax_parse() report failure by its result instead of by an exception.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // One open array or object. An object gathers in members, with key as the name waiting for its
    // value, and an array gathers in array; the flag tells put() which one applies.
    struct Frame
    {
        bool object = false;
        std::vector<std::pair<std::string, Json>> members;
        std::string key;
        Json array = Json::array();
    };

    bool open(bool object)
    {
        // With 512 containers open the next one is refused. A false from any handler ends the
        // parse, and parseUntrusted() then returns nothing.
        if (m_stack.size() >= kMaxDepth)
            return false;
        m_stack.push_back(Frame{object, {}, {}, object ? Json() : Json::array()});
        return true;
    }

    bool put(Json&& value)
    {
        // An empty stack means that the value is the document itself: either a lone scalar or the
        // outermost container, which has just been closed.
        if (m_stack.empty()) {
            m_root = std::move(value);
            return true;
        }
        Frame& frame = m_stack.back();
        if (frame.object)
            frame.members.emplace_back(std::move(frame.key), std::move(value));
        else
            frame.array.get_ref<Json::array_t&>().push_back(std::move(value));
        return true;
    }

    std::vector<Frame> m_stack;
    Json m_root;
};

} // namespace

int UserStore::importJson(const QString& text)
{
    return BackupImport(*this).importJson(text);
}

BackupImport::BackupImport(UserStore& store) : m_store(store) {}

std::optional<Json> BackupImport::parseUntrusted(const QByteArray& bytes)
{
    // sax_parse() is strict by default, so text after the first complete value also fails the
    // parse.
    DocumentBuilder builder;
    // The parser ends its input at a NUL, which JSON text never holds raw: what follows would pass.
    if (bytes.size() > kMaxBytes || bytes.contains('\0') ||
        !Json::sax_parse(bytes.constBegin(), bytes.constEnd(), &builder))
        return std::nullopt;
    return builder.take();
}

Json BackupImport::parseDocument(const QString& text)
{
    const auto tooLarge = [] {
        return QfError(ErrorKind::Format, QStringLiteral("The file is too large to be a Quillfold export file"));
    };
    // UTF-8 needs at least one byte for each UTF-16 unit, so a text with too many units can be
    // refused before it is converted. The second test counts the real bytes, since one unit can
    // take up to three.
    if (text.size() > kMaxBytes)
        throw tooLarge();
    const QByteArray bytes = text.toUtf8();
    if (bytes.size() > kMaxBytes)
        throw tooLarge();
    auto document = parseUntrusted(bytes);
    if (!document)
        throw QfError(ErrorKind::Format, kNotABackup + QStringLiteral(" (not JSON)"));
    const Json* format = memberOf(*document, "format");
    if (!document->is_object() || !format || *format != Backup::kFormat)
        throw QfError(ErrorKind::Format, kNotABackup);
    return std::move(*document);
}

int BackupImport::importJson(const QString& text)
{
    return importDocument(parseDocument(text));
}

int BackupImport::importDocument(const Json& document)
{
    // Checked here too, for documents that did not come through parseDocument().
    const Json* format = memberOf(document, "format");
    if (!document.is_object() || !format || *format != Backup::kFormat)
        throw QfError(ErrorKind::Format, kNotABackup);
    // Both describe the current import: importNotes() counts into the first and importSettings()
    // fills the second, so what an earlier import left is cleared.
    m_store.m_oldNotes = 0;
    m_store.m_importedKeys.clear();
    // Counts new entries, history lines, trail spans, notes and bookmarks. Tags, tag sets, the
    // anchor and settings are not part of the result.
    int added = 0;
    try {
        SqlTransaction transaction(m_store.m_db);
        importTags(document);
        added += importEntries(document);
        added += importHistory(document);
        added += importTrail(document);
        // Raised once for history and trail together, whether or not they added rows.
        ++m_store.m_historyVersion;
        added += importNotes(document);
        added += importBookmarks(document);
        // Has to follow importTags(), so that the names in the sets can find tags that have just
        // been added. Without a new set nothing is returned and the stored setting stays
        // untouched.
        if (const Json* sets = memberOf(document, "tag_sets"))
            if (const auto text = tagSetsFromBackup(*sets))
                m_store.m_db.run(QStringLiteral("INSERT OR REPLACE INTO setting(key, value) VALUES (?, ?)"),
                                 settingKey(Setting::TagSets), *text);
        importAnchor(document);
        importSettings(document);
        transaction.commit();
    } catch (...) {
        // Keys of a refused import must not linger; the caller still sees the error.
        m_store.m_importedKeys.clear();
        throw;
    }
    // Reached after the commit; an import that throws does not get here.
    m_store.saved();
    return added;
}

void BackupImport::importTags(const Json& document)
{
    SqlDatabase& db = m_store.m_db;
    const QList<const Json*> rows = goodRows(document, "tags", goodTag);
    // With OR IGNORE a row that clashes with a uniqueness rule of the table is passed over, so the
    // stored tag keeps its own colour and sort.
    SqlStatement insert = db.prepare(
        QStringLiteral("INSERT OR IGNORE INTO tag(name, color, builtin, created, sort) VALUES (?, ?, 0, ?, ?)"));
    for (const Json* row : rows) {
        // A built-in tag is not inserted from the file; its name is mapped to this store's own one
        // further down.
        if (maybeInteger(*row, "builtin") == 1)
            continue;
        runAgain(insert, text(*row, "name"), maybeInteger(*row, "color").value_or(0),
                 maybeInteger(*row, "created").value_or(m_store.now()), text(*row, "sort", QStringLiteral("added")));
    }
    // Names are read back from the table because an ignored insert yields no id. The map therefore
    // also holds tags that were here before, and entries of the file may refer to them.
    m_tagIds.clear();
    SqlStatement all = db.prepare(QStringLiteral("SELECT name, id FROM tag"));
    while (all.next()) {
        const auto name = all.maybeText(0);
        const auto id = all.maybeInteger(1);
        if (name && id)
            m_tagIds.insert(*name, *id);
    }
    bool anyBuiltin = false;
    for (const Json* row : rows)
        anyBuiltin = anyBuiltin || maybeInteger(*row, "builtin") == 1;
    if (!anyBuiltin)
        return;
    const qint64 star = m_store.starId();
    // Done after the table has been read, so that the built-in tag wins over an equal name. If the
    // file calls it "A" and this store calls it "B", entries under "A" still reach the tag that
    // starId() returns.
    for (const Json* row : rows)
        if (maybeInteger(*row, "builtin") == 1)
            m_tagIds.insert(text(*row, "name"), star);
}

int BackupImport::importEntries(const Json& document)
{
    SqlDatabase& db = m_store.m_db;
    SqlStatement insert = db.prepare(
        QStringLiteral("INSERT OR IGNORE INTO tagged(tag_id, kind, key, lang, label, book, kchapter, kverse, "
                       "book_to, kchapter_to, kverse_to, note, ts, position) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    int added = 0;
    for (const Json* row : goodRows(document, "tagged", goodEntry)) {
        const auto tag = m_tagIds.constFind(text(*row, "tag"));
        // An entry whose tag is neither in the store nor accepted from the file has nowhere to go
        // and is skipped.
        if (tag == m_tagIds.constEnd())
            continue;
        // The start also serves as the end, member by member, where the file gives none: 1, 2, 3
        // with just "kverse_to" 5 becomes 1, 2, 3 to 1, 2, 5, and without any end it covers the
        // one verse.
        const qint64 book = integer(*row, "book");
        const qint64 chapter = integer(*row, "kchapter");
        const qint64 verse = integer(*row, "kverse");
        runAgain(insert, *tag, text(*row, "kind", QStringLiteral("verse")), text(*row, "key"), text(*row, "lang"),
                 text(*row, "label"), book, chapter, verse, maybeInteger(*row, "book_to").value_or(book),
                 maybeInteger(*row, "kchapter_to").value_or(chapter), maybeInteger(*row, "kverse_to").value_or(verse),
                 text(*row, "note"), maybeInteger(*row, "ts").value_or(m_store.now()), maybeInteger(*row, "position"));
        // An ignored insert changes no row and adds 0, so entries already present are not counted.
        added += db.changes();
    }
    return added;
}

int BackupImport::importHistory(const Json& document)
{
    SqlDatabase& db = m_store.m_db;
    const QList<const Json*> rows = goodRows(document, "history", goodLine);
    if (rows.isEmpty())
        return 0;
    QList<const Json*> fresh;
    {
        // A line counts as present when time, kind and extra agree; language and place are not
        // compared. The set is not extended during the loop, so two lines of the file with one key
        // both go in if the store has neither.
        const QSet<QString> present =
            keysOf(db, QStringLiteral("SELECT ts || '|' || kind || '|' || extra FROM history"));
        for (const Json* row : rows)
            if (!present.contains(QString::number(integer(*row, "ts")) + QLatin1Char('|') + text(*row, "kind") +
                                  QLatin1Char('|') + text(*row, "extra")))
                fresh.append(row);
    }
    if (fresh.isEmpty())
        return 0;

    // The new lines are counted in one pass once they are in, not by a trigger run each: their ids
    // are marked owed while they go in, so the triggers leave them alone. When lines are owed
    // already and the new ids follow them, they simply join the owed range for the fill steps.
    qint64 last = 0;
    {
        // On an empty table MAX() is NULL and last stays 0, so the new ids start at 1.
        SqlStatement row = db.prepare(QStringLiteral("SELECT MAX(id) FROM history"));
        if (row.next())
            last = row.integerOr(0, 0);
    }
    // The range leaves out last and includes upto: with last 100 and 3 fresh lines the ids are 101
    // to 103 and upto is 103.
    const qint64 upto = last + qint64(fresh.size());
    // Who counts the new lines: the triggers, one by one, as the default; this method, in one
    // pass, when nothing is owed; or the fill steps, when an owed range already reaches the last
    // line.
    enum class Counting
    {
        Triggers,
        AfterwardsHere,
        ByFillSteps,
    } counting = Counting::Triggers;
    {
        // With one row (as always), the bare column is that row's value.
        SqlStatement meta = db.prepare(QStringLiteral("SELECT COUNT(*), pending_upto FROM heat_meta"));
        if (meta.next() && meta.integerOr(0, 0) == 1) {
            if (meta.isNull(1))
                counting = Counting::AfterwardsHere;
            else if (meta.integerOr(1, 0) >= last)
                counting = Counting::ByFillSteps;
        }
    }
    if (counting == Counting::AfterwardsHere)
        db.run(QStringLiteral("UPDATE heat_meta SET pending_from=?, pending_upto=?"), last, upto);
    else if (counting == Counting::ByFillSteps)
        db.run(QStringLiteral("UPDATE heat_meta SET pending_upto=?"), upto);

    SqlStatement insert = db.prepare(QStringLiteral(
        "INSERT INTO history(id, ts, kind, lang, book, kchapter, kverse, nchapter, nverse, extra, left_book, "
        "left_kchapter, left_kverse, left_nchapter, left_nverse, scope) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // Ids are given explicitly, because they have to fall exactly into the range that was marked
    // above.
    qint64 id = last;
    for (const Json* row : fresh) {
        const QString kind = text(*row, "kind");
        // The left place is kept for lines of kind "read" and as a whole: if one of its five
        // members is missing, the loop stops and all five are stored as absent.
        std::array<std::optional<qint64>, 5> left;
        bool allLeft = kind == QStringLiteral("read");
        for (size_t i = 0; i < left.size() && allLeft; ++i) {
            left[i] = maybeInteger(*row, kLeftMembers[i]);
            allLeft = left[i].has_value();
        }
        if (!allLeft)
            left.fill(std::nullopt);
        runAgain(insert, ++id, integer(*row, "ts"), kind, text(*row, "lang"), maybeInteger(*row, "book"),
                 maybeInteger(*row, "kchapter"), maybeInteger(*row, "kverse"), maybeInteger(*row, "nchapter"),
                 maybeInteger(*row, "nverse"), text(*row, "extra"), left[0], left[1], left[2], left[3], left[4],
                 maybeText(*row, "scope"));
    }
    if (counting == Counting::AfterwardsHere) {
        // Each statement gets the same bounds, so exactly the lines just inserted are counted. The
        // mark is cleared after that and not before, which hands later lines back to the triggers.
        for (const QString& statement : VisitCounts::countStatements(QStringLiteral("id > ?1 AND id <= ?2")))
            db.run(statement, last, upto);
        db.exec(QStringLiteral("UPDATE heat_meta SET pending_from=NULL, pending_upto=NULL"));
    }
    return int(fresh.size());
}

int BackupImport::importTrail(const Json& document)
{
    SqlDatabase& db = m_store.m_db;
    const QList<const Json*> rows = goodRows(document, "trail", goodSpan);
    if (rows.isEmpty())
        return 0;
    // Time and language identify a span. The key of an added span joins the set, so a span
    // repeated in the file goes in once.
    QSet<QString> keys = keysOf(db, QStringLiteral("SELECT ts || '|' || lang FROM reading_trail"));
    SqlStatement insert = db.prepare(QStringLiteral(
        "INSERT INTO reading_trail(ts, te, secs, lang, book, nchapter, nverse, book_to, nchapter_to, nverse_to, "
        "kbook, kchapter, kverse, kbook_to, kchapter_to, kverse_to) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    int added = 0;
    for (const Json* row : rows) {
        const QString key = QString::number(integer(*row, "ts")) + QLatin1Char('|') + text(*row, "lang");
        if (keys.contains(key))
            continue;
        keys.insert(key);
        const auto i = [row](const char* name) { return integer(*row, name); };
        runAgain(insert, i("ts"), i("te"), i("secs"), text(*row, "lang"), i("book"), i("nchapter"), i("nverse"),
                 i("book_to"), i("nchapter_to"), i("nverse_to"), i("kbook"), i("kchapter"), i("kverse"), i("kbook_to"),
                 i("kchapter_to"), i("kverse_to"));
        ++added;
    }
    return added;
}

int BackupImport::importNotes(const Json& document)
{
    SqlDatabase& db = m_store.m_db;
    const QList<const Json*> rows = goodRows(document, "outbox", goodNote);
    if (rows.isEmpty())
        return 0;
    // The key has the time and the place but not the text or status, so a note already here keeps
    // its own version even if the file holds a different one.
    QSet<QString> keys =
        keysOf(db, QStringLiteral("SELECT ts || '|' || book || '|' || kchapter || '|' || kverse FROM outbox"));
    SqlStatement insert = db.prepare(QStringLiteral(
        "INSERT INTO outbox(ts, book, kchapter, kverse, lang, text, status, level, anchor, author, sent_ts, server, "
        "entry_hash, key_fp, site, nid, own_tag) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    int added = 0;
    for (const Json* row : rows) {
        const qint64 ts = integer(*row, "ts");
        const qint64 book = integer(*row, "book");
        const qint64 chapter = integer(*row, "kchapter");
        const qint64 verse = integer(*row, "kverse");
        const QString key =
            QStringList{QString::number(ts), QString::number(book), QString::number(chapter), QString::number(verse)}
                .join(QLatin1Char('|'));
        if (keys.contains(key))
            continue;
        keys.insert(key);
        const std::optional<QString> stored = maybeText(*row, "status");
        // A note without a status is taken as a draft.
        NoteStatus status = stored ? NoteStatus::fromText(*stored) : NoteStatus::Draft;
        // Comes before the tests below, so a ticked note is treated as a draft throughout: it is
        // not judged by its old status and loses its nid and own tag.
        if (status.ticked())
            status = NoteStatus::Draft;
        const QString nid = text(*row, "nid");
        const QString own = text(*row, "own");
        const QString keyFp = text(*row, "key_fp");
        // A note counts as managed with both nid and own, or with a key fingerprint. The export
        // leaves the fingerprint out, so for its files the pair decides; a sent note with a nid
        // but no own then adds to m_oldNotes.
        const bool managed = (!nid.isEmpty() && !own.isEmpty()) || !keyFp.isEmpty();
        if (status.sentOnce() && !managed)
            ++m_store.m_oldNotes;
        // A draft is stored without nid and own tag, while its other members are kept as the file
        // has them. The member "own" goes into the column own_tag.
        const bool draft = status == NoteStatus::Draft;
        runAgain(insert, ts, book, chapter, verse, text(*row, "lang"), text(*row, "text"), status.text(),
                 text(*row, "level", QStringLiteral("verse")),
                 text(*row, "anchor", QStringLiteral("Discussion_/_Insights")), text(*row, "author"),
                 maybeInteger(*row, "sent_ts"), text(*row, "server"), text(*row, "entry_hash"), keyFp,
                 text(*row, "site"), draft ? QString() : nid, draft ? QString() : own);
        ++added;
    }
    return added;
}

int BackupImport::importBookmarks(const Json& document)
{
    SqlDatabase& db = m_store.m_db;
    const QList<const Json*> rows = goodRows(document, "bookmarks", goodBookmark);
    if (rows.isEmpty())
        return 0;
    // The time alone identifies a bookmark. It is cast because keysOf() collects texts, and the
    // loop compares it in the same decimal form.
    QSet<QString> times = keysOf(db, QStringLiteral("SELECT CAST(ts AS TEXT) FROM bookmark"));
    SqlStatement insert =
        db.prepare(QStringLiteral("INSERT INTO bookmark(ts, code, label, color, used, flow) VALUES (?,?,?,?,?,?)"));
    int added = 0;
    for (const Json* row : rows) {
        const qint64 ts = integer(*row, "ts");
        if (times.contains(QString::number(ts)))
            continue;
        times.insert(QString::number(ts));
        // Colours run from 0 to 7. A missing one becomes -1 and so falls under the same
        // replacement as one out of range.
        qint64 color = maybeInteger(*row, "color").value_or(-1);
        if (color < 0 || color > 7)
            color = m_store.nextBookmarkColor(); // bookmarks added in this step count too
        // A bookmark without "used" counts as used when it was made. Flow is off for an explicit 0
        // alone: a missing member or another number gives 1.
        runAgain(insert, ts, text(*row, "code"), text(*row, "label"), color, maybeInteger(*row, "used").value_or(ts),
                 maybeInteger(*row, "flow") == 0 ? 0 : 1);
        ++added;
    }
    return added;
}

std::optional<QString> BackupImport::tagSetsFromBackup(const Json& value)
{
    if (!value.is_array())
        return std::nullopt;
    QMap<QString, qint64> ids;
    SqlStatement all = m_store.m_db.prepare(QStringLiteral("SELECT name, id FROM tag"));
    while (all.next()) {
        const auto name = all.maybeText(0);
        const auto id = all.maybeInteger(1);
        if (name && id)
            ids.insert(*name, *id);
    }
    // The stored sets come first and new ones are appended, because the text returned at the end
    // replaces the whole setting.
    QList<TagSet> sets = TagSet::readAll(m_store);
    QSet<QString> keys;
    for (const TagSet& set : sets)
        keys.insert(QString::number(set.ts) + QLatin1Char('|') + set.name);
    bool appended = false;
    for (const Json& item : value) {
        if (!item.is_object())
            continue;
        const auto name = maybeText(item, "name");
        const Json* tags = memberOf(item, "tags");
        if (!name || !tags || !tags->is_object())
            continue;
        TagSet set;
        // Cleaned before the key is formed and the name is tested, so a name that cleans to
        // nothing drops the set.
        set.name = TagSet::clean(*name);
        set.by = TagSet::clean(text(item, "by"));
        set.ts = maybeInteger(item, "ts").value_or(0);
        // Names are turned into this store's ids. A tag that does not exist here, or whose value
        // is not a text, is left out, and a set left without tags is skipped below.
        for (auto it = tags->begin(); it != tags->end(); ++it) {
            const auto id = ids.constFind(fromStd(it.key()));
            if (id != ids.constEnd() && it.value().is_string())
                set.tags.append({*id, fromStd(it.value().get_ref<const std::string&>())});
        }
        if (set.name.isEmpty() || set.tags.isEmpty())
            continue;
        const QString key = QString::number(set.ts) + QLatin1Char('|') + set.name;
        if (keys.contains(key))
            continue;
        keys.insert(key);
        sets.append(std::move(set));
        appended = true;
    }
    if (!appended)
        return std::nullopt;
    Json list = Json::array();
    for (const TagSet& set : sets)
        list.push_back(set.toJson());
    return dumpJsonText(list);
}

void BackupImport::importAnchor(const Json& document)
{
    const auto anchor = maybeText(document, "anchor");
    if (!anchor)
        return;
    const auto parsed = UserStore::parseAnchor(*anchor);
    // An automatic anchor is not taken over, nor one whose text equals the AnchorMoved setting, so
    // an import does not bring that one back. If that setting is absent the comparison is false
    // and the anchor goes through.
    if (!parsed || parsed->isAuto || m_store.setting(Setting::AnchorMoved) == *anchor)
        return;
    m_store.m_db.run(QStringLiteral("INSERT OR REPLACE INTO setting(key, value) VALUES (?, ?)"),
                     settingKey(Setting::Anchor), *anchor);
}

void BackupImport::importSettings(const Json& document)
{
    const Json* settings = memberOf(document, "settings");
    if (!settings || !settings->is_object())
        return;
    SqlDatabase& db = m_store.m_db;
    const auto& carried = Backup::carriedSettings();
    for (auto it = settings->begin(); it != settings->end(); ++it) {
        const QString key = fromStd(it.key());
        if (!carried.contains(key) || !it.value().is_string())
            continue;
        QString value = fromStd(it.value().get_ref<const std::string&>());
        // The two id lists are merged with what is stored. For other settings the value already in
        // this store wins, and the file just fills gaps.
        const bool list = key == settingKey(Setting::HiddenComments) || key == settingKey(Setting::HiddenPeople);
        if (!list && db.prepare(QStringLiteral("SELECT 1 FROM setting WHERE key=?"), key).next())
            continue;
        // Cleaned before the rule is applied, so the rule judges the text that will be stored.
        if (key == settingKey(Setting::CommunityName))
            value = UserStore::cleanName(value);
        if (!carried.value(key)(value))
            continue;
        if (list)
            mergeIdList(key, value);
        else
            db.run(QStringLiteral("INSERT OR REPLACE INTO setting(key, value) VALUES (?, ?)"), key, value);
        // Recorded for settings that passed every test, and for a list even when the merge added
        // no id.
        m_store.m_importedKeys.insert(key);
    }
}

void BackupImport::mergeIdList(const QString& key, const QString& value)
{
    // Limits what is added, not what is there: a stored list of 4999 takes one more id, and a
    // longer one is kept whole.
    constexpr size_t kMost = 5000;
    std::optional<Json> present;
    {
        SqlStatement row = m_store.m_db.prepare(QStringLiteral("SELECT value FROM setting WHERE key=?"), key);
        if (row.next())
            if (const auto stored = row.maybeText(0))
                present = parseJson(*stored);
    }
    // A stored value that is missing, unreadable or not an array counts as an empty list, and the
    // result replaces it.
    Json merged = present && present->is_array() ? std::move(*present) : Json::array();
    QSet<QString> parts;
    // A stored item may join several ids with "+": "a+b" enters as a and b, so an incoming "a"
    // counts as present. Incoming items are compared whole.
    for (const Json& item : merged)
        for (const QString& part : itemText(item).split(QLatin1Char('+')))
            parts.insert(part);
    const auto incoming = parseJson(value); // passed its rule: an array of texts
    if (incoming)
        for (const Json& item : *incoming) {
            if (merged.size() >= kMost)
                break;
            const QString id = itemText(item);
            if (parts.contains(id))
                continue;
            parts.insert(id);
            merged.push_back(item);
        }
    m_store.m_db.run(QStringLiteral("INSERT OR REPLACE INTO setting(key, value) VALUES (?, ?)"), key,
                     dumpJsonText(merged));
}

} // namespace qf
