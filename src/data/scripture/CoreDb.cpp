/*
 * Answers lookups on one SQLite database of original-language words, Strong's entries, topics,
 * cross references and comment sections. The constructor reads the meta and book tables at once;
 * the rest is queried when asked for. Tables and columns that a database may lack are probed, and
 * the methods then give empty results or turn to a second source. Costly results such as verse
 * counts, topic lists and search texts stay in members for later calls, so the code relies on the
 * data not changing while it is open. Example verses are ranked from Strong's occurrences,
 * cross-reference counts and the famous-verse list together.
 */
#include "data/scripture/CoreDb.h"

#include <algorithm>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include "data/records/FamousVerses.h"
#include "data/scripture/SoundsLike.h"
#include "platform/Errors.h"

namespace qf {

namespace {

constexpr int kTouchingLimit = 1000;
// High enough to act as no limit, because the verse query needs a number for its LIMIT.
constexpr int kExampleLimit = 1000000;
constexpr int kMostPointed = 3;
// Added to a famous verse's own weight: with weight 0 it scores 6 and passes an ordinary verse of
// weight 5.
constexpr int kFamousBonus = 6;

int toInt(qint64 value)
{
    // Narrows without a range check; the values read through it are expected to fit an int.
    return static_cast<int>(value);
}

// The text form of any column value: digits for numbers, "" for NULL and blobs.
QString textForm(const SqlStatement& row, int column)
{
    // The order of the tries matters only for the type: text is taken as it stands, and a number
    // is tried as an integer before a real, so whole numbers get no decimal form.
    if (const auto text = row.maybeText(column))
        return *text;
    if (const auto number = row.maybeInteger(column))
        return QString::number(*number);
    if (const auto number = row.maybeReal(column))
        return QString::number(*number);
    return {};
}

std::optional<int> optionalInt(const SqlStatement& row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return toInt(row.integer(column));
}

// Reads a word by column position, so the column list of each query that uses it must keep the
// order below; `first` skips leading columns such as the verse number.
OrigWord pageWord(const SqlStatement& row, int first, const Ref& ref)
{
    // Columns from `first`: pos, kind, text, translit, strongs, strongs_qere, morph, gloss, kq.
    OrigWord word;
    word.pos = toInt(row.integer(first));
    // A row without a kind counts as an ordinary word, "w".
    word.kind = row.isNull(first + 1) ? QStringLiteral("w") : row.text(first + 1);
    word.text = row.textOr(first + 2);
    word.translit = row.textOr(first + 3);
    word.strongs = row.textOr(first + 4);
    word.strongsQere = row.textOr(first + 5);
    word.morph = row.textOr(first + 6);
    word.gloss = row.textOr(first + 7);
    word.ref = ref;
    return word;
}

// The counterpart of pageWord for the simpler orig_word table. It has no kind and no second
// Strong's number, so those fields keep their defaults.
OrigWord plainWord(const SqlStatement& row, int first, const Ref& ref)
{
    // Columns from `first`: pos, text, translit, strongs, morph, gloss.
    OrigWord word;
    word.pos = toInt(row.integer(first));
    word.text = row.text(first + 1);
    word.translit = row.textOr(first + 2);
    word.strongs = row.textOr(first + 3);
    word.morph = row.textOr(first + 4);
    word.gloss = row.textOr(first + 5);
    word.ref = ref;
    return word;
}

} // namespace

namespace {

// Lower-cases A to Z in place from byte `from` on. Bytes of multi-byte UTF-8 characters lie
// outside that range and stay as they are, and the length does not change, so offsets into the
// buffer remain valid.
void foldAscii(QByteArray& bytes, qsizetype from)
{
    char* const data = bytes.data();
    for (qsizetype i = from; i < bytes.size(); ++i) {
        if (data[i] >= 'A' && data[i] <= 'Z')
            data[i] = char(data[i] + ('a' - 'A'));
    }
}

} // namespace

// Folds a search text just as lexiconSearchTexts folds its columns, so the two can be compared
// byte by byte. Only ASCII letters lose their case, as with SQLite's default LIKE.
QByteArray likeFolded(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    foldAscii(bytes, 0);
    return bytes;
}

CoreDb::CoreDb(SqlDatabase db, GlyphCheck glyphCheck)
    : m_db(std::move(db)), m_glyphCheck(std::move(glyphCheck)), m_lifetime(std::make_shared<int>(0))
{
    load();
}

CoreDb::~CoreDb() = default;

void CoreDb::load()
{
    {
        // The inner block ends this statement before the next one is prepared.
        SqlStatement rows = m_db.prepare(QStringLiteral("SELECT key, value FROM meta"));
        while (rows.next())
            m_meta.insert(rows.text(0), rows.text(1));
    }
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT id, name, slug, testament FROM book ORDER BY id"));
    while (rows.next()) {
        Book book{toInt(rows.integer(0)), rows.text(1), rows.text(2), rows.text(3)};
        // The copy for the lookup by id has to be made before the book is moved into the list.
        m_bookById.insert(book.id, book);
        m_books.append(std::move(book));
    }
}

void CoreDb::close()
{
    m_db.close();
}

bool CoreDb::hasTable(const QString& name)
{
    // Finds real tables only: a view of the same name does not count, and the name must match in
    // letter case.
    SqlStatement statement =
        m_db.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?"), name);
    return statement.next();
}

// Runs `compute` on the first call and keeps its answer in `field`. Should it throw, the field
// stays empty and the next call tries again. A table added later goes unnoticed once the answer is
// kept.
bool CoreDb::probe(std::optional<bool>& field, const std::function<bool()>& compute)
{
    if (!field)
        field = compute();
    return *field;
}

void CoreDb::check(const QString& text, const QString& place) const
{
    // The check is optional; without one, texts pass through unexamined.
    if (m_glyphCheck)
        m_glyphCheck(text, place);
}

bool CoreDb::hasPageRows()
{
    // Tells only that the table exists. It may still hold no rows for a verse, so callers need
    // their second source even when this is true.
    return probe(m_hasPageRows, [this] { return hasTable(QStringLiteral("il_page")); });
}

bool CoreDb::hasTopicPages()
{
    return probe(m_hasTopicPages, [this] { return hasTable(QStringLiteral("topic_line")); });
}

bool CoreDb::hasStrongsExtras()
{
    // One table stands for the whole group: callers go on to query strongs_occ, strongs_xref and
    // strongs_xcell without testing for them, so a database must bring these together.
    return probe(m_hasStrongsExtras, [this] { return hasTable(QStringLiteral("strongs_sense")); });
}

bool CoreDb::hasTranslitFold()
{
    return probe(m_hasTranslitFold, [this] {
        SqlStatement statement = m_db.prepare(QStringLiteral("PRAGMA table_info(strongs)"));
        while (statement.next()) {
            if (statement.textOr(1) == QLatin1String("translit_f"))
                return true;
        }
        return false;
    });
}

// Gives the highest chapter number, which equals the count as long as chapters run from 1 without
// gaps.
int CoreDb::kjvChapterCount(int book)
{
    SqlStatement row = m_db.prepare(QStringLiteral("SELECT MAX(chapter) AS n FROM kjv WHERE book=?"), book);
    // MAX over no rows still yields one row, holding NULL, so an unknown book is caught by the
    // null test and gives 0.
    if (!row.next() || row.isNull(0))
        return 0;
    return toInt(row.integer(0));
}

QList<int> CoreDb::kjvVerses(int book, int chapter)
{
    QList<int> verses;
    SqlStatement rows =
        m_db.prepare(QStringLiteral("SELECT verse FROM kjv WHERE book=? AND chapter=? ORDER BY verse"), book, chapter);
    while (rows.next())
        verses.append(toInt(rows.integer(0)));
    return verses;
}

// Collects a chapter from two tables, with il_page taking precedence verse by verse. A verse comes
// wholly from one table, so words are not doubled or mixed.
ChapterWords CoreDb::origWordsOfChapter(int book, int chapter)
{
    ChapterWords result;
    // Notes a verse in the list when its first word arrives, so the list follows the order of
    // arrival while the hash gives direct access.
    auto append = [&result](int verse, OrigWord word) {
        auto found = result.byVerse.find(verse);
        if (found == result.byVerse.end()) {
            result.verses.append(verse);
            found = result.byVerse.insert(verse, {});
        }
        found->append(std::move(word));
    };

    if (hasPageRows()) {
        SqlStatement rows = m_db.prepare(
            QStringLiteral("SELECT verse, pos, kind, text, translit, strongs, strongs_qere, morph, gloss, kq FROM "
                           "il_page WHERE book=? AND chapter=? ORDER BY verse, pos"),
            book, chapter);
        while (rows.next()) {
            const int verse = toInt(rows.integer(0));
            append(verse, pageWord(rows, 1, Ref{book, chapter, verse}));
        }
    }
    // This must be a snapshot taken before the second query. Tested against the growing result, a
    // verse found only in orig_word would lose all words after its first, because that first word
    // already lists the verse.
    const QSet<int> fromPages(result.verses.begin(), result.verses.end());
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT verse, pos, text, translit, strongs, morph, gloss FROM "
                                                    "orig_word WHERE book=? AND chapter=? ORDER BY verse, pos"),
                                     book, chapter);
    while (rows.next()) {
        const int verse = toInt(rows.integer(0));
        if (fromPages.contains(verse))
            continue;
        append(verse, plainWord(rows, 1, Ref{book, chapter, verse}));
    }

    // Runs after both sources are merged, so words from either table are checked, in the original
    // script and in transliteration.
    const QString place = QStringLiteral("original words");
    for (int verse : std::as_const(result.verses)) {
        for (const OrigWord& word : std::as_const(result.byVerse[verse])) {
            check(word.text, place);
            check(word.translit, place);
        }
    }
    return result;
}

