/*
 * Checks what WordStudy::read gathers for a Strong's number: a heading word, a gloss, example
 * verses, counted renderings, topics and related numbers. The fixture pairs a small core, which
 * lists verses and definitions, with an English edition whose tagged texts supply the renderings;
 * read() joins the two and lets a test swap in another primary language for the gloss.
 * occurrenceUnits is tested on the same data. Where QF_PACKS_WORK is defined, further tests run on
 * the carried packs and compare stored tables and joined reads with the plain way of getting the
 * same result.
 */
#include "data/original/WordStudy.h"

#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "support/CoreFixtures.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// G26 is rendered "love" in three units and "charity" in two; G25 mostly "love"; G5368 mostly
// "kiss", once "love". The core knows G26 in four verses: two famous ones, and two pointed at by
// cross references, one of which lies in the unit of a famous one.
const char* const kCore = R"(
CREATE TABLE meta (key TEXT NOT NULL, value TEXT NOT NULL);
CREATE TABLE book (id INTEGER NOT NULL, name TEXT NOT NULL, slug TEXT NOT NULL, testament TEXT NOT NULL);
CREATE TABLE kjv (book INTEGER, chapter INTEGER, verse INTEGER);
CREATE TABLE orig_word (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL, pos INTEGER NOT NULL,
                        text TEXT NOT NULL, translit TEXT, strongs TEXT, morph TEXT, gloss TEXT);
CREATE TABLE orig_verse (book INTEGER, chapter INTEGER, verse INTEGER, text TEXT NOT NULL);
CREATE TABLE strongs (id TEXT NOT NULL PRIMARY KEY, lemma TEXT, translit TEXT, pron TEXT, derivation TEXT,
                      definition TEXT, kjv_usage TEXT, notes TEXT, morph TEXT, pos TEXT);
CREATE TABLE strongs_occ (strongs TEXT, book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL);
CREATE TABLE strongs_sense (id TEXT, ord INTEGER, depth INTEGER NOT NULL, text TEXT NOT NULL);
CREATE TABLE strongs_xref (id TEXT, ord INTEGER, target TEXT NOT NULL);
CREATE TABLE xref (book INTEGER, chapter INTEGER, verse INTEGER, ord INTEGER, keyword TEXT, kind TEXT NOT NULL,
                   tbook INTEGER NOT NULL, tchapter INTEGER NOT NULL, tvs INTEGER NOT NULL, tve INTEGER NOT NULL);
CREATE TABLE topic_ref (source TEXT NOT NULL, topic TEXT NOT NULL, book INTEGER NOT NULL, chapter INTEGER NOT NULL,
                        vs INTEGER NOT NULL, ve INTEGER NOT NULL);
INSERT INTO meta VALUES ('built_at', '2025-06-01T00:00:00Z');
INSERT INTO book VALUES (43, 'John', 'john', 'NT'), (45, 'Romans', 'romans', 'NT'), (46, '1 Corinthians', '1-corinthians', 'NT');
INSERT INTO strongs VALUES
    ('G26', 'ἀγάπη', 'agapē', NULL, NULL, 'love,' || char(10) || '  i.e. affection', NULL, NULL, NULL, NULL),
    ('G25', 'ἀγαπάω', 'agapaō', NULL, NULL, 'to love', NULL, NULL, NULL, NULL),
    ('G5368', 'φιλέω', 'phileō', NULL, NULL, 'to be a friend', NULL, NULL, NULL, NULL);
INSERT INTO strongs_occ VALUES ('G26', 43, 15, 13), ('G26', 46, 13, 4), ('G26', 45, 5, 8), ('G26', 46, 13, 5);
INSERT INTO xref VALUES (1, 1, 1, 1, '', 'direct', 43, 15, 13, 13), (1, 1, 2, 1, '', 'direct', 46, 13, 5, 5),
    (1, 1, 3, 1, '', 'direct', 46, 13, 5, 5);
INSERT INTO topic_ref VALUES ('Nave', 'Charity', 46, 13, 1, 13), ('Nave', 'Love', 43, 15, 13, 13);
)";

