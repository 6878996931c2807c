/*
 * These tests follow Strong's ids through a translated edition: from a search word to its word
 * families, from an id to the verses that carry it, and from those verses to the printed words
 * that render it. Unit texts mark a word with its id in braces, as in love{G25}, while rows of the
 * tag table say which verses hold an id. A shared lexicon fixture serves the general cases, and
 * small editions built from a list of texts serve the special ones. Where an edition has stored
 * tables of renderings or related families, these must answer instead of a fresh count. The last
 * test covers printedForm, which needs no database.
 */
#include "data/scripture/EditionLexicon.h"

#include <memory>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "data/search/WordFamilies.h"
#include "platform/Errors.h"
#include "support/LangFixtures.h"
#include "support/SqlFixture.h"
#include "support/TempDir.h"

using namespace qf;

namespace {

// The required tables of an edition with units, cov and tag; tests add their rows.
const char* const kSchema = R"(
CREATE TABLE meta (key TEXT, value TEXT);
CREATE TABLE book_name (book INTEGER, name TEXT, name_edition TEXT);
CREATE TABLE string (key TEXT, value TEXT);
CREATE TABLE unit (book INTEGER, chapter INTEGER, verse INTEGER, seq INTEGER, role TEXT, part INTEGER,
                   text TEXT, sup TEXT, note TEXT, red TEXT);
CREATE TABLE cov (book INTEGER, chapter INTEGER, verse INTEGER, kchapter INTEGER, kverse INTEGER);
)";

// The lexicon edition is built only when a test first asks for it, so tests that use only their
// own editions do not pay for it.
class EditionLexiconTest : public ::testing::Test
{
protected:
    std::unique_ptr<LangDb> open(const QString& path, const QString& lang)
    {
        return std::make_unique<LangDb>(lang, SqlDatabase::openReadOnly(path));
    }
    // The first call builds and opens the edition, and later calls in the same test reuse it. The
    // reference points into m_db, so it must not outlive the fixture.
    EditionLexicon& lexicon()
    {
        if (!m_db)
            m_db = open(test::buildEdition(dir.path(), QStringLiteral("en"),
                                           test::fixtureText(QStringLiteral("lang_lexicon.sql"))),
                        QStringLiteral("en"));
        return m_db->lexicon();
    }
    LangDb& lexiconEdition()
    {
        // Called for its side effect of filling m_db, which is null until then and must not be
        // dereferenced before.
        lexicon();
        return *m_db;
    }
    // An edition of the given units ("text" per row, verses 1..n of Genesis 1), each tagged with `id`.
    std::unique_ptr<LangDb>
    tagged(const QStringList& texts, const QString& id, const QString& lang = QStringLiteral("xx"),
           const QString& tagTable = QStringLiteral("CREATE TABLE tag (strongs, book, chapter, verse);"),
           const QString& extra = {})
    {
        // The tag table has to exist before the loop inserts into it. A caller may define it with
        // further columns, because the insert names the four it fills. The extra SQL runs last and
        // can therefore change or delete the rows made here.
        QString sql = QLatin1String(kSchema) + tagTable;
        for (int i = 0; i < texts.size(); ++i) {
            // The verse number is also used as seq, so the seq values a test expects from such an
            // edition can be read as verse numbers.
            const int verse = i + 1;
            // The verse goes in first, then text and id together in one call, so a percent sign
            // with a digit inside the text is not replaced by the id. Single quotes in the text
            // are doubled, since one alone would end the SQL literal.
            sql += QStringLiteral("INSERT INTO unit VALUES (1, 1, %1, %1, 'v', NULL, '%2', NULL, NULL, NULL);"
                                  "INSERT INTO cov VALUES (1, 1, %1, 1, %1);"
                                  "INSERT INTO tag (strongs, book, chapter, verse) VALUES ('%3', 1, 1, %1);")
                       .arg(verse)
                       .arg(QString(texts[i]).replace(QLatin1Char('\''), QStringLiteral("''")), id);
        }
        return open(test::buildEdition(dir.path(), lang, sql + extra), lang);
    }