// The single-verse form of origWordsOfChapter with the same precedence: any il_page row settles
// the verse, and orig_word is read only when there is none. A verse in neither table gives an
// empty list.
QList<OrigWord> CoreDb::origWords(const Ref& ref)
{
    QList<OrigWord> words;
    if (hasPageRows()) {
        SqlStatement rows = m_db.prepare(
            QStringLiteral("SELECT pos, kind, text, translit, strongs, strongs_qere, morph, gloss, kq FROM il_page "
                           "WHERE book=? AND chapter=? AND verse=? ORDER BY pos"),
            ref.book, ref.chapter, ref.verse);
        while (rows.next())
            words.append(pageWord(rows, 0, ref));
        if (!words.isEmpty())
            return words;
    }
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT pos, text, translit, strongs, morph, gloss FROM orig_word "
                                                    "WHERE book=? AND chapter=? AND verse=? ORDER BY pos"),
                                     ref.book, ref.chapter, ref.verse);
    while (rows.next())
        words.append(plainWord(rows, 0, ref));
    return words;
}

std::optional<QString> CoreDb::origVerse(const Ref& ref)
{
    SqlStatement row =
        m_db.prepare(QStringLiteral("SELECT text FROM orig_verse WHERE book=? AND chapter=? AND verse=?"), ref.book,
                     ref.chapter, ref.verse);
    if (!row.next())
        return std::nullopt;
    QString text = row.text(0);
    check(text, QStringLiteral("original verse"));
    return text;
}