// tag is filled from the {id} marks in the texts, so the two cannot disagree, and verse_fts takes
// seq as its rowid, so a hit leads back to its unit. seq does not follow the order of the Bible:
// John 14:15 has 10, after the units of Matthew, Luke and Mark. The tests on ordering depend on
// that.
const char* const kEdition = R"(
INSERT INTO meta VALUES ('version', 'T');
INSERT INTO book_name VALUES (43, 'John', 'John'), (45, 'Romans', 'Romans'), (46, '1 Corinthians', '1 Corinthians');
INSERT INTO unit VALUES
 (43, 15, 13, 1, 'v', NULL, 'Greater love{G26} hath no man', NULL, NULL, NULL),
 (43, 21, 15, 2, 'v', NULL, 'lovest{G25} thou me? Yea; thou knowest that I love{G5368} thee', NULL, NULL, NULL),
 (43, 21, 16, 3, 'v', NULL, 'he saith, I love{G25} thee', NULL, NULL, NULL),
 (45, 5, 8, 4, 'v', NULL, 'But God commendeth his love{G26} toward us', NULL, NULL, NULL),
 (46, 13, 4, 5, 'v', NULL, 'Charity{G26} suffereth long, charity{G26} envieth not; love{G26} is kind', NULL, NULL, NULL),
 (46, 13, 8, 6, 'v', NULL, 'Charity{G26} never faileth', NULL, NULL, NULL),
 (40, 26, 48, 7, 'v', NULL, 'Whomsoever I shall kiss{G5368}', NULL, NULL, NULL),
 (42, 22, 47, 8, 'v', NULL, 'drew near unto Jesus to kiss{G5368} him', NULL, NULL, NULL),
 (41, 14, 44, 9, 'v', NULL, 'Whomsoever I shall kiss,{G5368} that same is he', NULL, NULL, NULL),
 (43, 14, 15, 10, 'v', NULL, 'If ye love{G25} me', NULL, NULL, NULL);
INSERT INTO cov SELECT book, chapter, verse, chapter, verse FROM unit;
-- One unit covers 1 Corinthians 13:4 and 13:5.
INSERT INTO cov VALUES (46, 13, 4, 13, 5);
INSERT INTO tag SELECT 'G26', book, chapter, verse FROM unit WHERE text LIKE '%{G26}%';
INSERT INTO tag SELECT 'G25', book, chapter, verse FROM unit WHERE text LIKE '%{G25}%';
INSERT INTO tag SELECT 'G5368', book, chapter, verse FROM unit WHERE text LIKE '%{G5368}%';
CREATE VIRTUAL TABLE verse_fts USING fts5(text);
INSERT INTO verse_fts (rowid, text) SELECT seq, text FROM unit;
)";

// Refs print as book.chapter.verse, such as 45.5.8 for Romans 5:8.
QStringList refsOf(const QList<Unit>& units)
{
    QStringList refs;
    for (const Unit& unit : units)
        refs.append(unit.ref.toString());
    return refs;
}

QStringList idsOf(const QList<WordFamily>& families)
{
    QStringList ids;
    for (const WordFamily& family : families)
        ids.append(family.id);
    return ids;
}

class WordStudyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core =
            std::make_unique<CoreDb>(SqlDatabase::openReadOnly(test::buildCore(dir.path(), QString::fromUtf8(kCore))));
        en = edition(u"en"_s, QString::fromUtf8(kEdition));
    }

    // The file holds the required tables plus the given rows. kEdition comes in only when passed,
    // as SetUp does for English.
    std::unique_ptr<LangDb> edition(const QString& lang, const QString& rows)
    {
        const QString path =
            test::buildEdition(dir.path(), lang, QString::fromUtf8(test::kRequiredEditionTables) + rows);
        return std::make_unique<LangDb>(lang, SqlDatabase::openReadOnly(path));
    }

    // glossLang is the primary language whose lexicon and glosses come first; left null, English
    // plays both parts.
    WordStudy read(const QString& number, const QString& word = {}, LangDb* glossLang = nullptr)
    {
        return WordStudy::read(*core, *en, number, glossLang ? *glossLang : *en, {}, word);
    }

    // Declared first and so destroyed last, after the databases opened from it.
    test::TempDir dir;
    std::unique_ptr<CoreDb> core;
    std::unique_ptr<LangDb> en;
};

} // namespace