    test::TempDir dir;
    // Declared after dir, so it is destroyed first and the database is closed while its directory
    // still exists.
    std::unique_ptr<LangDb> m_db;
};

QStringList idsOf(const QList<WordFamily>& families)
{
    QStringList ids;
    for (const WordFamily& family : families)
        ids << family.id;
    return ids;
}

// seq identifies a unit, so the list shows order, limits and repeats at once.
QList<qint64> seqsOf(const QList<Unit>& units)
{
    QList<qint64> seqs;
    for (const Unit& unit : units)
        seqs << unit.seq;
    return seqs;
}

// Only the books are set; the rest of the scope keeps its defaults.
SearchScope books(std::initializer_list<int> numbers)
{
    SearchScope scope;
    scope.books = QSet<int>(numbers);
    return scope;
}

} // namespace

TEST_F(EditionLexiconTest, FamiliesOfAWholeWordDropUnconfirmedIds)
{
    const QList<WordFamily> families = wordFamilies(lexiconEdition(), QStringLiteral("love"));
    // The size is part of the ASSERT because the families are indexed below.
    ASSERT_EQ(idsOf(families), (QStringList{QStringLiteral("G25"), QStringLiteral("G26"), QStringLiteral("G5368")}))
        << "lovely (G4375) is dropped: love matched a whole word";
    EXPECT_EQ(families[0], (WordFamily{QStringLiteral("G25"), 4, 4, {QStringLiteral("loved"), QStringLiteral("love")}}))
        << "two loved in one verse count once for the verse and twice for the form";
    EXPECT_EQ(families[1], (WordFamily{QStringLiteral("G26"), 3, 3, {QStringLiteral("love")}}));
    EXPECT_EQ(families[2].sampleHits, 1) << "a word carrying two ids counts for both";
}

TEST_F(EditionLexiconTest, FamiliesWhileTypingKeepLongerWords)
{
    // No whole word equals lov, so it counts as the start of a word still being typed, and G4375
    // of lovely stays in.
    EXPECT_EQ(
        idsOf(wordFamilies(lexiconEdition(), QStringLiteral("lov"))),
        (QStringList{QStringLiteral("G25"), QStringLiteral("G26"), QStringLiteral("G4375"), QStringLiteral("G5368")}));
    // The third argument limits how many units are examined. The word with G5368 lies outside the
    // first two, so its family is not found.
    EXPECT_EQ(idsOf(wordFamilies(lexiconEdition(), QStringLiteral("love"), 2)),
              (QStringList{QStringLiteral("G25"), QStringLiteral("G26")}))
        << "the sample holds two units";
    // The book set narrows the sample but not the total: G26 has one hit in book 45, while its
    // total is still 3.
    EXPECT_EQ(wordFamilies(lexiconEdition(), QStringLiteral("love"), 400, books({45})),
              (QList<WordFamily>{{QStringLiteral("G26"), 1, 3, {QStringLiteral("love")}}}));
    // None of these queries leaves a word to look for: one is empty, one only excludes, one is an
    // empty phrase and one is a lone dash. The answer must be empty, not a match on everything.
    for (const char* query : {"", "-love", "\"\"", "  - "}) {
        SCOPED_TRACE(query);
        EXPECT_TRUE(wordFamilies(lexiconEdition(), QString::fromUtf8(query)).isEmpty());
    }
}

