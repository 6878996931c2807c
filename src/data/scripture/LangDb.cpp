/*
 * Reads one edition's database: load() takes the small tables (meta, book names, strings) into
 * memory at construction, and the rest is read on demand. Optional tables and columns are probed
 * once and the answer kept. Full units are built by unitFromRow, which relies on the column order
 * of unitColumns; their King James places come from table cov, by query or from sorted rows kept
 * per book. What the members keep is not compared with the file again, so the code depends on the
 * file staying unchanged while open.
 */
#include "data/scripture/LangDb.h"

#include <algorithm>
#include <tuple>

#include "data/records/ScriptForms.h"
#include "data/records/TaggedText.h"
#include "data/scripture/BookNames.h"
#include "data/scripture/EditionLexicon.h"
#include "data/scripture/RefLabels.h"
#include "platform/Errors.h"

namespace qf {

namespace {

// Compared before an insert, so the cache grows to 41 chapters; the next new chapter then empties
// it whole and starts again with one.
constexpr qsizetype kChapterCacheLimit = 40;
// Books whose King James place maps are kept. The one read first leaves first, however often it
// was used since.
constexpr qsizetype kPlacesCacheBooks = 4;
// Counts unit rows in plainRange, before units of one verse are joined, so the list can be shorter
// than this even when the cap was hit.
constexpr int kPlainRangeLimit = 3000;

// A column that must be text or NULL; another type is a malformed row.
std::optional<QString> optionalText(const SqlStatement& row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.text(column);
}

// Narrows without a range check: the book, chapter, verse and word numbers of a pack are expected
// to fit an int.
int toInt(qint64 value)
{
    return static_cast<int>(value);
}

} // namespace

LangDb::LangDb(QString lang, SqlDatabase db, GlyphCheck glyphCheck)
    : m_lang(std::move(lang)), m_db(std::move(db)), m_glyphCheck(std::move(glyphCheck))
{
    // Errors are thrown again with the edition named in the message. SqlError is handled apart so
    // that its extended code survives; other errors keep their kind.
    try {
        load();
    } catch (const SqlError& error) {
        throw SqlError(error.extendedCode(),
                       QStringLiteral("edition %1 cannot be opened: %2").arg(m_lang, error.message()));
    } catch (const QfError& error) {
        throw QfError(error.kind(), QStringLiteral("edition %1 cannot be opened: %2").arg(m_lang, error.message()));
    }
}

LangDb::~LangDb() = default;

void LangDb::load()
{
    // The units of a common Strong's number or word span some 6 MB of pages; SQLite's default
    // 2 MB cache would read them from the file again on every list.
    m_db.exec(QStringLiteral("PRAGMA cache_size=-8192"));
    {
        SqlStatement rows = m_db.prepare(QStringLiteral("SELECT key, value FROM meta"));
        while (rows.next())
            m_meta.insert(rows.text(0), rows.text(1));
    }

    // The query may name only columns the pack has, or it would not compile. The abbreviation is
    // optional, and the alternate names come from "steps", or from "main" when "steps" is absent.
    bool hasAbbr = false;
    QString altColumn;
    {
        SqlStatement columns = m_db.prepare(QStringLiteral("SELECT name FROM pragma_table_info('book_name')"));
        QStringList names;
        while (columns.next())
            names << columns.textOr(0);
        hasAbbr = names.contains(QLatin1String("abbr"));
        if (names.contains(QLatin1String("steps")))
            altColumn = QStringLiteral("steps");
        else if (names.contains(QLatin1String("main")))
            altColumn = QStringLiteral("main");
    }
    QString sql = QStringLiteral("SELECT book, name, name_edition");
    if (hasAbbr)
        sql += QStringLiteral(", abbr");
    if (!altColumn.isEmpty())
        sql += QStringLiteral(", ") + altColumn;
    sql += QStringLiteral(" FROM book_name");
    {
        SqlStatement rows = m_db.prepare(sql);
        while (rows.next()) {
            const int book = toInt(rows.integer(0));
            const QString name = rows.text(1);
            m_names.insert(book, name);
            m_editionNames.insert(book, rows.text(2));
            // Columns 0 to 2 are fixed. With abbr selected it is column 3 and the alternates are
            // column 4; without it the alternates move up to 3. The order must match the way the
            // query was put together above.
            int column = 3;
            QString abbr = hasAbbr ? rows.textOr(column++) : QString();
            // An absent or empty abbreviation falls back to the first four characters of the name:
            // "Genesis" gives "Gene".
            if (abbr.isEmpty())
                abbr = name.left(4);
            m_abbrevs.insert(book, abbr);
            QStringList alternates;
            if (!altColumn.isEmpty()) {
                // One alternate name per line. Blank lines and a repeat of the main name are
                // dropped; the others are kept untrimmed.
                const QStringList lines = rows.textOr(column).split(QLatin1Char('\n'));
                for (const QString& line : lines) {
                    if (!line.trimmed().isEmpty() && line != name)
                        alternates << line;
                }
            }
            m_altNames.insert(book, alternates);
        }
    }
    {
        SqlStatement rows = m_db.prepare(QStringLiteral("SELECT key, value FROM string"));
        while (rows.next())
            m_strings.insert(rows.text(0), rows.text(1));
    }
}

// Nothing means that the key is absent; a stored empty text is returned as an empty text, so
// callers can tell the two apart.
std::optional<QString> LangDb::string(const QString& key) const
{
    const auto found = m_strings.constFind(key);
    if (found == m_strings.constEnd())
        return std::nullopt;
    return *found;
}

// Without the key the language code stands in, in capitals: "en" gives "EN". A stored empty
// version is returned as it is.
QString LangDb::version() const
{
    const auto found = m_meta.constFind(QStringLiteral("version"));
    return found == m_meta.constEnd() ? m_lang.toUpper() : *found;
}

// Here an empty name counts as absent and gives way to version().
QString LangDb::editionName() const
{
    const QString name = m_meta.value(QStringLiteral("edition_name"));
    return name.isEmpty() ? version() : name;
}

// A pack without the table leaves an empty map behind, which is kept too, so the table is looked
// for once.
const QHash<int, BookEdition>& LangDb::bookEditions()
{
    if (!m_bookEdition) {
        QHash<int, BookEdition> map;
        if (has(QStringLiteral("book_edition"))) {
            SqlStatement rows = m_db.prepare(QStringLiteral("SELECT book, version, edition_name FROM book_edition"));
            while (rows.next())
                map.insert(toInt(rows.integer(0)), BookEdition{rows.textOr(1), rows.textOr(2)});
        }
        m_bookEdition = std::move(map);
    }
    return *m_bookEdition;
}

// A book without a row yields a default BookEdition, whose empty version gives way to the version
// of the whole edition. bookEditionName() has no such fallback and may return an empty text.
QString LangDb::versionOf(int book)
{
    const QString own = bookEditions().value(book).version;
    return own.isEmpty() ? version() : own;
}

QString LangDb::bookEditionName(int book)
{
    return bookEditions().value(book).editionName;
}

// Read from "text_dir", while rtlFrame() reads "dir": the two can differ within one edition. A
// missing key means left to right in both.
bool LangDb::rtl() const
{
    return m_meta.value(QStringLiteral("text_dir"), QStringLiteral("ltr")) == QLatin1String("rtl");
}

bool LangDb::rtlFrame() const
{
    return m_meta.value(QStringLiteral("dir"), QStringLiteral("ltr")) == QLatin1String("rtl");
}

// Only a missing key gives a space. A stored empty value is kept, so the words of such an edition
// join with nothing between them.
QString LangDb::wordJoin() const
{
    return m_meta.value(QStringLiteral("word_join"), QStringLiteral(" "));
}

bool LangDb::charMode() const
{
    return m_meta.value(QStringLiteral("token_mode")) == QLatin1String("char");
}

bool LangDb::receivedKjvTags() const
{
    return m_meta.value(QStringLiteral("edition")) == QLatin1String("kjv");
}

bool LangDb::phraseSpans() const
{
    return m_meta.value(QStringLiteral("spans")) == QLatin1String("phrase");
}

// Not kept in a member: each call reads the font data from the file again.
QList<EditionFont> LangDb::fonts()
{
    QList<EditionFont> fonts;
    if (!has(QStringLiteral("font")))
        return fonts;
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT family, data FROM font"));
    while (rows.next())
        fonts.append(EditionFont{rows.text(0), rows.blob(1)});
    return fonts;
}

// Views are not counted. A virtual table such as content_fts is listed in sqlite_master with type
// "table" as well, so the full-text tables are found the same way.
bool LangDb::has(const QString& table)
{
    SqlStatement statement =
        m_db.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), table);
    return statement.next();
}

