/*
 * Writes the two kinds of SQLite pack: one for a language edition, one for the core data shared by
 * all editions. Both follow the same path: createPack opens a temporary file with the schema, one
 * transaction fills the main tables through prepared statements, the study tables are added after
 * it, and finishPack closes the file and moves it to its final name. That order must hold, because
 * the final name is touched only in the last step, so a build that stops earlier leaves the
 * previous pack in place. Verse text arrives already tagged and is parsed again here to index its
 * Strong's ids.
 */
#include "PackWriter.h"

#include <set>
#include <tuple>

#include <QFile>

#include "Books.h"
#include "OriginalTables.h"
#include "StudyTables.h"
#include "data/records/TaggedText.h"
#include "data/search/WordSets.h"
#include "platform/Errors.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlTransaction.h"

namespace qf {

namespace {

// Tables of a language pack. The table cov links a verse in the edition's own numbering to each
// KJV place it covers, with an index for either direction. The full-text table has content='', so
// SQLite keeps only the index and not the text: a hit yields just a rowid, which has to equal
// unit.seq for the verse to be found.
const char* const kLangSchema = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE book_name(book INTEGER PRIMARY KEY, name TEXT NOT NULL, name_edition TEXT NOT NULL, abbr TEXT);
CREATE TABLE string(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE unit(seq INTEGER PRIMARY KEY, book INTEGER NOT NULL, chapter INTEGER NOT NULL,
    verse INTEGER NOT NULL, role TEXT NOT NULL, part INTEGER, text TEXT NOT NULL, sup TEXT,
    note TEXT, red TEXT);
CREATE INDEX unit_place ON unit(book, chapter, verse);
CREATE TABLE cov(book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
    kchapter INTEGER NOT NULL, kverse INTEGER NOT NULL);
CREATE INDEX cov_native ON cov(book, chapter, verse);
CREATE INDEX cov_kjv ON cov(book, kchapter, kverse);
CREATE TABLE gloss(id TEXT NOT NULL, text TEXT NOT NULL);
CREATE INDEX gloss_id ON gloss(id);
CREATE TABLE tag(strongs TEXT NOT NULL, book INTEGER NOT NULL, chapter INTEGER NOT NULL,
    verse INTEGER NOT NULL);
CREATE INDEX tag_strongs ON tag(strongs, book, chapter, verse);
CREATE INDEX tag_place ON tag(book, chapter, verse);
CREATE TABLE topic_label(topic TEXT NOT NULL, text TEXT NOT NULL, mt INTEGER NOT NULL);
CREATE TABLE kw_label(book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
    keyword TEXT NOT NULL, text TEXT NOT NULL, mt INTEGER NOT NULL);
CREATE TABLE para(book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
    word INTEGER NOT NULL, kind TEXT NOT NULL, text TEXT, ord INTEGER NOT NULL);
CREATE INDEX para_place ON para(book, chapter);
CREATE TABLE credit(text TEXT NOT NULL, url TEXT, licence TEXT, licence_url TEXT, kind TEXT,
    book INTEGER, ord INTEGER NOT NULL);
-- How the edition renders each Strong's id (cap 200 only where it leaves units out) and the related
-- families of each id, worked out once here for the word study.
CREATE TABLE rendering(strongs TEXT NOT NULL, cap INTEGER NOT NULL, ord INTEGER NOT NULL, word TEXT NOT NULL,
    form TEXT NOT NULL, n INTEGER NOT NULL, PRIMARY KEY(strongs, cap, ord)) WITHOUT ROWID;
CREATE TABLE related(strongs TEXT NOT NULL, ord INTEGER NOT NULL, id TEXT NOT NULL, hits INTEGER NOT NULL,
    total INTEGER NOT NULL, forms TEXT NOT NULL, PRIMARY KEY(strongs, ord)) WITHOUT ROWID;
-- Prefix indexes for the common short stems that searches end in "*" ("the*", "unto*").
-- A psalm's title is searched in a column of its own, so a hit can tell it from the verse.
CREATE VIRTUAL TABLE verse_fts USING fts5(text, title, content='', tokenize='unicode61 remove_diacritics 2',
    prefix='3 4 5');
)sql";

// Tables of the core pack. Places are book, chapter and verse numbers throughout, and most tables
// have an index that starts with the columns they are looked up by. The table kjv holds nothing
// but its key, so WITHOUT ROWID stores each place once instead of in a table and an index.
const char* const kCoreSchema = R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE book(id INTEGER PRIMARY KEY, name TEXT NOT NULL, slug TEXT NOT NULL, testament TEXT NOT NULL);
CREATE TABLE kjv(book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
    PRIMARY KEY(book, chapter, verse)) WITHOUT ROWID;
CREATE TABLE orig_word(book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
    pos INTEGER NOT NULL, text TEXT NOT NULL, translit TEXT, strongs TEXT, morph TEXT, gloss TEXT);
CREATE INDEX orig_word_place ON orig_word(book, chapter, verse, pos);
CREATE TABLE il_page(book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
    pos INTEGER NOT NULL, kind TEXT, text TEXT, translit TEXT, strongs TEXT, strongs_qere TEXT,
    morph TEXT, gloss TEXT, kq INTEGER);
CREATE INDEX il_page_place ON il_page(book, chapter, verse, pos);
CREATE TABLE orig_verse(book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
    text TEXT NOT NULL);
CREATE INDEX orig_verse_place ON orig_verse(book, chapter, verse);
CREATE TABLE strongs(id TEXT PRIMARY KEY, lemma TEXT, translit TEXT, pron TEXT, derivation TEXT,
    definition TEXT, kjv_usage TEXT, notes TEXT, morph TEXT, pos TEXT, name_meaning TEXT);
CREATE TABLE strongs_occ(strongs TEXT NOT NULL, book INTEGER NOT NULL, chapter INTEGER NOT NULL,
    verse INTEGER NOT NULL);
CREATE INDEX strongs_occ_id ON strongs_occ(strongs, book, chapter, verse);
CREATE INDEX strongs_occ_place ON strongs_occ(book, chapter, verse);
CREATE TABLE strongs_sense(id TEXT NOT NULL, ord INTEGER NOT NULL, depth INTEGER NOT NULL, text TEXT NOT NULL);
CREATE INDEX strongs_sense_id ON strongs_sense(id, ord);
CREATE TABLE strongs_xref(id TEXT NOT NULL, ord INTEGER NOT NULL, target TEXT NOT NULL);
CREATE INDEX strongs_xref_id ON strongs_xref(id, ord);
CREATE TABLE strongs_xcell(id TEXT PRIMARY KEY, derivation TEXT, definition TEXT, usage TEXT);
CREATE TABLE xref(book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
    ord INTEGER NOT NULL, keyword TEXT, kind TEXT NOT NULL, tbook INTEGER NOT NULL,
    tchapter INTEGER NOT NULL, tvs INTEGER NOT NULL, tve INTEGER NOT NULL);
CREATE INDEX xref_place ON xref(book, chapter, verse, ord);
CREATE TABLE topic_ref(source TEXT NOT NULL, topic TEXT NOT NULL, book INTEGER NOT NULL,
    chapter INTEGER NOT NULL, vs INTEGER NOT NULL, ve INTEGER NOT NULL);
CREATE INDEX topic_ref_place ON topic_ref(book, chapter, vs, ve, topic, source);
CREATE INDEX topic_ref_topic ON topic_ref(source, topic);
-- The topics touching the commonest ids, in the order a word study lists them.
CREATE TABLE topic_entry(id INTEGER PRIMARY KEY, source TEXT NOT NULL, topic TEXT NOT NULL);
CREATE TABLE strongs_topic(strongs TEXT NOT NULL, ord INTEGER NOT NULL, entry INTEGER NOT NULL, n INTEGER NOT NULL,
    PRIMARY KEY(strongs, ord)) WITHOUT ROWID;
CREATE TABLE credit(text TEXT NOT NULL, url TEXT, licence TEXT, licence_url TEXT, kind TEXT,
    book INTEGER, ord INTEGER NOT NULL);
)sql";

// Lets optional columns hold NULL for a missing value, so that a reader has one form of "none" to
// test for and not two.
std::optional<QString> orNull(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// A fresh database at a temporary name; the caller renames it into place when complete.
SqlDatabase createPack(const QString& tempPath, const char* schema)
{
    // A file left by a run that broke off would still hold its tables, and the CREATE TABLE
    // statements would fail on them.
    QFile::remove(tempPath);
    // With journal and syncing off, a crash can ruin this file. That is acceptable only because it
    // is a temporary one that the next run deletes. A negative cache size counts KiB, so 262144
    // means 256 MiB.
    SqlDatabase db = SqlDatabase::openReadWrite(tempPath);
    // A cache that holds the whole pack: pages are written once, at the end, not spilled and reread.
    db.exec(QStringLiteral("PRAGMA page_size=4096; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; "
                           "PRAGMA cache_size=-262144; PRAGMA temp_store=MEMORY;"));
    db.exec(QString::fromUtf8(schema));
    return db;
}

void finishPack(SqlDatabase& db, const QString& tempPath, const QString& path)
{
    // ANALYZE stores statistics on the indexes for the query planner, so it has to run when all
    // the rows are in.
    db.exec(QStringLiteral("ANALYZE;"));
    // The connection is closed before the move, so that no handle is open on the file while it
    // changes its name.
    db.close();
    // QFile::rename refuses to replace an existing file, so the old pack is removed first.
    QFile::remove(path);
    if (!QFile::rename(tempPath, path))
        throw QfError(ErrorKind::Io, QStringLiteral("cannot move ") + tempPath + QStringLiteral(" to ") + path);
}

void writeCredits(SqlDatabase& db, const QList<SourceCredit>& credits)
{
    // The parameter numbers do not follow the column order: licence_url is the fourth column but
    // takes ?6, while kind takes ?4 and ord ?5. The bind calls below go by these numbers. The book
    // is NULL on these rows.
    SqlStatement insert = db.prepare(QStringLiteral(
        "INSERT INTO credit(text, url, licence, licence_url, kind, book, ord) VALUES(?1, ?2, ?3, ?6, ?4, NULL, ?5)"));
    int ord = 0;
    for (const SourceCredit& credit : credits) {
        insert.reset();
        insert.bind(1, credit.text);
        insert.bind(2, orNull(credit.url));
        insert.bind(3, orNull(credit.licence));
        insert.bind(4, orNull(credit.kind));
        // The order number starts at 0 and keeps the credits in the order of the list.
        insert.bind(5, ord++);
        insert.bind(6, orNull(credit.licenceUrl));
        insert.runToEnd();
    }
}

// The Strong's ids of a tagged text, plain and parenthesised, in order, without repeats.
QStringList tagsOf(const QList<Word>& words)
{
    QStringList ids;
    for (const Word& word : words) {
        // Within one word the plain tags come before the parenthesised ones. A word with G2316 and
        // a parenthesised G3588, followed by another with G2316, gives G2316, G3588. The list is
        // searched in line, which is fine for the few ids of one verse.
        for (const QString& id : word.tags + word.parenTags) {
            if (!ids.contains(id))
                ids << id;
        }
    }
    return ids;
}

// Gives a place for error messages, for instance "43.3.16" for book 43, chapter 3, verse 16.
QString placeText(const PackVerse& v)
{
    return QString::number(v.book) + u'.' + QString::number(v.chapter) + u'.' + QString::number(v.verse);
}

} // namespace

// Fills the verse tables in one pass over the verses, in the order given, which also becomes the
// order of unit.seq. The study tables and word sets follow once those rows are in.
void writeLangPack(const QString& path, const EditionInfo& edition, const std::vector<PackVerse>& verses)
{
    // The temporary file sits beside the final one, so the closing move is a rename within one
    // directory and not a copy across disks.
    const QString tempPath = path + QStringLiteral(".tmp");
    SqlDatabase db = createPack(tempPath, kLangSchema);
    // One transaction spans all the inserts; without it SQLite would commit after every row. The
    // statements are prepared once and reused, and each row binds every parameter anew, so no
    // value of the row before can linger.
    SqlTransaction::run(db, [&] {
        SqlStatement meta = db.prepare(QStringLiteral("INSERT INTO meta(key, value) VALUES(?1, ?2)"));
        auto putMeta = [&](const QString& key, const QString& value) {
            meta.reset();
            meta.bind(1, key);
            meta.bind(2, value);
            meta.runToEnd();
        };
        for (const auto& [key, value] : edition.meta)
            putMeta(key, value);
        // The key is the table's primary key, so edition.meta must not hold "built_at" itself, or
        // this insert breaks the constraint.
        putMeta(QStringLiteral("built_at"), edition.builtAt);

        // The parameter ?2 is used twice, so name and name_edition start out with the same text.
        SqlStatement name =
            db.prepare(QStringLiteral("INSERT INTO book_name(book, name, name_edition, abbr) VALUES(?1, ?2, ?2, ?3)"));
        for (const auto& [book, text] : edition.bookNames) {
            name.reset();
            name.bind(1, book);
            name.bind(2, text);
            // An edition need not have an abbreviation for each book; a book without one gets
            // NULL.
            const auto abbr = edition.bookAbbrs.constFind(book);
            name.bind(3, abbr != edition.bookAbbrs.constEnd() ? std::optional<QString>(*abbr) : std::nullopt);
            name.runToEnd();
        }

        // Each row is a whole verse here, so the role is fixed and part stays NULL.
        SqlStatement unit =
            db.prepare(QStringLiteral("INSERT INTO unit(seq, book, chapter, verse, role, part, text, sup, note, red) "
                                      "VALUES(?1, ?2, ?3, ?4, 'verse', NULL, ?5, ?6, ?7, ?8)"));
        SqlStatement cov = db.prepare(
            QStringLiteral("INSERT INTO cov(book, chapter, verse, kchapter, kverse) VALUES(?1, ?2, ?3, ?4, ?5)"));
        SqlStatement tag =
            db.prepare(QStringLiteral("INSERT INTO tag(strongs, book, chapter, verse) VALUES(?1, ?2, ?3, ?4)"));
        SqlStatement para = db.prepare(QStringLiteral(
            "INSERT INTO para(book, chapter, verse, word, kind, text, ord) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
        SqlStatement fts = db.prepare(QStringLiteral("INSERT INTO verse_fts(rowid, text, title) VALUES(?1, ?2, ?3)"));
        // Numbers the verses from 1 and ties two tables together: the same value is the key of the
        // unit row and the rowid of the full-text row. Both inserts must use it before it moves
        // on.
        qint64 seq = 0;
        for (const PackVerse& v : verses) {
            const QList<Word> words = parseTagged(v.body.text);
            // Paragraph marks and red-letter ranges point at words by index. If the parser counted
            // other words than the renderer did, they would land on the wrong ones, so a mismatch
            // stops the build and names the verse.
            if (words.size() != v.body.wordCount)
                throw QfError(ErrorKind::Format, QStringLiteral("tagged text of ") + placeText(v) +
                                                     QStringLiteral(" does not parse back to its words"));
            ++seq;
            unit.reset();
            unit.bind(1, seq);
            unit.bind(2, v.book);
            unit.bind(3, v.chapter);
            unit.bind(4, v.verse);
            unit.bind(5, v.body.text);
            // Superscription, note and red ranges are empty for verses that have none, and are
            // stored as NULL then.
            unit.bind(6, orNull(v.body.sup));
            unit.bind(7, orNull(v.body.note));
            unit.bind(8, orNull(v.body.red));
            unit.runToEnd();

            // A verse may cover several KJV verses or none, and gets one row for each. Only
            // chapter and verse can differ; the book is taken to be the same on both sides.
            for (const VersePlace& k : v.kjv) {
                cov.reset();
                cov.bind(1, v.book);
                cov.bind(2, v.chapter);
                cov.bind(3, v.verse);
                cov.bind(4, k.chapter);
                cov.bind(5, k.verse);
                cov.runToEnd();
            }

            // The ids of a psalm's title are filed under the verse it belongs to. Both lists are
            // joined before tagsOf runs, so an id found in title and verse still gives one row.
            // This comes after the word count check, which concerns the verse text alone.
            QList<Word> tagged = words;
            if (!v.body.sup.isEmpty())
                tagged += parseTagged(v.body.sup);
            for (const QString& id : tagsOf(tagged)) {
                tag.reset();
                tag.bind(1, id);
                tag.bind(2, v.book);
                tag.bind(3, v.chapter);
                tag.bind(4, v.verse);
                tag.runToEnd();
            }

            // The order number starts again at 0 for each verse and keeps marks on the same word
            // apart: two marks that both stand before the verse have word -1, and get 0 and 1.
            int ord = 0;
            for (const ParaMark& mark : v.body.marks) {
                para.reset();
                para.bind(1, v.book);
                para.bind(2, v.chapter);
                para.bind(3, v.verse);
                para.bind(4, mark.word);
                para.bind(5, mark.kind);
                para.bind(6, orNull(mark.text));
                para.bind(7, ord++);
                para.runToEnd();
            }

            fts.reset();
            fts.bind(1, seq);
            // The index takes the plain form, so that the tags do not become searchable words. The
            // title goes into its own column even when it is empty.
            fts.bind(2, plainText(v.body.text));
            fts.bind(3, plainText(v.body.sup));
            fts.runToEnd();
        }
        // The credits belong to the same transaction as the verses.
        writeCredits(db, edition.credits);
    });
    // This runs after the transaction that fills the tables, not inside it, and is given the path
    // of the temporary file as well as the open database. It must come before finishPack, which
    // closes the one and renames the other.
    writeEditionStudyTables(db, tempPath, edition.lang);
    // Terms and phrases in a thirtieth of the verses or more; rarer ones the index finds fast.
    SqlTransaction::run(db, [&] { WordSets::write(db, 1000, 16); });
    // Comes last so that the statistics take in the study tables and word sets too.
    finishPack(db, tempPath, path);
}

// Fills the core tables from sources already read into memory: books, KJV places with the ids
// found in them, the dictionary, topics, original texts and credits. The steps mirror
// writeLangPack, with its own schema and study tables.
void writeCorePack(const QString& path, const CoreSources& sources)
{
    const QString tempPath = path + QStringLiteral(".tmp");
    SqlDatabase db = createPack(tempPath, kCoreSchema);
    SqlTransaction::run(db, [&] {
        // A single row needs no statement kept for reuse, so it is run directly.
        db.run(QStringLiteral("INSERT INTO meta(key, value) VALUES('built_at', ?1)"), sources.builtAt);

        SqlStatement book =
            db.prepare(QStringLiteral("INSERT INTO book(id, name, slug, testament) VALUES(?1, ?2, ?3, ?4)"));
        // Book ids run from 1 to 66 without gaps, and the other tables refer to books by these
        // numbers.
        for (int id = 1; id <= 66; ++id) {
            const BookInfo& info = bookInfo(id);
            book.reset();
            book.bind(1, id);
            book.bind(2, QString::fromUtf8(info.name));
            book.bind(3, QString::fromUtf8(info.slug));
            book.bind(4, testamentOf(id));
            book.runToEnd();
        }

        SqlStatement kjv = db.prepare(QStringLiteral("INSERT INTO kjv(book, chapter, verse) VALUES(?1, ?2, ?3)"));
        SqlStatement occ =
            db.prepare(QStringLiteral("INSERT INTO strongs_occ(strongs, book, chapter, verse) VALUES(?1, ?2, ?3, ?4)"));
        // The ids of the original words are grouped by verse once, before the loop, so that each
        // KJV verse needs one hash lookup and not a search through all the words.
        const QHash<qint64, QStringList> originalIds = originalIdsByVerse(sources.originalWords);
        for (const PackVerse& v : sources.kjv) {
            // The place is the primary key of kjv, so the source must list each verse once; a
            // repeat would make the insert fail.
            kjv.reset();
            kjv.bind(1, v.book);
            kjv.bind(2, v.chapter);
            kjv.bind(3, v.verse);
            kjv.runToEnd();
            QList<Word> words = parseTagged(v.body.text);
            if (!v.body.sup.isEmpty())
                words += parseTagged(v.body.sup);
            // An occurrence counts if the id is tagged in the KJV text, in its superscription or
            // in the original words. If the tags give G1063 and G2316 and the original gives G2316
            // and G3588, only G3588 is added, and the verse gets three rows.
            QStringList ids = tagsOf(words);
            // A verse without original words yields an empty list here and keeps just its KJV
            // tags. Original words at a place that sources.kjv does not list get no row in
            // strongs_occ, since the loop goes by the KJV verses.
            for (const QString& id : originalIds.value(verseKey(v.book, v.chapter, v.verse))) {
                if (!ids.contains(id))
                    ids << id;
            }
            for (const QString& id : std::as_const(ids)) {
                occ.reset();
                occ.bind(1, id);
                occ.bind(2, v.book);
                occ.bind(3, v.chapter);
                occ.bind(4, v.verse);
                occ.runToEnd();
            }
        }

        SqlStatement strongs = db.prepare(
            QStringLiteral("INSERT INTO strongs(id, lemma, translit, pron, derivation, definition, kjv_usage) "
                           "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
        SqlStatement xcell = db.prepare(
            QStringLiteral("INSERT INTO strongs_xcell(id, derivation, definition, usage) VALUES(?1, ?2, ?3, ?4)"));
        SqlStatement related =
            db.prepare(QStringLiteral("INSERT INTO strongs_xref(id, ord, target) VALUES(?1, ?2, ?3)"));
        // Remembers the ids already written. The id is the primary key of both strongs and
        // strongs_xcell, so a second entry with the same number would break the insert.
        std::set<QString> seen;
        for (const LexiconEntry& e : sources.lexicon) {
            if (!seen.insert(e.id).second)
                continue; // a dictionary that repeats a number keeps its first entry
            strongs.reset();
            strongs.bind(1, e.id);
            strongs.bind(2, orNull(e.lemma));
            strongs.bind(3, orNull(e.translit));
            strongs.bind(4, orNull(e.pron));
            strongs.bind(5, orNull(e.derivation));
            strongs.bind(6, orNull(e.definition));
            strongs.bind(7, orNull(e.kjvUsage));
            strongs.runToEnd();
            // The same derivation, definition and usage texts go into strongs_xcell as into
            // strongs, under the same id.
            xcell.reset();
            xcell.bind(1, e.id);
            xcell.bind(2, orNull(e.derivation));
            xcell.bind(3, orNull(e.definition));
            xcell.bind(4, orNull(e.kjvUsage));
            xcell.runToEnd();
            int ord = 0;
            for (const QString& target : e.related) {
                // A reference of an entry to itself is left out. The order number moves on only
                // for rows that are written, so it has no gaps: for entry G25, the list G26, G25,
                // G5368 gives G26 the number 0 and G5368 the number 1.
                if (target == e.id)
                    continue;
                related.reset();
                related.bind(1, e.id);
                related.bind(2, ord++);
                related.bind(3, target);
                related.runToEnd();
            }
        }

        // The source is fixed in the statement because this loop writes the topics of one source
        // only.
        SqlStatement topic = db.prepare(QStringLiteral(
            "INSERT INTO topic_ref(source, topic, book, chapter, vs, ve) VALUES('Nave', ?1, ?2, ?3, ?4, ?5)"));
        for (const auto& [name, ranges] : sources.naveTopics) {
            // Each range becomes one row with its first and last verse in a single chapter; it is
            // not spread out into single verses. A topic without ranges leaves no row here.
            for (const TopicRange& r : ranges) {
                topic.reset();
                topic.bind(1, name);
                topic.bind(2, r.book);
                topic.bind(3, r.chapter);
                topic.bind(4, r.vs);
                topic.bind(5, r.ve);
                topic.runToEnd();
            }
        }
        // The outlines, original texts and credits are written through the same connection within
        // the transaction that is still open.
        writeTopicOutlines(db, sources.naveOutlines);
        writeOriginalTables(db, sources.originalWords, sources.originalVerses);
        writeCredits(db, sources.credits);
    });
    // As with a language pack, the study tables come after the main transaction and before the
    // file is closed and renamed.
    writeCoreStudyTables(db, tempPath, sources.storedTopicVerses);
    finishPack(db, tempPath, path);
}

} // namespace qf