// Reads the whole row and picks fields by name, so databases with fewer columns still work: a
// missing column gives an empty string. An unknown id gives nothing.
std::optional<StrongsEntry> CoreDb::strongs(const QString& id)
{
    // The names are read once and used as positions in the SELECT * row below, which relies on
    // both listing the columns in table order.
    if (!m_strongsColumns)
        m_strongsColumns = m_db.columns(QStringLiteral("strongs"));
    SqlStatement row = m_db.prepare(QStringLiteral("SELECT * FROM strongs WHERE id=?"), id);
    if (!row.next())
        return std::nullopt;
    const QStringList& columns = *m_strongsColumns;
    auto field = [&](const char* name) {
        const qsizetype column = columns.indexOf(QLatin1String(name));
        // Goes through textForm because a column may hold a number where text is expected; its
        // digits are then shown.
        return column < 0 || column >= row.columnCount() ? QString() : textForm(row, int(column));
    };
    StrongsEntry entry;
    entry.id = field("id");
    entry.lemma = field("lemma");
    entry.translit = field("translit");
    entry.pron = field("pron");
    entry.derivation = field("derivation");
    entry.definition = field("definition");
    entry.kjvUsage = field("kjv_usage");
    entry.notes = field("notes");
    entry.morph = field("morph");
    entry.pos = field("pos");
    entry.nameMeaning = field("name_meaning");
    return entry;
}

