/*
 * Small packs are written into a temporary folder, reopened read only and compared table by table
 * as text. The inputs come from `verse` and `smallEdition`, go through `writeLangPack` or
 * `writeCorePack`, and come back through `rows`, which turns a query into one string per row.
 * Another test corrupts a verse and expects the writer to throw. The last test needs no database
 * and checks the digest and compression helpers on bytes in memory.
 */
#include "PackWriter.h"

#include <QFile>

#include <gtest/gtest.h>

#include "PackFiles.h"
#include "platform/Errors.h"
#include "platform/sql/SqlDatabase.h"
#include "support/TempDir.h"

namespace qf {
namespace {

// The covered King James list starts as the verse's own chapter and number, so `cov` maps a verse
// onto itself unless a test replaces `kjv`. The body comes from the real renderer, so its text and
// word count agree.
PackVerse verse(int book, int chapter, int number, const QString& raw)
{
    return PackVerse{book, chapter, number, {{chapter, number}}, renderOsisVerse(raw)};
}

// Book 43 has a name but no abbreviation, and the credit leaves some fields empty; the first test
// expects NULL for each of them. The build time is fixed so that the `meta` rows can be compared
// exactly.
EditionInfo smallEdition()
{
    EditionInfo e;
    e.lang = QStringLiteral("en");
    e.meta = {{QStringLiteral("label"), QStringLiteral("English")}, {QStringLiteral("version"), QStringLiteral("KJV")}};
    e.bookNames = {{1, QStringLiteral("Genesis")}, {43, QStringLiteral("John")}};
    e.bookAbbrs = {{1, QStringLiteral("Gen")}};
    e.credits = {
        {QStringLiteral("King James Version"), {}, QStringLiteral("Public Domain"), QStringLiteral("text"), {}}};
    e.builtAt = QStringLiteral("2026-01-02T03:04:05Z");
    return e;
}

// Gives each row as its cells joined by a bar. Most queries here have no ORDER BY, so the expected
// lists also depend on the order in which SQLite scans the table, and a changed key or index can
// reorder them.
QStringList rows(SqlDatabase& db, const QString& sql)
{
    QStringList out;
    SqlStatement s = db.prepare(sql);
    while (s.next()) {
        QStringList cells;
        // NULL is spelled out before the fallbacks are tried, so it can't be mistaken for a 0 or
        // an empty text.
        for (int c = 0; c < s.columnCount(); ++c)
            cells << (s.isNull(c) ? QStringLiteral("NULL") : s.textOr(c, QString::number(s.integerOr(c, 0))));
        out << cells.join(u'|');
    }
    return out;
}

TEST(PackWriter, WritesALanguageEditionInTheReadersLayout)
{
    test::TempDir dir;
    const QString path = dir.path(QStringLiteral("lang_en.sqlite"));
    const std::vector<PackVerse> verses{
        verse(1, 1, 1,
              QStringLiteral("In the <w lemma=\"strong:H7225\">beginning</w> <w lemma=\"strong:H0430\">God</w>.")),
        verse(43, 3, 16,
              QStringLiteral("<div sID=\"p1\" type=\"x-p\"/><q who=\"Jesus\">For <w lemma=\"strong:G2316\">God</w> "
                             "<transChange type=\"added\">so</transChange></q> it is.")),
    };
    writeLangPack(path, smallEdition(), verses);
    // No file with the `.tmp` suffix may stay beside the finished pack.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".tmp")));
    SqlDatabase db = SqlDatabase::openReadOnly(path);
    EXPECT_EQ(rows(db, QStringLiteral("SELECT key, value FROM meta")),
              (QStringList{QStringLiteral("label|English"), QStringLiteral("version|KJV"),
                           QStringLiteral("built_at|2026-01-02T03:04:05Z")}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT book, name, name_edition FROM book_name")),
              (QStringList{QStringLiteral("1|Genesis|Genesis"), QStringLiteral("43|John|John")}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT book, abbr FROM book_name")),
              (QStringList{QStringLiteral("1|Gen"), QStringLiteral("43|NULL")}))
        << "a book without a short name leaves it to the reader's fallback";
    // Tags move behind their word in braces without the leading zero (H0430 becomes {H430}), and
    // added words get square brackets. The red range counts words from 0 with both ends included:
    // For, God and so are words 0 to 2, while "it is." stands outside the quotation.
    EXPECT_EQ(rows(db, QStringLiteral("SELECT seq, book, chapter, verse, role, part, text, sup, note, red FROM unit")),
              (QStringList{QStringLiteral("1|1|1|1|verse|NULL|In the beginning{H7225} God{H430}.|NULL|NULL|NULL"),
                           QStringLiteral("2|43|3|16|verse|NULL|For God{G2316} [so] it is.|NULL|NULL|0-2")}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT book, chapter, verse, kchapter, kverse FROM cov")),
              (QStringList{QStringLiteral("1|1|1|1|1"), QStringLiteral("43|3|16|3|16")}));
    EXPECT_EQ(
        rows(db, QStringLiteral("SELECT strongs, book, chapter, verse FROM tag")),
        (QStringList{QStringLiteral("H7225|1|1|1"), QStringLiteral("H430|1|1|1"), QStringLiteral("G2316|43|3|16")}));
    // The paragraph mark stands before the verse's first word, which is word 0, so its position is
    // -1.
    EXPECT_EQ(rows(db, QStringLiteral("SELECT book, chapter, verse, word, kind, text, ord FROM para")),
              QStringList{QStringLiteral("43|3|16|-1|para|NULL|0")});
    EXPECT_EQ(rows(db, QStringLiteral("SELECT text, url, licence, licence_url, kind, book, ord FROM credit")),
              QStringList{QStringLiteral("King James Version|NULL|Public Domain|NULL|text|NULL|0")});
    EXPECT_EQ(
        rows(db, QStringLiteral("SELECT rowid FROM verse_fts WHERE verse_fts MATCH '\"god\"' ORDER BY rank")).size(),
        2);
    // `word` is the lower-case key and `form` keeps the printed spelling. The rows sort by the id
    // as text, which puts G2316 before H430 and H430 before H7225.
    EXPECT_EQ(rows(db, QStringLiteral("SELECT strongs, cap, ord, word, form, n FROM rendering")),
              (QStringList{QStringLiteral("G2316|1500|0|god|God|1"), QStringLiteral("H430|1500|0|god|God|1"),
                           QStringLiteral("H7225|1500|0|beginning|beginning|1")}));
    // H430 and G2316 are both rendered "god", so each lists the other. H7225 shares its word with
    // no other id and gets no row.
    EXPECT_EQ(rows(db, QStringLiteral("SELECT strongs, ord, id, hits, total, forms FROM related")),
              (QStringList{QStringLiteral("G2316|0|H430|1|1|god"), QStringLiteral("H430|0|G2316|1|1|god")}));
    // This edition supplies nothing for these tables, yet they must exist: a query on a missing
    // table fails in SQLite, where an empty one just gives no rows.
    for (const char* table : {"string", "gloss", "topic_label", "kw_label"}) {
        SCOPED_TRACE(table);
        EXPECT_TRUE(db.hasTable(QString::fromUtf8(table)));
    }
}

TEST(PackWriter, MapsAVerseOntoEveryKingJamesVerseItCoversAndIndexesTitlesApart)
{
    test::TempDir dir;
    const QString path = dir.path(QStringLiteral("lang_es.sqlite"));
    PackVerse joined = verse(18, 39, 30, QStringLiteral("Sus pollos chupan la sangre"));
    // Replaces the single place set by `verse`, so one printed verse has to give three `cov` rows,
    // two of them in the next chapter.
    joined.kjv = {{39, 30}, {40, 1}, {40, 2}};
    const std::vector<PackVerse> verses{
        verse(19, 3, 1,
              QStringLiteral("<title canonical=\"true\">A Psalm of David, when he fled from Absalom.</title> LORD, "
                             "how are they increased")),
        joined};
    writeLangPack(path, smallEdition(), verses);
    SqlDatabase db = SqlDatabase::openReadOnly(path);
    // The rows follow the order in which the verses were passed, not the book order: the verse of
    // book 19 comes before that of book 18.
    EXPECT_EQ(rows(db, QStringLiteral("SELECT book, chapter, verse, kchapter, kverse FROM cov")),
              (QStringList{QStringLiteral("19|3|1|3|1"), QStringLiteral("18|39|30|39|30"),
                           QStringLiteral("18|39|30|40|1"), QStringLiteral("18|39|30|40|2")}));
    // The heading's words are found without a column filter and in `title`, but not in `text`,
    // which proves that they are indexed apart. The last query shows that the words after the
    // heading are still searchable. Row 1 is the psalm, the first verse passed.
    const struct
    {
        const char* query;
        QStringList seqs;
    } searches[] = {
        {"\"fled\" AND \"absalom\"", {QStringLiteral("1")}},
        {"title : \"absalom\"", {QStringLiteral("1")}},
        {"text : \"absalom\"", {}},
        {"\"increased\"", {QStringLiteral("1")}},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(s.query);
        SqlStatement q = db.prepare(QStringLiteral("SELECT rowid FROM verse_fts WHERE verse_fts MATCH ?1"),
                                    QString::fromUtf8(s.query));
        QStringList seqs;
        while (q.next())
            seqs << QString::number(q.integer(0));
        EXPECT_EQ(seqs, s.seqs);
    }
}

TEST(PackWriter, RefusesATextThatDoesNotParseBackToItsWords)
{
    test::TempDir dir;
    PackVerse bad = verse(1, 1, 1, QStringLiteral("In the beginning"));
    // The text has three words, so a count of 2 contradicts it and the writer has to refuse the
    // verse.
    bad.body.wordCount = 2;
    EXPECT_THROW(writeLangPack(dir.path(QStringLiteral("lang_en.sqlite")), smallEdition(), {bad}), QfError);
}

TEST(PackWriter, WritesTheCoreFromTheKingJamesTagsAndTheDictionaries)
{
    test::TempDir dir;
    CoreSources core;
    // God is tagged twice in this one verse, but `strongs_occ` must hold a single row for the id
    // and the verse.
    core.kjv = {verse(1, 1, 1,
                      QStringLiteral("In the <w lemma=\"strong:H7225\">beginning</w> "
                                     "<w lemma=\"strong:H0430\">God</w> <w lemma=\"strong:H0430\">God</w>"))};
    // The first entry refers to H433 and to itself; only H433 may reach `strongs_xref`. The second
    // entry repeats the id H430, and the first one wins.
    core.lexicon = {{QStringLiteral("H430"),
                     QStringLiteral("אלהים"),
                     QStringLiteral("'ĕlôhîym"),
                     {},
                     {},
                     QStringLiteral("gods"),
                     QStringLiteral("God"),
                     {QStringLiteral("H433"), QStringLiteral("H430")}},
                    {QStringLiteral("H430"), QStringLiteral("again"), {}, {}, {}, {}, {}, {}}};
    core.naveTopics = {{QStringLiteral("CREATION"), {{1, 1, 1, 3}}}};
    core.builtAt = QStringLiteral("2026-01-02T03:04:05Z");
    core.storedTopicVerses = 1;
    const QString path = dir.path(QStringLiteral("core.sqlite"));
    writeCorePack(path, core);
    SqlDatabase db = SqlDatabase::openReadOnly(path);
    // No book names are passed in, so the writer supplies them itself. Book 22 shows the spaces of
    // a name turned into hyphens in its slug.
    EXPECT_EQ(
        rows(db, QStringLiteral("SELECT id, name, slug, testament FROM book WHERE id IN (1, 22, 66)")),
        (QStringList{QStringLiteral("1|Genesis|genesis|OT"), QStringLiteral("22|Song of Solomon|song-of-solomon|OT"),
                     QStringLiteral("66|Revelation|revelation|NT")}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT id, lemma, translit, pron, definition, kjv_usage FROM strongs")),
              QStringList{QStringLiteral("H430|אלהים|'ĕlôhîym|NULL|gods|God")});
    EXPECT_EQ(rows(db, QStringLiteral("SELECT id, ord, target FROM strongs_xref")),
              QStringList{QStringLiteral("H430|0|H433")});
    EXPECT_EQ(rows(db, QStringLiteral("SELECT strongs, book, chapter, verse FROM strongs_occ")),
              (QStringList{QStringLiteral("H7225|1|1|1"), QStringLiteral("H430|1|1|1")}));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT source, topic, book, chapter, vs, ve FROM topic_ref")),
              QStringList{QStringLiteral("Nave|CREATION|1|1|1|3")});
    EXPECT_EQ(rows(db, QStringLiteral("SELECT key, value FROM meta")),
              QStringList{QStringLiteral("built_at|2026-01-02T03:04:05Z")});
    // Both ids occur in 1:1, which lies in the topic's range 1:1-3, so each is linked to the
    // topic. H430 still counts 1 although it is tagged twice there.
    EXPECT_EQ(rows(db, QStringLiteral("SELECT s.strongs, s.ord, e.source, e.topic, s.n FROM strongs_topic s JOIN "
                                      "topic_entry e ON e.id = s.entry")),
              (QStringList{QStringLiteral("H430|0|Nave|CREATION|1"), QStringLiteral("H7225|0|Nave|CREATION|1")}));
    for (const char* table : {"kjv", "orig_word", "orig_verse", "strongs_sense", "strongs_xcell", "xref"}) {
        SCOPED_TRACE(table);
        EXPECT_TRUE(db.hasTable(QString::fromUtf8(table)));
    }
}

TEST(PackFiles, DigestsAndGzipAreStable)
{
    EXPECT_EQ(sha256Hex("abc"), QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    const QByteArray data = QByteArray("In the beginning God created the heaven and the earth. ").repeated(50);
    const QByteArray packed = gzipBytes(data);
    // Equal input must give equal bytes, or the digest of an unchanged pack would differ from
    // build to build.
    EXPECT_EQ(packed, gzipBytes(data));
    // A gzip header takes 10 bytes, so the reads below stay inside the array.
    ASSERT_GT(packed.size(), 10);
    // The cast matters for the second magic byte: where `char` is signed, 0x8b would read as a
    // negative number and never match.
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);
    EXPECT_EQ(packed.mid(4, 4), QByteArray(4, '\0')); // no time in the header
    // The sentence is 55 bytes long and repeated 50 times, so 2750 bytes must shrink to fewer than
    // 275.
    EXPECT_LT(packed.size(), data.size() / 10);
}

} // namespace
} // namespace qf
