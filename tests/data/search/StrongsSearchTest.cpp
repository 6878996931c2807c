/*
 * Pins down which Strong's entries a query finds and in which order. Some tests spell out the
 * expected ids, while others run the same query through searchStrongs and through one plain SQL
 * statement and compare the two lists entry by entry. The databases are small packs written to a
 * temporary directory and opened read-only, either ready-made fixtures or the bare schema here
 * plus rows of the test's own. One further test uses the carried core pack and is compiled in when
 * QF_PACKS_WORK is defined.
 */
#include "data/search/StrongsSearch.h"

#include <memory>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "data/scripture/CoreDb.h"
#include "support/CoreFixtures.h"
#include "support/TempDir.h"

using namespace qf;

namespace {

// The strongs table has no translit_f column, so tests that use this schema run the statement
// without its folded transliteration part. The INSERT statements below give no column names, so a
// new or moved column here means changing their value lists too.
const char* const kLexicon = R"(
CREATE TABLE meta (key TEXT, value TEXT);
CREATE TABLE book (id INTEGER, name TEXT, slug TEXT, testament TEXT);
CREATE TABLE strongs (id TEXT, lemma TEXT, translit TEXT, pron TEXT, derivation TEXT, definition TEXT,
                      kjv_usage TEXT, notes TEXT, morph TEXT, pos TEXT);
CREATE TABLE strongs_sense (id TEXT, ord INTEGER, depth INTEGER, text TEXT);
CREATE TABLE strongs_occ (strongs TEXT, book INTEGER, chapter INTEGER, verse INTEGER);
)";

class StrongsSearchTest : public ::testing::Test
{
protected:
    std::unique_ptr<CoreDb> open(const QString& path)
    {
        return std::make_unique<CoreDb>(SqlDatabase::openReadOnly(path));
    }
    // Schema and rows go to buildCore as one script, so the rows are in place before the file is
    // opened read-only.
    std::unique_ptr<CoreDb> lexicon(const QString& rows)
    {
        return open(test::buildCore(dir.path(), QLatin1String(kLexicon) + rows));
    }

    // Being a member of the fixture, it outlives the CoreDb objects, which are locals of the test
    // bodies.
    test::TempDir dir;
};

// The ranking as one statement, as the search once ran it: what the search must still answer.
QList<StrongsEntry> rankedBySql(CoreDb& core, const QString& query)
{
    // Wildcards are taken out of the pattern but stay in query, which is compared with the lemma.
    // For "100%_love" the pattern is %100love% while the lemma must equal 100%_love. For "%_"
    // nothing is left and the pattern %% matches any text that is not NULL.
    QString stripped = query;
    stripped.remove(QLatin1Char('%')).remove(QLatin1Char('_'));
    const QString pattern = QStringLiteral("%") + stripped + QStringLiteral("%");
    const bool folded = core.hasTranslitFold();
    const bool extras = core.hasStrongsExtras();
    QString sql =
        QStringLiteral("SELECT id, lemma, translit, pron, derivation, definition, kjv_usage, notes FROM "
                       "strongs WHERE translit LIKE ? OR definition LIKE ? OR kjv_usage LIKE ? OR lemma = ? ");
    if (folded)
        sql += QStringLiteral("OR translit_f LIKE ? ");
    // The comparison gives 1, 0 or NULL, and SQLite sorts NULL lowest, so in descending order
    // entries without a usage come after those whose usage lacks the word. In the last key, which
    // ascends, a NULL definition comes first instead.
    sql += QStringLiteral("ORDER BY (kjv_usage LIKE ?) DESC, ");
    if (extras)
        sql += QStringLiteral("(SELECT COUNT(*) FROM strongs_occ o WHERE o.strongs = strongs.id) DESC, ");
    sql += QStringLiteral("LENGTH(definition) LIMIT 40");
    SqlStatement rows = core.db().prepare(sql, pattern, pattern, pattern, query);
    // The four values given to prepare fill the first placeholders. With the fold, 5 is the
    // lower-cased pattern and 6 the one in ORDER BY; without it, the ORDER BY pattern is 5. The
    // binding order must follow the order in which the text above adds its placeholders.
    int next = 5;
    if (folded)
        rows.bind(next++, pattern.toLower());
    rows.bind(next, pattern);
    QList<StrongsEntry> entries;
    while (rows.next()) {
        StrongsEntry entry;
        entry.id = rows.text(0);
        entry.lemma = rows.textOr(1);
        entry.translit = rows.textOr(2);
        entry.pron = rows.textOr(3);
        entry.derivation = rows.textOr(4);
        entry.definition = rows.textOr(5);
        entry.kjvUsage = rows.textOr(6);
        entry.notes = rows.textOr(7);
        entries.append(std::move(entry));
    }
    return entries;
}