int CoreDb::strongsVerseCount(const QString& id)
{
    // This 0 means that the occurrences are unavailable, and it is not kept among the counts.
    if (!hasStrongsExtras())
        return 0;
    // These kept counts are shared with strongsVerseCounts, so a number counted by either method
    // is not queried again by the other.
    if (const auto kept = m_verseCounts.constFind(id); kept != m_verseCounts.cend())
        return *kept;
    SqlStatement row = m_db.prepare(QStringLiteral("SELECT COUNT(*) AS n FROM strongs_occ WHERE strongs=?"), id);
    // COUNT gives exactly one row even when nothing matches, so the result of next() needs no
    // test; an unknown id is kept with 0.
    row.next();
    const int count = toInt(row.integer(0));
    m_verseCounts.insert(id, count);
    return count;
}

// Counts many ids with at most one query. With "H1" already kept, a request for "H1" and "H2"
// sends only ["H2"] and merges both numbers into the result. Without the occurrence tables the
// result is empty, not filled with zeros.
QHash<QString, int> CoreDb::strongsVerseCounts(const QStringList& ids)
{
    QHash<QString, int> counts;
    if (!hasStrongsExtras())
        return counts;
    QJsonArray missing;
    for (const QString& id : ids) {
        if (const auto kept = m_verseCounts.constFind(id); kept != m_verseCounts.cend())
            counts.insert(id, *kept);
        else if (!counts.contains(id))
            missing.append(id);
    }
    if (!missing.isEmpty()) {
        // The ids travel as one JSON array in a single parameter, so the statement has the same
        // text for any number of them. The inner count gives 0 for ids without occurrences, so
        // they are kept as well.
        SqlStatement rows = m_db.prepare(
            QStringLiteral("SELECT j.value, (SELECT COUNT(*) FROM strongs_occ o WHERE o.strongs=j.value) FROM "
                           "json_each(?) j"),
            QString::fromUtf8(QJsonDocument(missing).toJson(QJsonDocument::Compact)));
        QHash<QString, int> counted;
        while (rows.next())
            counted.insert(rows.text(0), toInt(rows.integer(1)));
        m_verseCounts.insert(counted);
        counts.insert(counted);
    }
    return counts;
}

// Loads the searchable lexicon columns into memory once and hands out a reference to the kept
// copy. The lists run parallel: position i in each belongs to the same strongs row, in rowid
// order.
const LexiconSearchTexts& CoreDb::lexiconSearchTexts()
{
    if (m_lexiconSearchTexts)
        return *m_lexiconSearchTexts;
    // Read as bytes, the texts need no conversion: only their ASCII letters are folded.
    const bool folded = hasTranslitFold();
    // The optional translit_f comes last so that the other column positions stay the same without
    // it. LENGTH is taken from the text and counts characters, which the byte size of the blob
    // would not give. The casts yield the database's own encoding, so comparing with likeFolded
    // needs a UTF-8 database.
    SqlStatement rows = m_db.prepare(
        QStringLiteral("SELECT rowid, id, CAST(lemma AS BLOB), LENGTH(definition), CAST(translit AS BLOB), "
                       "CAST(definition AS BLOB), CAST(kjv_usage AS BLOB)") +
        (folded ? QStringLiteral(", CAST(translit_f AS BLOB)") : QString()) +
        QStringLiteral(" FROM strongs ORDER BY rowid"));
    LexiconSearchTexts read;
    if (folded)
        read.translitFold.emplace();
    // Appends one value to a column's single buffer. The rows "Ab", NULL and "C" give the bytes
    // "ab", zero, "c", zero with starts 0, 3, 3. NULL adds no bytes and shares its start with the
    // next row, so the null flag must be tested first. The zero byte after each text keeps a match
    // from running into the next row.
    auto add = [&rows](LexiconColumn& column, int index) {
        column.starts.append(column.texts.size());
        column.nulls.append(rows.isNull(index));
        if (!rows.isNull(index)) {
            const qsizetype from = column.texts.size();
            column.texts += rows.blob(index);
            foldAscii(column.texts, from);
            column.texts += '\0';
        }
    };
    while (rows.next()) {
        read.rowids.append(rows.integer(0));
        read.ids.append(rows.maybeText(1));
        read.lemmas.append(rows.isNull(2) ? std::nullopt : std::optional<QByteArray>(rows.blob(2)));
        read.definitionLengths.append(rows.maybeInteger(3));
        add(read.translit, 4);
        add(read.definition, 5);
        add(read.kjvUsage, 6);
        if (folded)
            add(*read.translitFold, 7);
    }
    // Stored only after the last row, so a read that fails midway leaves nothing half filled for
    // the next call.
    m_lexiconSearchTexts = std::move(read);
    return *m_lexiconSearchTexts;
}