TEST_F(WordStudyTest, HeadingIsTheBareTappedWordElseTheCommonestRendering)
{
    // Quotes and comma around the tapped word are stripped.
    EXPECT_EQ(read(u"G26"_s, u"“love,”"_s).word, u"love"_s);
    // "…" has no letters, so the heading falls back to the commonest rendering, love with 3 units
    // against charity with 2.
    EXPECT_EQ(read(u"G26"_s, u"…"_s).word, u"love"_s);
    // An unknown number has no rendering to fall back on.
    EXPECT_EQ(read(u"G9999"_s, u"—"_s).word, QString());
}

TEST_F(WordStudyTest, GlossComesFromThePrimaryLexiconThenItsGlossesThenTheCore)
{
    // The stored definition has a line break and two spaces after "love,"; a run of white space
    // becomes one space.
    EXPECT_EQ(read(u"G26"_s).gloss, u"love, i.e. affection"_s) << "English goes straight to the core";

    const QString lexTable = u"CREATE TABLE lex (id TEXT NOT NULL, derivation TEXT, definition TEXT);"_s;
    const auto withLex = edition(u"es"_s, lexTable + u"INSERT INTO lex VALUES ('G26', '', 'amor  fraternal');"
                                                     u"INSERT INTO gloss VALUES ('G26', 'amor'), ('G25', 'amar');"_s);
    // G26 has a lex row and a gloss row, and the lex definition wins.
    EXPECT_EQ(read(u"G26"_s, {}, withLex.get()).gloss, u"amor fraternal"_s);
    EXPECT_EQ(read(u"G25"_s, {}, withLex.get()).gloss, u"amar"_s) << "no lexicon row: the edition's gloss";
    // Neither table knows G5368, so the core's definition is used.
    EXPECT_EQ(read(u"G5368"_s, {}, withLex.get()).gloss, u"to be a friend"_s);
    EXPECT_EQ(read(u"G9999"_s, {}, withLex.get()).gloss, QString());
}

// The core has four verses for G26, yet two units come out. 13:5 is covered by the unit already
// shown for 13:4 and adds none, and John 15:13, behind it with one cross reference against two,
// does not move up.
TEST_F(WordStudyTest, ExamplesAreFamousVersesFirstEachUnitOnce)
{
    // Romans 5:8 and 1 Corinthians 13:4 are famous; 13:5, pointed at more than John 15:13, lies in
    // the unit of 13:4.
    EXPECT_EQ(refsOf(read(u"G26"_s).examples), (QStringList{u"45.5.8"_s, u"46.13.4"_s}));
}

// Order by seq, which occurrenceUnits keeps for the same number, would put John 14:15 last, since
// it has seq 10.
TEST_F(WordStudyTest, WithoutCoreVersesExamplesComeFromTheEditionsUnits)
{
    // The core has no verses for G25; John 14:15 is famous in no list, so verse order decides.
    EXPECT_EQ(refsOf(read(u"G25"_s).examples), (QStringList{u"43.14.15"_s, u"43.21.15"_s, u"43.21.16"_s}));
}