// Runs compute only while the field is unset, so a false answer is remembered like a true one.
// When compute throws, the field stays unset and the next call asks again.
bool LangDb::probe(std::optional<bool>& field, const std::function<bool()>& compute)
{
    if (!field)
        field = compute();
    return *field;
}

// Both unitColumns and unitFromRow go by this one answer: the first adds the label column to the
// query, the second reads it. They would disagree about the row layout if either decided for
// itself.
bool LangDb::hasUnitLabel()
{
    return probe(m_hasUnitLabel, [this] {
        SqlStatement statement =
            m_db.prepare(QStringLiteral("SELECT 1 FROM pragma_table_info('unit') WHERE name='label'"));
        return statement.next();
    });
}

bool LangDb::hasParas()
{
    return probe(m_hasParas, [this] { return has(QStringLiteral("para")); });
}

bool LangDb::hasSpanHold()
{
    return probe(m_hasSpanHold, [this] { return has(QStringLiteral("span_hold")); });
}

bool LangDb::hasLabels()
{
    return probe(m_hasLabels, [this] { return has(QStringLiteral("ref_label")); });
}

bool LangDb::hasPool()
{
    return probe(m_hasPool, [this] { return has(QStringLiteral("pool")); });
}

bool LangDb::hasLex()
{
    return probe(m_hasLex, [this] { return has(QStringLiteral("lex")); });
}