TEST_F(EditionLexiconTest, AtMostSixFamiliesAndFiveForms)
{
    QStringList texts;
    QString many;
    // Eight different words, lova to lovh, carry the ids G1 to G8, two more families than the
    // answer may hold.
    for (int i = 0; i < 8; ++i)
        many += QStringLiteral("lov%1{G%2} ").arg(QChar(u'a' + i)).arg(i + 1);
    texts << many;
    QString forms;
    // Seven different forms, lova to lovg, all carry G1, two more than a family may show. G1 thus
    // occurs in both units and the other ids in one, which puts it first.
    for (int i = 0; i < 7; ++i)
        forms += QStringLiteral("lov%1{G1} ").arg(QChar(u'a' + i));
    texts << forms;
    // The search needs the full-text table, which is filled after the units exist. Its rowid is
    // the unit's seq, so that a hit leads back to its unit.
    auto edition = tagged(texts, QStringLiteral("G1"), QStringLiteral("xx"),
                          QStringLiteral("CREATE TABLE tag (strongs, book, chapter, verse);"),
                          QStringLiteral("CREATE VIRTUAL TABLE verse_fts USING fts5(text);"
                                         "INSERT INTO verse_fts (rowid, text) SELECT seq, text FROM unit;"));
    const QList<WordFamily> families = wordFamilies(*edition, QStringLiteral("lov"));
    ASSERT_EQ(families.size(), 6);
    EXPECT_EQ(families[0].id, QStringLiteral("G1"));
    EXPECT_EQ(families[0].forms.size(), 5);
}

TEST_F(EditionLexiconTest, OccurrencesInTextOrderWithTheirKingJamesPlaces)
{
    const QList<Unit> units = lexicon().occurrences(QStringLiteral("G25"), 100);
    // The limit counts units from the start of the text, so 2 gives seqs 2 and 5. The book filter
    // for 62 removes only seq 2, which is in John.
    EXPECT_EQ(seqsOf(units), (QList<qint64>{2, 5, 6, 7}));
    // One unit of the edition can cover several King James verses, so its places form a list: seq
    // 5 stands for both 4:7 and 4:8.
    EXPECT_EQ(units[1].kjv, (QList<Ref>{Ref{62, 4, 7}, Ref{62, 4, 8}}));
    EXPECT_EQ(units[0].kjv, (QList<Ref>{Ref{43, 3, 16}}));
    EXPECT_EQ(seqsOf(lexicon().occurrences(QStringLiteral("G25"), 2)), (QList<qint64>{2, 5}));
    EXPECT_EQ(seqsOf(lexicon().occurrences(QStringLiteral("G25"), 100, books({62}))), (QList<qint64>{5, 6, 7}));
    EXPECT_TRUE(lexicon().occurrences(QStringLiteral("G9"), 100).isEmpty());

    // A verse tagged twice is listed twice; a verse without cov rows has no King James places.
    auto edition = tagged({QStringLiteral("a{G1}"), QStringLiteral("b{G1}")}, QStringLiteral("G1"),
                          QStringLiteral("xx"), QStringLiteral("CREATE TABLE tag (strongs, book, chapter, verse);"),
                          QStringLiteral("INSERT INTO tag VALUES ('G1', 1, 1, 2); DELETE FROM cov WHERE verse = 1;"));
    const QList<Unit> twice = edition->lexicon().occurrences(QStringLiteral("G1"), 10);
    EXPECT_EQ(seqsOf(twice), (QList<qint64>{1, 2, 2}));
    EXPECT_TRUE(twice[0].kjv.isEmpty());
    EXPECT_EQ(twice[2].kjv, (QList<Ref>{Ref{1, 1, 2}}));
}

TEST_F(EditionLexiconTest, CountsPerBookIgnoreTheBookSet)
{
    // Book 43 is reported although the scope names only 62, so the counts can show what lies
    // outside the chosen books. They add up to the four occurrences: 1 and 3.
    EXPECT_EQ(lexicon().occurrenceCounts(QStringLiteral("G25"), books({62})), (BookCounts{{43, 1}, {62, 3}}));
    EXPECT_EQ(lexicon().occurrenceCount(QStringLiteral("G2316")), 5);
    EXPECT_EQ(lexicon().occurrenceCount(QStringLiteral("G9")), 0);
}