TEST_F(WordStudyTest, OccurrencesListEachUnitOnceInTheOrderOfItsVerses)
{
    // 1 Corinthians 13:4 and 13:5 lie in one unit, listed once with both places.
    const QList<Unit> units = occurrenceUnits(*core, *en, u"G26"_s);
    // strongs_occ is inserted with 1 Corinthians 13:4 before Romans 5:8, so the order here comes
    // from sorting by verse and not from the order of the inserts.
    EXPECT_EQ(refsOf(units), (QStringList{u"43.15.13"_s, u"45.5.8"_s, u"46.13.4"_s}));
    ASSERT_EQ(units.size(), 3);
    EXPECT_EQ(units.last().kjv, (QList<Ref>{Ref{46, 13, 4}, Ref{46, 13, 5}}));
    EXPECT_EQ(units.first().text, u"Greater love{G26} hath no man"_s);
    // Without core verses the edition's own tags list the units, in the edition's order.
    EXPECT_EQ(refsOf(occurrenceUnits(*core, *en, u"G25"_s)),
              (QStringList{u"43.21.15"_s, u"43.21.16"_s, u"43.14.15"_s}));
    EXPECT_TRUE(occurrenceUnits(*core, *en, u"G9999"_s).isEmpty());
}

TEST_F(WordStudyTest, CountsRenderingsAndTopics)
{
    const WordStudy study = read(u"G26"_s);
    // Counts are units, not words, and ignore case: 1 Corinthians 13:4 has "Charity" and "charity"
    // and adds 1, and 13:8 adds the other. love comes from John 15:13, Romans 5:8 and 1
    // Corinthians 13:4.
    EXPECT_EQ(study.renderings.rows.value(0), (std::pair{u"love"_s, 3}));
    EXPECT_EQ(study.renderings.rows.value(1), (std::pair{u"charity"_s, 2}));
    // The core's rows and the edition's tags agree here: both have G26 in three books and four
    // verses.
    EXPECT_EQ(study.books(), 3);
    EXPECT_EQ(study.verses(), 4);
    ASSERT_EQ(study.topics.size(), 2);
    // Its range 13:1-13 takes in two of the core's G26 verses, 13:4 and 13:5, where that of Love
    // takes in one.
    EXPECT_EQ(study.topics[0].topic.topic, u"Charity"_s);
}

// G5368 renders kiss in three units and love in one. G25 renders love first, which is among the
// renderings of G26, and the same holds the other way round.
TEST_F(WordStudyTest, RelatedNumbersShareTheCommonestRenderingsAndNeverTheNumberItself)
{
    // G5368 is found behind "love" but renders "kiss" first, so it is not related.
    EXPECT_EQ(idsOf(read(u"G26"_s).related), QStringList{u"G25"_s});
    EXPECT_EQ(idsOf(read(u"G25"_s).related), QStringList{u"G26"_s});
    EXPECT_TRUE(read(u"G9999"_s).related.isEmpty());
}

#ifdef QF_PACKS_WORK
namespace {

class RealWordStudyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QDir packs(QString::fromUtf8(QF_PACKS_WORK));
        // A skip in SetUp keeps the test body from running, so no test meets the null pointers
        // left by the early return.
        if (!QFileInfo::exists(packs.filePath(u"core.sqlite"_s)) ||
            !QFileInfo::exists(packs.filePath(u"lang_en.sqlite"_s)))
            GTEST_SKIP() << "the carried packs are not built";
        core = std::make_unique<CoreDb>(SqlDatabase::openReadOnly(packs.filePath(u"core.sqlite"_s)));
        en = std::make_unique<LangDb>(u"en"_s, SqlDatabase::openReadOnly(packs.filePath(u"lang_en.sqlite"_s)));
        es = std::make_unique<LangDb>(u"es"_s, SqlDatabase::openReadOnly(packs.filePath(u"lang_es.sqlite"_s)));
    }

    std::unique_ptr<CoreDb> core;
    std::unique_ptr<LangDb> en;
    std::unique_ptr<LangDb> es;
};

} // namespace