// Verses come in Bible order and the limit cuts off the end, so a small limit gives the earliest
// occurrences, not the most important ones.
QList<Ref> CoreDb::strongsVerses(const QString& id, int limit)
{
    QList<Ref> verses;
    if (!hasStrongsExtras())
        return verses;
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT book, chapter, verse FROM strongs_occ WHERE strongs=? "
                                                    "ORDER BY book, chapter, verse LIMIT ?"),
                                     id, limit);
    while (rows.next())
        verses.append(Ref{toInt(rows.integer(0)), toInt(rows.integer(1)), toInt(rows.integer(2))});
    return verses;
}

QList<StrongsXref> CoreDb::strongsXrefs(const QString& id)
{
    QList<StrongsXref> related;
    if (!hasStrongsExtras())
        return related;
    // A target without a strongs entry is dropped by the inner join, while one without a
    // strongs_xcell row stays, with its last three columns NULL.
    SqlStatement rows = m_db.prepare(
        QStringLiteral("SELECT x.target, t.lemma, t.translit, k.derivation, k.definition, k.usage FROM strongs_xref x "
                       "JOIN strongs t ON t.id = x.target LEFT JOIN strongs_xcell k ON k.id = x.target WHERE x.id=? "
                       "ORDER BY x.ord"),
        id);
    while (rows.next())
        related.append(StrongsXref{rows.text(0), rows.textOr(1), rows.textOr(2), rows.textOr(3), rows.textOr(4)});
    return related;
}

QList<SenseLine> CoreDb::senses(const QString& id)
{
    QList<SenseLine> lines;
    if (!hasStrongsExtras())
        return lines;
    SqlStatement rows =
        m_db.prepare(QStringLiteral("SELECT depth, text FROM strongs_sense WHERE id=? ORDER BY ord"), id);
    while (rows.next())
        lines.append(SenseLine{toInt(rows.integer(0)), rows.text(1)});
    return lines;
}

// Groups the sections by level. Levels come in sorted order, and the sections within each follow
// their ord.
QList<LevelSections> CoreDb::commentSections()
{
    QList<LevelSections> levels;
    if (!hasTable(QStringLiteral("comment_section")))
        return levels;
    SqlStatement rows =
        m_db.prepare(QStringLiteral("SELECT level, anchor, label_key FROM comment_section ORDER BY level, ord"));
    while (rows.next()) {
        const QString level = rows.text(0);
        auto found = std::find_if(levels.begin(), levels.end(),
                                  [&level](const LevelSections& sections) { return sections.level == level; });
        if (found == levels.end()) {
            levels.append(LevelSections{level, {}});
            // Appending can move the list's storage, so the iterator has to be taken again.
            found = levels.end() - 1;
        }
        found->sections.append(CommentSection{rows.text(1), rows.text(2)});
    }
    return levels;
}