bool LangDb::hasLexExtras()
{
    return probe(m_hasLexExtras, [this] {
        if (!hasLex())
            return false;
        // In the rows of table_info, field 0 is the column's number and field 1 its name.
        SqlStatement statement = m_db.prepare(QStringLiteral("PRAGMA table_info(lex)"));
        while (statement.next()) {
            if (statement.textOr(1) == QLatin1String("name_meaning"))
                return true;
        }
        return false;
    });
}

bool LangDb::hasArchaic()
{
    return probe(m_hasArchaic, [this] { return has(QStringLiteral("archaic")); });
}

bool LangDb::hasContent()
{
    return probe(m_hasContent, [this] { return has(QStringLiteral("content_fts")); });
}

bool LangDb::contentFolded()
{
    return probe(m_contentFolded, [this] {
        if (!hasContent())
            return false;
        SqlStatement statement =
            m_db.prepare(QStringLiteral("SELECT 1 FROM pragma_table_info('content_fts') WHERE name='title_f'"));
        return statement.next();
    });
}

QString LangDb::forms(const QString& text, const QString& form)
{
    // Returned as it is, before the conversion table is even loaded.
    if (form == QLatin1String("print") || text.isEmpty())
        return text;
    // Called for its side effect, not its answer: it makes m_charForms, from an empty list when
    // the pack has no such table, so the pointer used next is set in either case.
    hasCharForms();
    return m_charForms->forms(text, form);
}

bool LangDb::hasCharForms()
{
    if (!m_charForms) {
        QList<std::pair<QString, std::pair<QString, QString>>> rows;
        if (has(QStringLiteral("char_forms"))) {
            SqlStatement statement = m_db.prepare(QStringLiteral("SELECT step, src, dst FROM char_forms"));
            while (statement.next())
                rows.append({statement.text(0), {statement.text(1), statement.text(2)}});
        }
        m_charForms = std::make_unique<ScriptForms>(rows);
    }
    return !m_charForms->isEmpty();
}

const CharFoldMap& LangDb::charFold()
{
    // An empty map is kept as well, so a pack without the table is asked once, and the reference
    // handed out stays good because the map is not filled again.
    if (!m_charFold) {
        CharFoldMap map;
        if (has(QStringLiteral("char_fold"))) {
            SqlStatement statement = m_db.prepare(QStringLiteral("SELECT src, dst FROM char_fold"));
            while (statement.next())
                map.insert(statement.text(0), statement.text(1));
        }
        m_charFold = std::move(map);
    }
    return *m_charFold;
}

// Gives the order that unitFromRow reads by offset: ten fixed columns from book to red, then label
// if the edition has it. A column added or moved here must be changed there too. The alias is
// needed in joins with cov, which also has book, chapter and verse: "u" gives "u.book, u.chapter"
// and so on.
QString LangDb::unitColumns(const QString& alias)
{
    QStringList names{QStringLiteral("book"), QStringLiteral("chapter"), QStringLiteral("verse"), QStringLiteral("seq"),
                      QStringLiteral("role"), QStringLiteral("part"),    QStringLiteral("text"),  QStringLiteral("sup"),
                      QStringLiteral("note"), QStringLiteral("red")};
    if (hasUnitLabel())
        names << QStringLiteral("label");
    if (!alias.isEmpty()) {
        for (QString& name : names)
            name.prepend(alias + QLatin1Char('.'));
    }
    return names.join(QStringLiteral(", "));
}

// Here "first" is the column where book stands. With 0, seq is column 3, text is 6, red is 9 and
// the label is 10. Callers may select further columns behind these.
Unit LangDb::unitFromRow(const SqlStatement& row, const QList<Ref>& kjv, int first)
{
    Unit unit;
    unit.ref = Ref{toInt(row.integer(first)), toInt(row.integer(first + 1)), toInt(row.integer(first + 2))};
    unit.seq = row.integer(first + 3);
    (void)row.text(first + 4); // role: checked, not kept
    if (!row.isNull(first + 5))
        (void)row.integer(first + 5); // part: checked, not kept
    unit.text = row.text(first + 6);
    unit.sup = optionalText(row, first + 7);
    unit.note = optionalText(row, first + 8);
    unit.red = optionalText(row, first + 9);
    unit.kjv = kjv;
    // The first test matters as much as the count: without a label column, unitsBySeqs has its
    // list key at column 10, and the count alone would let that number be read as a label.
    if (hasUnitLabel() && row.columnCount() > first + 10) {
        const std::optional<QString> label = optionalText(row, first + 10);
        // Splitting an empty text would give one empty mark, so the marks stay empty instead. A
        // label "a,b" gives the marks "a" and "b".
        if (label && !label->isEmpty())
            unit.marks = label->split(QLatin1Char(','));
    }
    return unit;
}