// The list mixes hits on usages and definitions, case pairs such as "love" and "LOVE", fragments
// of words, Greek and Hebrew lemmas, and queries that are empty once the wildcards are gone. "É"
// and "é" are separate queries because SQLite's own LIKE ignores case for ASCII letters only.
const char* const kRankedQueries[] = {
    "love",     "LOVE",    "lo",   "l",      "",      "god",   "God",   "lord", "the",   "a",     "spirit", "christ",
    "Christos", "messiah", "king", "son of", "grace", "bless", "water", "holy", "peace", "fire",  "ἀγάπη",  "אֱלֹהִים",
    "to",       "an",      "%_",   "xyzzy",  "É",     "é",     "ach",   "ar",   "be",    "Jesus",
};

void expectRankedAsSql(CoreDb& core)
{
    for (const char* text : kRankedQueries) {
        const QString query = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        // Comparing the lists checks the order and the fields of the entries as well as which ones
        // were found.
        EXPECT_EQ(searchStrongs(core, query), rankedBySql(core, query));
    }
}

QStringList idsOf(const QList<StrongsEntry>& entries)
{
    QStringList ids;
    for (const StrongsEntry& entry : entries)
        ids << entry.id;
    return ids;
}

} // namespace

TEST_F(StrongsSearchTest, FindsByTransliterationDefinitionUsageAndExactLemma)
{
    auto core = open(test::buildCoreDb(dir.path()));
    const QStringList love{QStringLiteral("G26"), QStringLiteral("G25"), QStringLiteral("G5368")};
    EXPECT_EQ(idsOf(searchStrongs(*core, QStringLiteral("love"))), love) << "most occurrences first";
    EXPECT_EQ(idsOf(searchStrongs(*core, QStringLiteral("LOVE"))), love);

    EXPECT_EQ(idsOf(searchStrongs(*core, QStringLiteral("ἀγάπη"))), QStringList{QStringLiteral("G26")});
    EXPECT_TRUE(searchStrongs(*core, QStringLiteral("ἀγάπ")).isEmpty()) << "a lemma must match whole";
    EXPECT_EQ(idsOf(searchStrongs(*core, QStringLiteral("christos"))), QStringList{QStringLiteral("G5547")})
        << "found through the folded transliteration";

    // Both entries are found, but the order depends on the usage: H4899 has "anointed, Messiah"
    // there, which puts it ahead of G5547.
    const QList<StrongsEntry> entries = searchStrongs(*core, QStringLiteral("Messiah"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].id, QStringLiteral("H4899")) << "the usage holds the word";
    EXPECT_EQ(entries[0].pron, QStringLiteral("maw-shee'-akh"));
    EXPECT_EQ(entries[0].kjvUsage, QStringLiteral("anointed, Messiah"));
    EXPECT_EQ(entries[0].pos, QString()) << "not part of this answer";
    EXPECT_EQ(entries[1].id, QStringLiteral("G5547"));
}

// The same query gives G26 before G25 on the full fixture. Here the order is the other way round,
// because the count of occurrences drops out and the length of the definition decides.
TEST_F(StrongsSearchTest, WithoutFoldOrExtrasTheStatementShrinks)
{
    auto core = open(test::buildMinimalCoreDb(dir.path()));
    EXPECT_EQ(idsOf(searchStrongs(*core, QStringLiteral("love"))),
              (QStringList{QStringLiteral("G25"), QStringLiteral("G26")}))
        << "shorter definition first, occurrences not counted";
    EXPECT_TRUE(searchStrongs(*core, QStringLiteral("christos")).isEmpty());
}

TEST_F(StrongsSearchTest, TypedWildcardsAreRemovedNotEscaped)
{
    auto core = lexicon(QStringLiteral("INSERT INTO strongs VALUES "
                                       "('H1', NULL, NULL, NULL, NULL, 'about 100love here', NULL, NULL, NULL, NULL),"
                                       "('H2', '100%_love', NULL, NULL, NULL, 'other', NULL, NULL, NULL, NULL),"
                                       "('H3', NULL, NULL, NULL, NULL, '100 love', NULL, NULL, NULL, NULL);"));
    // Neither entry has a usage or an occurrence, so the definition's length decides: "other" has
    // 5 characters and "about 100love here" has 18, which puts H2 first.
    EXPECT_EQ(idsOf(searchStrongs(*core, QStringLiteral("100%_love"))),
              (QStringList{QStringLiteral("H2"), QStringLiteral("H1")}))
        << "H2 by its exact lemma; H3 does not hold 100love";
}

TEST_F(StrongsSearchTest, UsageBeatsOccurrencesAndShorterDefinitionBreaksTies)
{
    auto core = lexicon(
        QStringLiteral("INSERT INTO strongs VALUES "
                       "('G1', NULL, NULL, NULL, NULL, 'a long definition of grace', 'favour', NULL, NULL, NULL),"
                       "('G2', NULL, NULL, NULL, NULL, 'grace in a long long definition', 'grace', NULL, NULL, NULL),"
                       "('G3', NULL, NULL, NULL, NULL, 'grace, short', 'none', NULL, NULL, NULL),"
                       "('G4', NULL, NULL, NULL, NULL, 'grace', 'nothing', NULL, NULL, NULL);"
                       "INSERT INTO strongs_sense VALUES ('G1', 1, 0, 'x');"
                       "INSERT INTO strongs_occ VALUES ('G1', 1, 1, 1), ('G1', 1, 1, 2), ('G1', 1, 1, 3);"));
    // G2 leads because its usage holds the word, although it has no occurrences and a long
    // definition. G1 follows with three occurrences. G4 and G3 tie at none, and the 5 characters
    // of "grace" come before the 12 of "grace, short".
    EXPECT_EQ(idsOf(searchStrongs(*core, QStringLiteral("grace"))),
              (QStringList{QStringLiteral("G2"), QStringLiteral("G1"), QStringLiteral("G4"), QStringLiteral("G3")}));
}