const QList<TopicRef>& CoreDb::allTopics()
{
    if (!m_topics) {
        QList<TopicRef> topics;
        // A topic found in two sources appears twice, side by side, because the names are sorted
        // before the sources. NOCASE ignores case for ASCII letters only.
        SqlStatement rows = m_db.prepare(
            QStringLiteral("SELECT DISTINCT source, topic FROM topic_ref ORDER BY topic COLLATE NOCASE, source"));
        while (rows.next())
            topics.append(TopicRef{rows.text(0), rows.text(1)});
        m_topics = std::move(topics);
    }
    return *m_topics;
}

QList<TopicRef> CoreDb::topicsAt(const Ref& ref)
{
    QList<TopicRef> topics;
    // A topic row covers the verses vs to ve of one chapter, both included, so verse 5 matches a
    // row of 3 to 7. The verse is bound twice, once for each end.
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT DISTINCT source, topic FROM topic_ref WHERE book=? AND "
                                                    "chapter=? AND vs<=? AND ve>=? ORDER BY source, topic"),
                                     ref.book, ref.chapter, ref.verse, ref.verse);
    while (rows.next())
        topics.append(TopicRef{rows.text(0), rows.text(1)});
    return topics;
}

// Prefers the ready-made list in strongs_topic and counts from the occurrences only when that
// table is absent or has nothing for the id. Empty results are kept too, so an id without topics
// is not counted again.
QList<TopicCount> CoreDb::topicsTouching(const QString& id)
{
    // The limit is part of the key because it shapes the counted list; for "H1" the key is
    // "H1/1000".
    const QString key = id + QStringLiteral("/") + QString::number(kTouchingLimit);
    const auto cached = m_touching.constFind(key);
    if (cached != m_touching.constEnd())
        return *cached;
    QList<TopicCount> topics;
    if (hasStrongsExtras()) {
        topics = storedTopicsTouching(id);
        if (topics.isEmpty())
            topics = countTopicsTouching(id);
    }
    m_touching.insert(key, topics);
    return topics;
}

QList<TopicCount> CoreDb::storedTopicsTouching(const QString& id)
{
    QList<TopicCount> topics;
    if (!probe(m_storesTopics, [this] { return hasTable(QStringLiteral("strongs_topic")); }))
        return topics;
    // Order and counts come from the table as stored, and kTouchingLimit is not applied to them.
    SqlStatement rows =
        m_db.prepare(QStringLiteral("SELECT e.source, e.topic, s.n FROM strongs_topic s JOIN "
                                    "topic_entry e ON e.id = s.entry WHERE s.strongs = ? ORDER BY s.ord"),
                     id);
    while (rows.next())
        topics.append(TopicCount{TopicRef{rows.text(0), rows.text(1)}, toInt(rows.integer(2))});
    return topics;
}

QList<TopicCount> CoreDb::countTopicsTouching(const QString& id)
{
    QList<TopicCount> topics;
    // Each verse is packed into one number, so 1, 2, 3 becomes 1002003; this stays unique while
    // chapter and verse are below 1000. DISTINCT is needed because overlapping ranges, or two
    // sources with the same topic, would count a verse more than once. Grouping by topic alone
    // merges the sources and names the first in sort order.
    SqlStatement rows = m_db.prepare(
        QStringLiteral("SELECT t.topic AS topic, MIN(t.source) AS source, COUNT(DISTINCT o.book * 1000000 + "
                       "o.chapter * 1000 + o.verse) AS n FROM strongs_occ o JOIN topic_ref t ON t.book = o.book "
                       "AND t.chapter = o.chapter AND t.vs <= o.verse AND t.ve >= o.verse WHERE o.strongs = ? "
                       "GROUP BY t.topic ORDER BY n DESC, t.topic LIMIT ?"),
        id, kTouchingLimit);
    while (rows.next())
        topics.append(TopicCount{TopicRef{rows.text(1), rows.text(0)}, toInt(rows.integer(2))});
    return topics;
}