// The result follows the asked order. A number without a unit is left out, and a number asked
// twice gives its unit twice, since each list position is looked up for itself.
QList<Unit> LangDb::unitsBySeqs(const QList<qint64>& seqs)
{
    if (seqs.isEmpty())
        return {};
    // Walked in the asked order, each row naming its place in the list, so nothing is sorted or
    // looked up again; the King James places come from the kept cov rows, as joining cov costs
    // more than the units themselves.
    QByteArray list = "[";
    for (qint64 seq : seqs) {
        list += QByteArray::number(seq);
        list += ',';
    }
    // The comma after the last number becomes the closing bracket: "[5,9," turns into "[5,9]". An
    // empty list has returned above; here it would lose its opening bracket.
    list.back() = ']';
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT ") + unitColumns(QStringLiteral("u")) +
                                         QStringLiteral(", j.key FROM json_each(?) j JOIN unit u ON u.seq=j.value"),
                                     QString::fromLatin1(list));
    // Taken from the end, because the number of unit columns before it depends on hasUnitLabel().
    const int keyColumn = rows.columnCount() - 1;
    // The query has no ORDER BY, so the key decides the place: for the numbers 9 and 5, unit 5
    // goes to slot 1 whenever its row arrives. A slot already filled keeps its first unit.
    QList<std::optional<Unit>> slots(seqs.size());
    while (rows.next()) {
        const qint64 key = rows.integer(keyColumn);
        if (key >= 0 && key < slots.size() && !slots[key])
            slots[key] = unitFromRow(rows, {});
    }
    QList<Unit> ordered;
    ordered.reserve(seqs.size());
    for (std::optional<Unit>& unit : slots) {
        if (!unit)
            continue;
        addKjvPlaces(*unit);
        ordered.append(std::move(*unit));
    }
    return ordered;
}

// Filters unit numbers by place without reading the units. The Unit given to keep has just seq,
// ref and kjv filled, so the filter must not look at texts, notes or marks. Order and repeats of
// the input stay; numbers without a unit are dropped.
QList<qint64> LangDb::seqsKeptByPlace(const QList<qint64>& seqs, const std::function<bool(const Unit&)>& keep)
{
    if (!m_seqPlaces) {
        // Only the place columns: the texts are never turned into strings.
        QList<std::pair<qint64, Ref>> read;
        qint64 low = 0;
        qint64 high = 0;
        SqlStatement rows = m_db.prepare(QStringLiteral("SELECT seq, book, chapter, verse FROM unit"));
        while (rows.next()) {
            const qint64 seq = rows.integer(0);
            // The first row sets both ends. Starting from the zeros above would stretch the run
            // down to 0 when the numbers begin far higher, and could rule out the dense form for
            // no reason.
            low = read.isEmpty() ? seq : std::min(low, seq);
            high = read.isEmpty() ? seq : std::max(high, seq);
            read.append({seq, Ref{toInt(rows.integer(1)), toInt(rows.integer(2)), toInt(rows.integer(3))}});
        }
        SeqPlaces places;
        places.first = low;
        // Close numbers go into an array indexed by seq - low, scattered ones into a hash. With
        // 1000 units the limit is 2064: numbers 1 to 1500 span 1499 and give an array of 1500
        // places, while 1 to 5000 span 4999 and use the hash. This bounds the memory spent on
        // gaps.
        if (!read.isEmpty() && high - low < 2 * read.size() + 64) {
            places.dense.assign(std::size_t(high - low + 1), Ref{});
            for (const auto& [seq, ref] : read)
                places.dense[std::size_t(seq - low)] = ref;
        } else {
            for (const auto& [seq, ref] : read)
                places.sparse.insert(seq, ref);
        }
        m_seqPlaces = std::move(places);
    }
    QList<qint64> kept;
    Unit unit; // one, refilled: many thousands of units are looked at
    for (const qint64 seq : seqs) {
        const Ref* place = m_seqPlaces->find(seq);
        if (!place)
            continue;
        unit.seq = seq;
        unit.ref = *place;
        // addKjvPlaces appends, so places left from the unit before would be taken for this one's.
        unit.kjv.clear();
        addKjvPlaces(unit);
        if (keep(unit))
            kept.append(seq);
    }
    return kept;
}

// The hash is asked only when the array is empty. In an edition without units both are, and the
// answer is null for any number. The pointer leads into the kept table and is not the caller's to
// free.
const Ref* LangDb::SeqPlaces::find(qint64 seq) const
{
    if (!dense.empty()) {
        const qint64 at = seq - first;
        // A gap in the run holds an empty place (book 0), which no unit has.
        if (at < 0 || at >= qint64(dense.size()) || dense[std::size_t(at)].book == 0)
            return nullptr;
        return &dense[std::size_t(at)];
    }
    const auto found = sparse.constFind(seq);
    return found == sparse.cend() ? nullptr : &*found;
}