TEST_F(EditionLexiconTest, GlossSearchShortestFirstWithoutWildcards)
{
    const QStringList love = lexicon().searchGloss(QStringLiteral("love"));
    ASSERT_EQ(love.size(), 5);
    EXPECT_EQ(love.first(), QStringLiteral("G26"));
    EXPECT_EQ(love.last(), QStringLiteral("G5368"));
    // The SQL wildcards are dropped from the query instead of being matched: lo%v_e becomes love,
    // and y_% becomes y, which only the gloss of G4375 contains.
    EXPECT_EQ(lexicon().searchGloss(QStringLiteral("lo%v_e")), love);
    EXPECT_EQ(lexicon().searchGloss(QStringLiteral("y_%")), QStringList{QStringLiteral("G4375")});
    // An empty query matches any gloss that is not NULL, so callers that want no result for empty
    // input must handle it before calling.
    EXPECT_EQ(lexicon().searchGloss(QString()).size(), 7) << "a NULL gloss matches nothing";
}

TEST_F(EditionLexiconTest, GlossAndTranslatedLexicon)
{
    EditionLexicon& lex = lexicon();
    EXPECT_EQ(lex.gloss(QStringLiteral("G26")), QStringLiteral("love"));
    // An unknown id is nullopt, but the row for H0 makes the read throw, so a broken gloss is not
    // mistaken for an absent one.
    EXPECT_EQ(lex.gloss(QStringLiteral("G9")), std::nullopt);
    EXPECT_THROW(lex.gloss(QStringLiteral("H0")), QfError);
    // Each of these readers returns a pair of texts. lex gives derivation and definition,
    // lexExtras gives the name's meaning and the notes; an absent text is an empty string, and an
    // id without a row gives an empty pair.
    EXPECT_EQ(lex.lex(QStringLiteral("G26")), (LexTexts{QStringLiteral("from G25"), QStringLiteral("love, goodwill")}));
    EXPECT_EQ(lex.lex(QStringLiteral("G9")), LexTexts{});
    EXPECT_EQ(lex.lexExtras(QStringLiteral("G26")), (LexTexts{QString(), QStringLiteral("see G5368")}));
    EXPECT_EQ(lex.lexExtras(QStringLiteral("H1732")), (LexTexts{QStringLiteral("beloved"), QString()}));
    EXPECT_EQ(lex.xcell(QStringLiteral("G25")), (LexTexts{QStringLiteral("perhaps from agan"), QString()}));
    EXPECT_EQ(lex.senses(QStringLiteral("G26")),
              (QList<SenseLine>{{0, QStringLiteral("affection")}, {1, QStringLiteral("benevolence")}}));
}

TEST_F(EditionLexiconTest, WithoutLexTableTheTranslatedTextsAreEmpty)
{
    auto english = open(test::buildEnglishEdition(dir.path()), QStringLiteral("en"));
    EditionLexicon& lex = english->lexicon();
    EXPECT_EQ(lex.lex(QStringLiteral("H430")), LexTexts{});
    EXPECT_EQ(lex.lexExtras(QStringLiteral("H430")), LexTexts{});
    EXPECT_EQ(lex.xcell(QStringLiteral("H430")), LexTexts{});
    EXPECT_TRUE(lex.senses(QStringLiteral("H430")).isEmpty());
    // The gloss does not depend on the lex table, so it is still answered when all the translated
    // texts are empty.
    EXPECT_EQ(lex.gloss(QStringLiteral("H430")), QStringLiteral("God"));

    // This lex table has no name_meaning column. The row does hold a note, n, yet lexExtras must
    // return an empty pair, while derivation and definition are read as usual.
    auto plain = tagged({QStringLiteral("x")}, QStringLiteral("G1"), QStringLiteral("yy"),
                        QStringLiteral("CREATE TABLE tag (strongs, book, chapter, verse);"
                                       "CREATE TABLE lex (id, derivation, definition, notes);"
                                       "INSERT INTO lex VALUES ('G1', 'd', 'e', 'n');"));
    EXPECT_EQ(plain->lexicon().lexExtras(QStringLiteral("G1")), LexTexts{})
        << "notes are not read without name_meaning";
    EXPECT_EQ(plain->lexicon().lex(QStringLiteral("G1")), (LexTexts{QStringLiteral("d"), QStringLiteral("e")}));
}