QList<TopicRange> CoreDb::topicVerses(const QString& source, const QString& topic)
{
    QList<TopicRange> ranges;
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT DISTINCT book, chapter, vs, ve FROM topic_ref WHERE "
                                                    "source=? AND topic=? ORDER BY book, chapter, vs"),
                                     source, topic);
    while (rows.next()) {
        // The Ref is the first verse of the range; the last is a bare verse number in the same
        // chapter.
        ranges.append(TopicRange{Ref{toInt(rows.integer(0)), toInt(rows.integer(1)), toInt(rows.integer(2))},
                                 toInt(rows.integer(3))});
    }
    return ranges;
}

// Reads a topic's page line by line, source after source. Column positions are looked up by name
// once before the loop, and -1 marks a column the table lacks, so older and fuller table layouts
// pass through the same code.
QList<TopicLine> CoreDb::topicLines(const QString& name)
{
    QList<TopicLine> lines;
    if (!hasTopicPages())
        return lines;
    // The query below selects l.*, so these names give the positions in its rows. Selecting a
    // column of the topic table in front of it would shift them all.
    const QStringList columns = m_db.columns(QStringLiteral("topic_line"));
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT l.* FROM topic t JOIN topic_line l ON l.topic = t.id "
                                                    "WHERE t.name=? ORDER BY l.source, l.ord"),
                                     name);
    // A column the table lacks reads like NULL.
    auto at = [&columns](const char* column) { return int(columns.indexOf(QLatin1String(column))); };
    const int source = at("source");
    const int kind = at("kind");
    const int depth = at("depth");
    auto text = [&rows](int column) { return column < 0 ? QString() : rows.textOr(column); };
    auto number = [&rows](int column) { return column < 0 ? std::nullopt : optionalInt(rows, column); };
    const int style = at("style"), num = at("num"), lineText = at("text"), label = at("label"), link = at("link");
    const int mapLabel = at("map_label"), sicLabel = at("sic_label"), joinMark = at("join_mark");
    const int book = at("book"), chapter = at("chapter"), vs = at("vs"), ve = at("ve"), endChapter = at("end_chapter");
    const int mapChapter = at("map_chapter"), mapVerse = at("map_verse"), sicBook = at("sic_book");
    const int sicChapter = at("sic_chapter"), sicVerse = at("sic_verse");
    if (source < 0 || kind < 0)
        throw QfError(ErrorKind::Type, QStringLiteral("topic_line lacks source or kind"));
    while (rows.next()) {
        TopicLine line;
        line.source = toInt(rows.integer(source));
        line.kind = rows.text(kind);
        // A missing column and a NULL both mean depth 0, the outermost level.
        line.depth = depth < 0 || rows.isNull(depth) ? 0 : toInt(rows.integer(depth));
        line.style = text(style);
        line.num = text(num);
        line.text = text(lineText);
        line.book = number(book);
        line.chapter = number(chapter);
        line.vs = number(vs);
        line.ve = number(ve);
        line.endChapter = number(endChapter);
        line.label = text(label);
        line.link = text(link);
        line.mapChapter = number(mapChapter);
        line.mapVerse = number(mapVerse);
        line.mapLabel = text(mapLabel);
        line.sicBook = number(sicBook);
        line.sicChapter = number(sicChapter);
        line.sicVerse = number(sicVerse);
        line.sicLabel = text(sicLabel);
        line.joinMark = text(joinMark);
        lines.append(std::move(line));
    }
    return lines;
}

const QHash<int, QString>& CoreDb::topicSourceHeading()
{
    // Kept even when empty, so a database without topic pages is asked only once.
    if (!m_topicSourceHeading) {
        QHash<int, QString> headings;
        if (hasTopicPages()) {
            SqlStatement rows = m_db.prepare(QStringLiteral("SELECT id, heading FROM topic_source"));
            while (rows.next())
                headings.insert(toInt(rows.integer(0)), rows.textOr(1));
        }
        m_topicSourceHeading = std::move(headings);
    }
    return *m_topicSourceHeading;
}