TEST_F(RealWordStudyTest, StudiesOfLoveAndGod)
{
    const struct
    {
        // For G26 the tapped "charity," gives the heading; H430 has no tapped word and so takes
        // its commonest rendering.
        const char* number;
        const char* word;
        QString heading;
        QStringList examples;
    } cases[] = {
        {"G26", "charity,", u"charity"_s, {u"45.5.8"_s, u"46.13.4"_s, u"46.13.13"_s}},
        {"H430", "", u"God"_s, {u"1.1.1"_s, u"19.46.1"_s, u"23.41.10"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const QString number = QString::fromUtf8(c.number);
        const WordStudy study = WordStudy::read(*core, *en, number, *en, {}, QString::fromUtf8(c.word));
        EXPECT_EQ(study.word, c.heading);
        const std::optional<StrongsEntry> entry = core->strongs(number);
        ASSERT_TRUE(entry);
        EXPECT_EQ(study.gloss, entry->definition.simplified());
        EXPECT_FALSE(study.gloss.contains(u"  "_s));
        EXPECT_EQ(refsOf(study.examples), c.examples);
        EXPECT_GT(study.books(), 5);
        EXPECT_FALSE(study.topics.isEmpty());

        QStringList top;
        // The three commonest renderings, or fewer if the table is shorter.
        for (qsizetype i = 0; i < std::min<qsizetype>(3, study.renderings.rows.size()); ++i)
            top.append(study.renderings.rows[i].first);
        EXPECT_LE(study.related.size(), 6);
        for (const WordFamily& family : study.related) {
            EXPECT_NE(family.id, number);
            const RenderingTable own = en->lexicon().renderings(family.id, 200);
            // Each related number must have its own commonest rendering among those three; the
            // assert comes before first(), which needs a row.
            ASSERT_FALSE(own.rows.isEmpty());
            EXPECT_TRUE(top.contains(own.rows.first().first)) << family.id.toStdString();
        }

        // Spanish as the primary language has no lexicon or glosses of its own: the core's text.
        EXPECT_EQ(WordStudy::read(*core, *en, number, *es, {}, {}).gloss, study.gloss);
    }
}

TEST_F(RealWordStudyTest, OccurrencesReadTogetherAreWhatEachVerseCovers)
{
    for (const QString& number : {u"H430"_s, u"G2316"_s, u"G26"_s}) {
        SCOPED_TRACE(number.toStdString());
        const QList<Ref> verses = core->strongsVerses(number, 5000);
        ASSERT_FALSE(verses.isEmpty());
        QList<Unit> oneByOne;
        // Builds the expected list the plain way: covering() for each verse in turn, with a unit
        // kept at its first appearance by seq.
        QSet<qint64> taken;
        for (const Ref& ref : verses)
            for (const Unit& unit : en->covering(ref))
                if (!taken.contains(unit.seq)) {
                    taken.insert(unit.seq);
                    oneByOne.append(unit);
                }
        // Content and order both have to match.
        EXPECT_TRUE(occurrenceUnits(*core, *en, number) == oneByOne);
    }
}

TEST_F(RealWordStudyTest, StoredTablesAreWhatTheReadersWouldCount)
{
    // The stored tables must exist, or the comparisons below would not set stored rows against a
    // fresh count.
    ASSERT_TRUE(en->lexicon().storesRenderings() && en->lexicon().storesRelated());
    ASSERT_TRUE(core->db().hasTable(u"strongs_topic"_s));
    for (const char* id : {"H430", "G26", "H3068", "G2316", "H853", "G5368"}) {
        SCOPED_TRACE(id);
        const QString number = QString::fromUtf8(id);
        for (LangDb* edition : {en.get(), es.get()}) {
            SCOPED_TRACE(edition->lang().toStdString());
            EditionLexicon& lexicon = edition->lexicon();
            const RenderingTable full = lexicon.renderings(number);
            EXPECT_EQ(full, lexicon.countRenderings(number, kRenderingCap));
            // A smaller cap must cut the stored rows just as it cuts a count.
            EXPECT_EQ(lexicon.renderings(number, kRelatedRenderingCap),
                      lexicon.countRenderings(number, kRelatedRenderingCap));
            // relatedNumbers gets the full table, not the one cut at kRelatedRenderingCap.
            EXPECT_EQ(lexicon.storedRelated(number), relatedNumbers(*edition, number, full));
        }
        EXPECT_EQ(core->topicsTouching(number), core->countTopicsTouching(number));
    }
}
#endif