// Appends the King James places of the unit's native verse by a binary search in the book's kept
// rows. One native verse may have several rows, and all of them are taken; a verse without rows
// adds nothing.
void LangDb::addKjvPlaces(Unit& unit)
{
    // Compares just the leading part of the order in byPlaceThenKjv. equal_range needs the rows
    // sorted that way, so the two must be changed together.
    auto byPlace = [](const CovRow& a, const CovRow& b) {
        return std::tie(a.chapter, a.verse) < std::tie(b.chapter, b.verse);
    };
    const QList<CovRow>& cov = covRows(unit.ref.book);
    // The King James fields are zero because the comparison does not look at them.
    const CovRow place{unit.ref.book, unit.ref.chapter, unit.ref.verse, 0, 0};
    const auto [first, last] = std::equal_range(cov.cbegin(), cov.cend(), place, byPlace);
    for (auto row = first; row != last; ++row)
        unit.kjv.append(Ref{unit.ref.book, row->kchapter, row->kverse});
}

namespace {

// The native place comes first so that addKjvPlaces can search by it. The King James place breaks
// ties, so a verse covering 2:28 and 2:29 lists them in that order.
bool byPlaceThenKjv(const LangDb::CovRow& a, const LangDb::CovRow& b)
{
    return std::tie(a.chapter, a.verse, a.kchapter, a.kverse) < std::tie(b.chapter, b.verse, b.kchapter, b.kverse);
}

} // namespace

// Works on the database it is given and touches no member of an edition. The result has the form
// and the order that adoptCovRows needs.
LangDb::CovRowsByBook LangDb::readAllCovRows(SqlDatabase& db)
{
    CovRowsByBook rows;
    SqlStatement read = db.prepare(QStringLiteral("SELECT book, chapter, verse, kchapter, kverse FROM cov"));
    while (read.next()) {
        const int book = toInt(read.integer(0));
        rows[book].append(CovRow{book, toInt(read.integer(1)), toInt(read.integer(2)), toInt(read.integer(3)),
                                 toInt(read.integer(4))});
    }
    // The same sort as in covRows: addKjvPlaces cannot tell which of the two ways a book's rows
    // came in.
    for (QList<CovRow>& book : rows)
        std::sort(book.begin(), book.end(), byPlaceThenKjv);
    return rows;
}

// Takes rows read in bulk, which must already be sorted as readAllCovRows leaves them. A book that
// covRows has read meanwhile keeps its list.
void LangDb::adoptCovRows(CovRowsByBook rows)
{
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (!m_covRows.contains(it.key()))
            m_covRows.insert(it.key(), std::move(it.value()));
    }
}

// A book without rows is kept as an empty list and not asked for again. Use the returned reference
// at once rather than holding it: a call for another book inserts into the same map.
const QList<LangDb::CovRow>& LangDb::covRows(int book)
{
    if (const auto kept = m_covRows.constFind(book); kept != m_covRows.constEnd())
        return *kept;
    // One book at a time, as hits and verse lists reach it: the whole table costs a first search
    // and a first chapter more than all else they read.
    SqlStatement rows =
        m_db.prepare(QStringLiteral("SELECT chapter, verse, kchapter, kverse FROM cov WHERE book=?"), book);
    QList<CovRow> read;
    while (rows.next()) {
        read.append(CovRow{book, toInt(rows.integer(0)), toInt(rows.integer(1)), toInt(rows.integer(2)),
                           toInt(rows.integer(3))});
    }
    std::sort(read.begin(), read.end(), byPlaceThenKjv);
    return *m_covRows.insert(book, std::move(read));
}

QList<Ref> LangDb::cov(int book, int chapter, int verse)
{
    QList<Ref> refs;
    // The plus signs leave the values unchanged but keep SQLite from choosing an index for the
    // sake of the sort order, so the choice rests on the WHERE columns.
    SqlStatement rows = m_db.prepare(
        QStringLiteral(
            "SELECT kchapter, kverse FROM cov WHERE book=? AND chapter=? AND verse=? ORDER BY +kchapter, +kverse"),
        book, chapter, verse);
    while (rows.next())
        refs.append(Ref{book, toInt(rows.integer(0)), toInt(rows.integer(1))});
    return refs;
}

// The first three columns must be book, chapter and verse, as unitColumns puts them. kjvOf is
// given that native place, so a caller can answer from places read in bulk, as chapter() does, or
// by a query per unit, as covering() does.
QList<Unit> LangDb::readUnits(SqlStatement& statement, const std::function<QList<Ref>(const Ref&)>& kjvOf)
{
    QList<Unit> units;
    while (statement.next()) {
        const Ref place{toInt(statement.integer(0)), toInt(statement.integer(1)), toInt(statement.integer(2))};
        units.append(unitFromRow(statement, kjvOf(place)));
    }
    return units;
}

// Reads one row and ignores the rest, so the order of the query decides which unit is meant. No
// row gives nothing.
std::optional<Unit> LangDb::firstUnit(SqlStatement& statement)
{
    if (!statement.next())
        return std::nullopt;
    const Ref place{toInt(statement.integer(0)), toInt(statement.integer(1)), toInt(statement.integer(2))};
    return unitFromRow(statement, cov(place.book, place.chapter, place.verse));
}