TEST_F(EditionLexiconTest, RenderingWordsOfAVerse)
{
    EXPECT_EQ(lexicon().renderingWords(Ref{62, 4, 11}, QStringLiteral("G27")), QStringLiteral("Beloved"));
    EXPECT_EQ(lexicon().renderingWords(Ref{62, 4, 7}, QStringLiteral("G27")), QString()) << "NULL words";
    EXPECT_EQ(lexicon().renderingWords(Ref{62, 4, 8}, QStringLiteral("G27")), QString()) << "no row";

    // The tag table made by default has no words column, and that must read like a NULL or a
    // missing row instead of failing the query.
    auto without = tagged({QStringLiteral("x{G1}")}, QStringLiteral("G1"));
    EXPECT_EQ(without->lexicon().renderingWords(Ref{1, 1, 1}, QStringLiteral("G1")), QString()) << "no words column";

    // No texts are given, so the only tag row is the one inserted here. Its words column has no
    // type and keeps 42 as an integer, which this reader refuses instead of turning it into text.
    auto wrong = tagged({}, QStringLiteral("G1"), QStringLiteral("zz"),
                        QStringLiteral("CREATE TABLE tag (strongs, book, chapter, verse, words);"
                                       "INSERT INTO tag VALUES ('G1', 1, 1, 1, 42);"));
    EXPECT_THROW(wrong->lexicon().renderingWords(Ref{1, 1, 1}, QStringLiteral("G1")), QfError);
}

TEST_F(EditionLexiconTest, RenderingsCountUnitsAndPrintedForms)
{
    const RenderingTable table = lexicon().renderings(QStringLiteral("G25"));
    // Each row counts the units in which a word occurs, so the rows can add up to more than the
    // units: 3 and 2 make 5 for four occurrences, because a unit with both words counts in both
    // rows.
    EXPECT_EQ(table.rows, (QList<std::pair<QString, int>>{{QStringLiteral("loved"), 3}, {QStringLiteral("love"), 2}}));
    EXPECT_FALSE(table.capped);
    // forms runs parallel to rows: the entry at an index is the printed form for the row at the
    // same index.
    EXPECT_EQ(table.forms, (QStringList{QStringLiteral("loved"), QStringLiteral("love")}));

    EXPECT_EQ(lexicon().renderings(QStringLiteral("H853")).rows,
              (QList<std::pair<QString, int>>{{QStringLiteral("and"), 1}}))
        << "the parenthesised tag on created is not counted";
    EXPECT_TRUE(lexicon().renderings(QStringLiteral("G9")).rows.isEmpty());
}

TEST_F(EditionLexiconTest, RenderingsAreCapped)
{
    // The cap limits the units read, and the table is marked as capped only if units were left
    // out. With four occurrences a cap of 3 sets the mark and a cap of 4 does not.
    EXPECT_TRUE(lexicon().renderings(QStringLiteral("G25"), 3).capped);
    EXPECT_EQ(lexicon().renderings(QStringLiteral("G25"), 3).rows.size(), 2);
    EXPECT_FALSE(lexicon().renderings(QStringLiteral("G25"), 4).capped);
    // With a cap of 1 only the first unit is read, and it contains loved but not love.
    EXPECT_EQ(lexicon().renderings(QStringLiteral("G25"), 1).rows,
              (QList<std::pair<QString, int>>{{QStringLiteral("loved"), 1}}));
}