TEST_F(StrongsSearchTest, AtMostFortyAndAnEmptyQueryMatchesAnyText)
{
    auto core = lexicon(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 45) "
                       "INSERT INTO strongs SELECT 'H' || i, NULL, NULL, NULL, NULL, "
                       "substr('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa', "
                       "1, i), NULL, NULL, NULL, NULL FROM n;"
                       "INSERT INTO strongs VALUES ('H0', 'x', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"));
    // An empty query becomes the pattern %%, which NULL does not match. H0 has nothing but the
    // lemma x, so it stays out; were it let in, its NULL length would sort it to the front. The
    // other 45 have definitions of growing length, so the limit cuts after H40.
    const QList<StrongsEntry> all = searchStrongs(*core, QString());
    ASSERT_EQ(all.size(), 40);
    EXPECT_EQ(all.first().id, QStringLiteral("H1"));
    EXPECT_EQ(all.last().id, QStringLiteral("H40"));
    EXPECT_EQ(searchStrongs(*core, QStringLiteral("a")).size(), 40);
}

TEST_F(StrongsSearchTest, RanksAsTheStatementDidTiesNullsAndCaseIncluded)
{
    // Ties on every key, NULL usages, definitions and lemmas, letters outside ASCII in both cases,
    // an id with no occurrences and one counted twice over.
    auto core = lexicon(QStringLiteral(
        "INSERT INTO strongs VALUES "
        "('H9', NULL, 'ahab', NULL, NULL, 'to love', 'love', NULL, NULL, NULL),"
        "('H3', NULL, 'Ahaba', NULL, NULL, 'love', NULL, NULL, NULL, NULL),"
        "('H5', 'אהב', NULL, NULL, NULL, NULL, 'LOVE, beloved', NULL, NULL, NULL),"
        "('H1', NULL, 'ÉLOAH', NULL, NULL, 'God É', 'god', NULL, NULL, NULL),"
        "('H2', NULL, 'éloah', NULL, NULL, 'god é', 'God', NULL, NULL, NULL),"
        "('G7', 'ἀγάπη', 'agape', NULL, NULL, 'love, a', 'charity, love', NULL, NULL, NULL),"
        "('G8', NULL, 'agapao', NULL, NULL, 'love, b', 'love', NULL, NULL, NULL),"
        "('G4', NULL, NULL, NULL, NULL, 'to', 'to', NULL, NULL, NULL),"
        "('G6', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
        "INSERT INTO strongs_sense VALUES ('H9', 1, 0, 'x');"
        "INSERT INTO strongs_occ VALUES ('G8', 1, 1, 1), ('G8', 1, 1, 2), ('H9', 1, 1, 1), ('H9', 1, 1, 2),"
        "('G7', 2, 1, 1), ('H1', 1, 1, 1), ('H2', 1, 1, 1), ('g7', 3, 1, 1);"));
    // With "love", for example, H9 and G8 tie on a matching usage, on two occurrences and on a
    // definition of seven characters, so the search must also settle such ties as the statement
    // does.
    expectRankedAsSql(*core);
    EXPECT_EQ(core->strongsVerseCount(QStringLiteral("G8")), 2);
    EXPECT_EQ(core->strongsVerseCount(QStringLiteral("g7")), 1) << "ids are compared as stored";
    // An id without occurrences is still in the answer, with 0. G7 counts 1 because the row stored
    // under g7 is not added to it.
    EXPECT_EQ(core->strongsVerseCounts({QStringLiteral("G7"), QStringLiteral("G6"), QStringLiteral("H9")}),
              (QHash<QString, int>{{QStringLiteral("G7"), 1}, {QStringLiteral("G6"), 0}, {QStringLiteral("H9"), 2}}));
}

TEST_F(StrongsSearchTest, RanksAsTheStatementDidOnTheFixturePacks)
{
    auto full = open(test::buildCoreDb(dir.path()));
    expectRankedAsSql(*full);
    // The first database is still open when the second is built, so the second gets a directory of
    // its own.
    test::TempDir other;
    auto minimal = open(test::buildMinimalCoreDb(other.path()));
    expectRankedAsSql(*minimal);
}

#ifdef QF_PACKS_WORK
TEST_F(StrongsSearchTest, RanksAsTheStatementDidOnTheCarriedCorePack)
{
    const QString path = QDir(QString::fromUtf8(QF_PACKS_WORK)).filePath(QStringLiteral("core.sqlite"));
    // A missing pack skips the test instead of failing it, so the suite also runs where the packs
    // were not built.
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "the carried packs are not built";
    auto core = open(path);
    expectRankedAsSql(*core);
}
#endif