QList<Unit> LangDb::chapter(int book, int chapter)
{
    const QString key = QString::number(book) + QLatin1Char('.') + QString::number(chapter);
    const auto cached = m_chapterCache.constFind(key);
    if (cached != m_chapterCache.constEnd())
        return *cached;

    // The places of the whole chapter are read in one query and handed out by verse, which saves a
    // cov query for each unit. Units sharing a verse number get the same places.
    QHash<int, QList<Ref>> byVerse;
    {
        SqlStatement rows = m_db.prepare(QStringLiteral("SELECT verse, kchapter, kverse FROM cov WHERE book=? AND "
                                                        "chapter=? ORDER BY verse, kchapter, kverse"),
                                         book, chapter);
        while (rows.next())
            byVerse[toInt(rows.integer(0))].append(Ref{book, toInt(rows.integer(1)), toInt(rows.integer(2))});
    }
    SqlStatement rows =
        m_db.prepare(QStringLiteral("SELECT %1 FROM unit WHERE book=? AND chapter=? ORDER BY seq").arg(unitColumns()),
                     book, chapter);
    const QList<Unit> units = readUnits(rows, [&byVerse](const Ref& place) { return byVerse.value(place.verse); });

    if (m_chapterCache.size() > kChapterCacheLimit)
        m_chapterCache.clear();
    m_chapterCache.insert(key, units);

    // Reached on a fresh read only: a chapter answered from the cache has had its texts checked
    // before. For the edition "en" the place reads "reader en".
    if (m_glyphCheck) {
        const QString place = QStringLiteral("reader ") + m_lang;
        for (const Unit& unit : units)
            m_glyphCheck(unit.text, place);
    }
    return units;
}

QList<int> LangDb::chapters(int book)
{
    QList<int> numbers;
    SqlStatement rows =
        m_db.prepare(QStringLiteral("SELECT DISTINCT chapter FROM unit WHERE book=? ORDER BY chapter"), book);
    while (rows.next())
        numbers.append(toInt(rows.integer(0)));
    return numbers;
}

// Goes backwards through cov, from a King James verse to the native units that hold it, of which
// there may be several. Each unit carries its full list of King James places, not just the one
// asked for.
QList<Unit> LangDb::covering(const Ref& kjv)
{
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT %1 FROM cov c JOIN unit u ON u.book=c.book AND "
                                                    "u.chapter=c.chapter AND u.verse=c.verse WHERE c.book=? AND "
                                                    "c.kchapter=? AND c.kverse=? ORDER BY u.seq")
                                         .arg(unitColumns(QStringLiteral("u"))),
                                     kjv.book, kjv.chapter, kjv.verse);
    return readUnits(rows, [this](const Ref& place) { return cov(place.book, place.chapter, place.verse); });
}

QList<Unit> LangDb::coveringEach(const QList<Ref>& kjv)
{
    if (kjv.isEmpty())
        return {};
    // The verses go in as one JSON array of triples, so p.key is the position of a verse in the
    // asked list, and sorting by it keeps the units in that order.
    QByteArray places = "[";
    for (const Ref& ref : kjv) {
        places += '[' + QByteArray::number(ref.book) + ',' + QByteArray::number(ref.chapter) + ',' +
                  QByteArray::number(ref.verse) + "],";
    }
    // Turns the last comma into the outer closing bracket: "[[1,1,1],[1,1,2]," becomes
    // "[[1,1,1],[1,1,2]]".
    places.back() = ']';
    SqlStatement rows = m_db.prepare(
        QStringLiteral("SELECT u.seq FROM json_each(?) p JOIN cov c ON c.book=json_extract(p.value, '$[0]') AND "
                       "c.kchapter=json_extract(p.value, '$[1]') AND c.kverse=json_extract(p.value, '$[2]') "
                       "JOIN unit u ON u.book=c.book AND u.chapter=c.chapter AND u.verse=c.verse "
                       "ORDER BY p.key, u.seq"),
        QString::fromLatin1(places));
    QList<qint64> seqs;
    QSet<qint64> taken;
    while (rows.next()) {
        const qint64 seq = rows.integer(0);
        // A unit that holds two asked verses turns up once for each of them; it is kept where it
        // came first. If one unit holds the first two verses and another the third, the result is
        // two units.
        if (!taken.contains(seq)) {
            taken.insert(seq);
            seqs.append(seq);
        }
    }
    return unitsBySeqs(seqs);
}

// The first in text order of the units covering() would give, or nothing when the edition does not
// hold the verse.
std::optional<Unit> LangDb::holder(const Ref& kjv)
{
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT %1 FROM cov c JOIN unit u ON u.book=c.book AND "
                                                    "u.chapter=c.chapter AND u.verse=c.verse WHERE c.book=? AND "
                                                    "c.kchapter=? AND c.kverse=? ORDER BY u.seq LIMIT 1")
                                         .arg(unitColumns(QStringLiteral("u"))),
                                     kjv.book, kjv.chapter, kjv.verse);
    return firstUnit(rows);
}