TEST_F(EditionLexiconTest, StoredRenderingsAnswerTheirCapsAndOtherCapsAreCounted)
{
    // 201 units: the small cap leaves one out, so its table is stored apart.
    const QStringList texts(201, QStringLiteral("love{G25}"));
    // The stored words held, kept and sampled do not occur in the text, which has only love, so
    // the answer shows whether it was stored or counted. kept is inserted before held but has the
    // higher ord, so held must come first.
    auto edition =
        tagged(texts, QStringLiteral("G25"), QStringLiteral("xx"),
               QStringLiteral("CREATE TABLE tag (strongs, book, chapter, verse);"),
               QStringLiteral("CREATE TABLE rendering (strongs, cap, ord, word, form, n);"
                              "INSERT INTO rendering VALUES ('G25', 1500, 1, 'kept', 'Kept', 5),"
                              " ('G25', 1500, 0, 'held', 'held', 9), ('G25', 200, 0, 'sampled', 'Sampled', 2),"
                              " ('G9', 1500, 0, 'small', 'Small', 1);"));
    EditionLexicon& lexicon = edition->lexicon();
    const RenderingTable full = lexicon.renderings(QStringLiteral("G25"));
    EXPECT_EQ(full.rows, (QList<std::pair<QString, int>>{{QStringLiteral("held"), 9}, {QStringLiteral("kept"), 5}}));
    EXPECT_EQ(full.forms, (QStringList{QStringLiteral("held"), QStringLiteral("Kept")}));
    EXPECT_FALSE(full.capped);

    const RenderingTable sampled = lexicon.renderings(QStringLiteral("G25"), kRelatedRenderingCap);
    EXPECT_EQ(sampled.rows, (QList<std::pair<QString, int>>{{QStringLiteral("sampled"), 2}}));
    // The stored rows have no such mark of their own. It is true because the id has 201 units and
    // this cap takes 200.
    EXPECT_TRUE(sampled.capped);
    // An id within the small cap reads its one stored table.
    EXPECT_EQ(lexicon.renderings(QStringLiteral("G9"), kRelatedRenderingCap).forms,
              QStringList{QStringLiteral("Small")});

    // No table is stored for a cap of 7, so the text itself is read: seven units with love, and
    // more left over.
    const RenderingTable counted = lexicon.renderings(QStringLiteral("G25"), 7);
    EXPECT_EQ(counted.rows, (QList<std::pair<QString, int>>{{QStringLiteral("love"), 7}}));
    EXPECT_TRUE(counted.capped);
    // countRenderings passes over the stored rows even for a cap that has them, and finds love in
    // all 201 units.
    EXPECT_EQ(lexicon.countRenderings(QStringLiteral("G25"), kRenderingCap).rows,
              (QList<std::pair<QString, int>>{{QStringLiteral("love"), 201}}));
}

TEST_F(EditionLexiconTest, StoredRelatedFamiliesOnlyWhereThePackHasThem)
{
    // nullopt means that the edition has no related table and the caller has to work the families
    // out. An empty list, as for G1 below, means that the table is there and holds none for the
    // id.
    EXPECT_EQ(lexicon().storedRelated(QStringLiteral("G25")), std::nullopt);
    auto edition = tagged({QStringLiteral("love{G25}")}, QStringLiteral("G25"), QStringLiteral("xx"),
                          QStringLiteral("CREATE TABLE tag (strongs, book, chapter, verse);"),
                          QStringLiteral("CREATE TABLE related (strongs, ord, id, hits, total, forms);"
                                         "INSERT INTO related VALUES ('G25', 1, 'G5368', 2, 25, 'love kiss'),"
                                         " ('G25', 0, 'G26', 7, 116, 'love');"));
    // ord sets the order, not insertion, so G26 comes first. The stored forms are one text split
    // at spaces: love kiss becomes two forms.
    EXPECT_EQ(edition->lexicon().storedRelated(QStringLiteral("G25")),
              (QList<WordFamily>{{QStringLiteral("G26"), 7, 116, {QStringLiteral("love")}},
                                 {QStringLiteral("G5368"), 2, 25, {QStringLiteral("love"), QStringLiteral("kiss")}}}));
    EXPECT_EQ(edition->lexicon().storedRelated(QStringLiteral("G1")), QList<WordFamily>{}) << "stored as none";
}