QList<XRef> CoreDb::xrefs(const Ref& ref)
{
    QList<XRef> refs;
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT keyword, kind, tbook, tchapter, tvs, tve FROM xref WHERE "
                                                    "book=? AND chapter=? AND verse=? ORDER BY ord"),
                                     ref.book, ref.chapter, ref.verse);
    while (rows.next()) {
        refs.append(XRef{rows.textOr(0), rows.text(1), toInt(rows.integer(2)), toInt(rows.integer(3)),
                         toInt(rows.integer(4)), toInt(rows.integer(5))});
    }
    return refs;
}

const QHash<qint64, int>& CoreDb::pointedTo()
{
    if (!m_pointedTo) {
        QHash<qint64, int> counts;
        // Counts direct references by the first verse they point to: one to verses 3 to 7 adds to
        // verse 3 alone. Verses that nothing points to have no entry, so readers must supply 0
        // themselves.
        SqlStatement rows = m_db.prepare(QStringLiteral(
            "SELECT tbook, tchapter, tvs, COUNT(*) AS n FROM xref WHERE kind='direct' GROUP BY tbook, tchapter, tvs"));
        while (rows.next()) {
            const Ref target{toInt(rows.integer(0)), toInt(rows.integer(1)), toInt(rows.integer(2))};
            counts.insert(target.packed(), toInt(rows.integer(3)));
        }
        m_pointedTo = std::move(counts);
    }
    return *m_pointedTo;
}

// Ranks the verses and returns the best kMostPointed of them, or fewer when fewer are given. With
// weights the score decides first; without them, or on equal scores, famous verses lead by their
// place in that list, then the verses most pointed to, then Bible order.
QList<PointedVerse> CoreDb::mostPointedTo(const QList<Ref>& verses, const VerseWeights& own)
{
    const QHash<qint64, int>& counts = pointedTo();
    struct Candidate
    {
        PointedVerse verse;
        std::optional<int> place;
        int score = 0;
    };
    QList<Candidate> candidates;
    candidates.reserve(verses.size());
    for (const Ref& ref : verses) {
        Candidate candidate{PointedVerse{ref, counts.value(ref.packed(), 0)}, famousPlace(ref), 0};
        // Without weights the score stays 0 and the comparison below leaves it out.
        if (!own.isEmpty())
            candidate.score = own.value(ref, 0) + (candidate.place ? kFamousBonus : 0);
        candidates.append(candidate);
    }
    const bool weighed = !own.isEmpty();
    std::stable_sort(candidates.begin(), candidates.end(), [weighed](const Candidate& a, const Candidate& b) {
        if (weighed && a.score != b.score)
            return a.score > b.score;
        if (a.place.has_value() != b.place.has_value())
            return a.place.has_value();
        // Here both verses have a place or neither has, so testing one of them is enough before
        // reading both.
        if (a.place && *a.place != *b.place)
            return *a.place < *b.place;
        if (a.verse.inCount != b.verse.inCount)
            return a.verse.inCount > b.verse.inCount;
        // The last test leaves no ties between different verses, so the outcome does not depend on
        // the order of the input.
        return a.verse.ref < b.verse.ref;
    });
    QList<PointedVerse> best;
    for (qsizetype i = 0; i < candidates.size() && i < kMostPointed; ++i)
        best.append(candidates[i].verse);
    return best;
}

QList<PointedVerse> CoreDb::exampleVerses(const QString& id, const VerseWeights& weights)
{
    // Weighted results depend on the caller's weights, which the key does not contain, so they are
    // neither kept nor read from the kept ones.
    if (!weights.isEmpty())
        return mostPointedTo(strongsVerses(id, kExampleLimit), weights);
    // The 3 in the key is the number of verses returned, kMostPointed, and has to follow it if
    // that changes.
    const QString key = id + QStringLiteral("/3");
    const auto cached = m_examples.constFind(key);
    if (cached != m_examples.constEnd())
        return *cached;
    QList<PointedVerse> examples = mostPointedTo(strongsVerses(id, kExampleLimit));
    m_examples.insert(key, examples);
    return examples;
}

// The first index set stays for good, so pointers to it remain valid while this object lives. An
// index handed in later is destroyed, as ownership has already passed to this call.
void CoreDb::setHeardIndex(std::unique_ptr<HeardIndex> index)
{
    if (!m_heard)
        m_heard = std::move(index);
}

} // namespace qf