// The place is in the edition's own numbering, unlike the King James verse that holder() takes.
std::optional<Unit> LangDb::unitAt(const Ref& place)
{
    SqlStatement rows =
        m_db.prepare(QStringLiteral("SELECT %1 FROM unit WHERE book=? AND chapter=? AND verse=?").arg(unitColumns()),
                     place.book, place.chapter, place.verse);
    return firstUnit(rows);
}

std::optional<Unit> LangDb::unitBySeq(qint64 seq)
{
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT %1 FROM unit WHERE seq=?").arg(unitColumns()), seq);
    return firstUnit(rows);
}

// Maps a verse to its marks in their stored order. Verses without marks have no entry, and a NULL
// text becomes an empty one.
QMap<int, QList<ParaMark>> LangDb::paragraphs(int book, int chapter)
{
    QMap<int, QList<ParaMark>> marks;
    if (!hasParas())
        return marks;
    SqlStatement rows = m_db.prepare(
        QStringLiteral("SELECT verse, word, kind, text FROM para WHERE book=? AND chapter=? ORDER BY verse, ord"), book,
        chapter);
    while (rows.next()) {
        marks[toInt(rows.integer(0))].append(
            ParaMark{toInt(rows.integer(1)), rows.text(2), optionalText(rows, 3).value_or(QString())});
    }
    return marks;
}

// A list, because numberings differ: in an edition with Hebrew chapter numbers, King James Joel 2
// is spread over chapters 2 and 3.
QList<int> LangDb::nativeChaptersForKjv(int book, int kchapter)
{
    QList<int> numbers;
    SqlStatement rows =
        m_db.prepare(QStringLiteral("SELECT DISTINCT chapter FROM cov WHERE book=? AND kchapter=? ORDER BY chapter"),
                     book, kchapter);
    while (rows.next())
        numbers.append(toInt(rows.integer(0)));
    return numbers;
}

KjvPlaceMap LangDb::kjvPlaces(int book)
{
    const auto cached = m_placesCache.constFind(book);
    if (cached != m_placesCache.constEnd())
        return *cached;

    KjvPlaceMap map;
    // Rows come from the last unit to the first, and a later row overwrites the native place, so
    // each King James verse ends up at the first unit that holds it. If units 10 and 12 both hold
    // a verse, 12 is entered first and 10 replaces it. The order list is written on the first
    // meeting only, so it runs from the end of the book to its start. Turning the sort round would
    // change both.
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT c.kchapter, c.kverse, c.chapter, c.verse FROM cov c JOIN "
                                                    "unit u ON u.book=c.book AND u.chapter=c.chapter AND "
                                                    "u.verse=c.verse WHERE c.book=? ORDER BY u.seq DESC"),
                                     book);
    while (rows.next()) {
        const Ref kjv{book, toInt(rows.integer(0)), toInt(rows.integer(1))};
        const Ref native{book, toInt(rows.integer(2)), toInt(rows.integer(3))};
        auto found = map.native.find(kjv);
        if (found == map.native.end()) {
            map.native.insert(kjv, native);
            map.order.append(kjv);
        } else {
            *found = native;
        }
    }

    // m_placesOrder lists the kept books from oldest to newest and must change together with the
    // map. Callers hold copies, so a book dropped here does not affect them.
    if (m_placesOrder.size() >= kPlacesCacheBooks)
        m_placesCache.remove(m_placesOrder.takeFirst());
    m_placesCache.insert(book, map);
    m_placesOrder.append(book);
    return map;
}

QStringList LangDb::textsBefore(int book, qint64 seq)
{
    QStringList texts;
    SqlStatement rows =
        m_db.prepare(QStringLiteral("SELECT text FROM unit WHERE book=? AND seq<? ORDER BY seq"), book, seq);
    while (rows.next())
        texts.append(rows.text(0));
    return texts;
}

// The start is included and the end is not, so neighbouring ranges share no unit: from 10 to 12
// gives units 10 and 11.
QStringList LangDb::textsBetween(int book, qint64 from, qint64 to)
{
    QStringList texts;
    SqlStatement rows = m_db.prepare(
        QStringLiteral("SELECT text FROM unit WHERE book=? AND seq>=? AND seq<? ORDER BY seq"), book, from, to);
    while (rows.next())
        texts.append(rows.text(0));
    return texts;
}

QList<PlaceText> LangDb::pool(const Unit& unit)
{
    QList<PlaceText> places;
    if (hasPool()) {
        SqlStatement rows = m_db.prepare(QStringLiteral("SELECT pbook, pchapter, pverse, label FROM pool WHERE "
                                                        "book=? AND chapter=? AND verse=? ORDER BY ord"),
                                         unit.ref.book, unit.ref.chapter, unit.ref.verse);
        while (rows.next()) {
            places.append({Ref{toInt(rows.integer(0)), toInt(rows.integer(1)), toInt(rows.integer(2))},
                           optionalText(rows, 3).value_or(QString())});
        }
        // Stored rows replace the unit's own King James places rather than adding to them. Without
        // any, those places are used with empty labels, and a unit that has neither gives an empty
        // list.
        if (!places.isEmpty())
            return places;
    }
    for (const Ref& ref : unit.kjv)
        places.append({ref, QString()});
    return places;
}