TEST_F(EditionLexiconTest, DisplayFormPrefersTheCommonestThenLowerCase)
{
    struct Case
    {
        const char* name;
        QString text;
        QString shown;
    };
    // Five against five is a tie, and the lower-case form is shown; six capitals against five win.
    // The last case shows that a form all in capitals stays so when no other form competes.
    const Case cases[] = {
        {"equal counts: lower case",
         QStringLiteral("Lord{H1} Lord{H1} Lord{H1} Lord{H1} Lord{H1} lord{H1} lord{H1} "
                        "lord{H1} lord{H1} lord{H1}"),
         QStringLiteral("lord")},
        {"more capitals win",
         QStringLiteral("Lord{H1} Lord{H1} Lord{H1} Lord{H1} Lord{H1} Lord{H1} lord{H1} lord{H1} "
                        "lord{H1} lord{H1} lord{H1}"),
         QStringLiteral("Lord")},
        {"punctuation goes", QStringLiteral("«LORD,»{H1}"), QStringLiteral("LORD")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second unit carries the id only on punctuation, which must add neither a row nor a
        // count. The language code takes the index of the case, so the codes are x0, x1 and x2.
        auto edition = tagged({c.text, QStringLiteral("—{H1} ...{H1}")}, QStringLiteral("H1"),
                              QStringLiteral("x%1").arg(int(&c - cases)));
        const RenderingTable table = edition->lexicon().renderings(QStringLiteral("H1"));
        ASSERT_EQ(table.rows.size(), 1) << "words of punctuation only are not counted";
        // The row's word is folded to lower case, so Lord and lord share one row. That row counts
        // the unit once even with ten words in it, while the choice of the shown form counts each
        // of the ten.
        EXPECT_EQ(table.rows[0], (std::pair<QString, int>{QStringLiteral("lord"), 1})) << "once per unit";
        EXPECT_EQ(table.shown(0), c.shown);
    }
    // With an empty printed form, shown falls back to the row's own word, so there is something to
    // display.
    const RenderingTable bare{{{QStringLiteral("x"), 1}}, false, {QString()}};
    EXPECT_EQ(bare.shown(0), QStringLiteral("x"));
}

// Needs no database and no fixture, since the form depends only on the word and the language code.
TEST(PrintedForm, KeepsCaseAndPointsDropsEdgesAndAccents)
{
    struct Case
    {
        QString word;
        QString lang;
        QString form;
    };
    // French drops an elided article in front and attached pronouns behind, so Donne-Le-Moi!
    // leaves Donne; under en the same l’Éternel stays whole. In the Hebrew case the accent U+0596
    // and the closing mark go, but the vowel points stay.
    const Case cases[] = {
        {QStringLiteral("«Seigneur»,"), QStringLiteral("fr"), QStringLiteral("Seigneur")},
        {QStringLiteral("l’Éternel"), QStringLiteral("fr"), QStringLiteral("Éternel")},
        {QStringLiteral("L’Éternel"), QStringLiteral("fr"), QStringLiteral("Éternel")},
        {QStringLiteral("Donne-Le-Moi!"), QStringLiteral("fr"), QStringLiteral("Donne")},
        {QStringLiteral("l’Éternel"), QStringLiteral("en"), QStringLiteral("l’Éternel")},
        {QStringLiteral(u"בְּרֵאשִׁ\u0596ית׃"), QStringLiteral("he"), QStringLiteral("בְּרֵאשִׁית")},
        {QStringLiteral("(Lord)"), QStringLiteral("en"), QStringLiteral("Lord")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.toStdString());
        EXPECT_EQ(printedForm(c.word, c.lang), c.form);
    }
}