QSet<int> LangDb::spanHold(const Ref& place)
{
    // The first test needs no query, so an edition without phrase spans never has the table looked
    // for.
    if (!phraseSpans() || !hasSpanHold())
        return {};
    // Book and chapter in one number: book 19, chapter 119 gives 19119. Keys stay distinct as long
    // as chapter numbers are below 1000.
    const int key = place.book * 1000 + place.chapter;
    auto found = m_spanHoldCache.constFind(key);
    if (found == m_spanHoldCache.constEnd()) {
        QMap<int, QSet<int>> held;
        SqlStatement rows = m_db.prepare(QStringLiteral("SELECT verse, word FROM span_hold WHERE book=? AND chapter=?"),
                                         place.book, place.chapter);
        while (rows.next())
            held[toInt(rows.integer(0))].insert(toInt(rows.integer(1)));
        // The whole chapter is kept, even when it holds nothing, so its other verses need no
        // query. A verse without rows gives an empty set.
        found = m_spanHoldCache.insert(key, held);
    }
    return found->value(place.verse);
}

QMap<int, std::pair<int, int>> LangDb::verseSpans(int book)
{
    const auto cached = m_verseSpanCache.constFind(book);
    if (cached != m_verseSpanCache.constEnd())
        return *cached;
    QMap<int, std::pair<int, int>> spans;
    // Verse 0 is left out of the span: a chapter with verses 0 to 31 gives 1 and 31, and one with
    // nothing but verse 0 has no entry.
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT chapter, MIN(verse) AS lo, MAX(verse) AS hi FROM unit "
                                                    "WHERE book=? AND verse>0 GROUP BY chapter"),
                                     book);
    while (rows.next())
        spans.insert(toInt(rows.integer(0)), {toInt(rows.integer(1)), toInt(rows.integer(2))});
    m_verseSpanCache.insert(book, spans);
    return spans;
}

QList<PlaceText> LangDb::plainRange(const Ref& from, const Ref& to)
{
    QList<PlaceText> texts;
    // Both ends are native places, and all units of the two end verses are taken in. If either
    // verse has no unit, its subquery is NULL and BETWEEN matches no row, so the list is empty; it
    // is empty too when the ends are given in reverse.
    SqlStatement rows = m_db.prepare(
        QStringLiteral("SELECT book, chapter, verse, text FROM unit WHERE seq BETWEEN (SELECT MIN(seq) FROM unit WHERE "
                       "book=? AND chapter=? AND verse=?) AND (SELECT MAX(seq) FROM unit WHERE book=? AND chapter=? "
                       "AND verse=?) ORDER BY seq LIMIT ?"),
        from.book, from.chapter, from.verse, to.book, to.chapter, to.verse, kPlainRangeLimit);
    const QString joiner = wordJoin();
    while (rows.next()) {
        const Ref place{toInt(rows.integer(0)), toInt(rows.integer(1)), toInt(rows.integer(2))};
        const QString plain = plainJoined(rows.text(3), joiner);
        // Neighbouring units of one verse become a single entry, which works because the rows are
        // in text order. They are joined by a plain space even where the edition's word joiner is
        // something else.
        if (!texts.isEmpty() && texts.last().first == place)
            texts.last().second += QLatin1Char(' ') + plain;
        else
            texts.append({place, plain});
    }
    return texts;
}

RefLabels& LangDb::labels()
{
    if (!m_labels)
        m_labels = std::make_unique<RefLabels>(*this);
    return *m_labels;
}

EditionPart::~EditionPart() = default;

// Keys are compared as addresses and never read, so each kind of part needs an address of its own
// that stays the same. Null means that nothing was kept under the key; the object remains owned
// here.
EditionPart* LangDb::part(const void* key) const
{
    for (const auto& [owner, kept] : m_parts) {
        if (owner == key)
            return kept.get();
    }
    return nullptr;
}

// Does not look for an earlier part under the same key, and part() would go on finding the older
// one, so ask part() first. The reference is to the part itself, which stays put when the list of
// owners grows.
EditionPart& LangDb::keepPart(const void* key, std::unique_ptr<EditionPart> part)
{
    m_parts.emplace_back(key, std::move(part));
    return *m_parts.back().second;
}

// The lexicon holds a reference to this edition, so it is owned here and must not be used after
// it.
EditionLexicon& LangDb::lexicon()
{
    if (!m_lexicon)
        m_lexicon = std::make_unique<EditionLexicon>(*this);
    return *m_lexicon;
}

const AliasTable& LangDb::aliasTable()
{
    if (!m_aliasTable)
        m_aliasTable = std::make_unique<AliasTable>(buildAliasTable(*this, m_lang));
    return *m_aliasTable;
}

const QHash<int, QString>& LangDb::commonNames()
{
    // An empty result is kept like any other. If the read throws, nothing is kept and the next
    // call tries again.
    if (!m_commonNames)
        m_commonNames = readCommonNames(*this);
    return *m_commonNames;
}

} // namespace qf
