/*
 * Checks how reverseInterlinearChapter lines up the words of a translated chapter with the
 * original words of the core. The fixture builds a small core and, on request, an edition whose
 * texts carry {id} tags; shape() flattens the resulting columns to strings for comparison. The
 * tests follow the choice of an original word by Strong's number, gloss, order and exact position,
 * then psalm titles, the remembered answer about an edition's tags and the steps between chapters.
 * That answer is kept per language code outside the fixture, so it has to be reset around each
 * test.
 */
#include "data/original/ReverseInterlinear.h"

#include <memory>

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

// Original words in Latin letters, so the columns read plainly. Genesis 1:1 has two words of H853
// (the second glossed "and"); 1:2 comes from page rows with a read-form id and a hidden word; 1:3
// has H1961 and H216 twice each; Psalm 3 has its title as verse 0.
const char* const kCore = R"(
CREATE TABLE meta (key TEXT NOT NULL, value TEXT NOT NULL);
CREATE TABLE book (id INTEGER NOT NULL, name TEXT NOT NULL, slug TEXT NOT NULL, testament TEXT NOT NULL);
CREATE TABLE kjv (book INTEGER, chapter INTEGER, verse INTEGER);
CREATE TABLE il_page (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL, pos INTEGER NOT NULL,
                      kind TEXT, text TEXT, translit TEXT, strongs TEXT, strongs_qere TEXT, morph TEXT, gloss TEXT,
                      kq INTEGER);
CREATE TABLE orig_word (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL, pos INTEGER NOT NULL,
                        text TEXT NOT NULL, translit TEXT, strongs TEXT, morph TEXT, gloss TEXT);
CREATE TABLE strongs (id TEXT NOT NULL PRIMARY KEY, lemma TEXT, translit TEXT, pron TEXT, derivation TEXT,
                      definition TEXT, kjv_usage TEXT, notes TEXT, morph TEXT, pos TEXT);
INSERT INTO meta VALUES ('built_at', '2025-06-01T00:00:00Z');
INSERT INTO book VALUES (1, 'Genesis', 'genesis', 'OT'), (19, 'Psalms', 'psalms', 'OT');
INSERT INTO orig_word VALUES
 (1, 1, 1, 0, 'be/reshit', NULL, 'H7225', NULL, 'in beginning'),
 (1, 1, 1, 1, 'bara', NULL, 'H1254', NULL, 'created'),
 (1, 1, 1, 2, 'elohim', NULL, 'H430', NULL, 'God'),
 (1, 1, 1, 3, 'et', NULL, 'H853', NULL, ''),
 (1, 1, 1, 4, 'ha/shamayim', NULL, 'H8064', NULL, 'the heavens'),
 (1, 1, 1, 5, 've/et', NULL, 'H853', NULL, 'And.'),
 (1, 1, 1, 6, 'ha/arets', NULL, 'H776', NULL, 'the earth'),
 (1, 1, 3, 0, 'vayomer', NULL, 'H559', NULL, 'said'),
 (1, 1, 3, 1, 'elohim', NULL, 'H430', NULL, 'God'),
 (1, 1, 3, 2, 'yehi', NULL, 'H1961', NULL, ''),
 (1, 1, 3, 3, 'or', NULL, 'H216', NULL, 'light'),
 (1, 1, 3, 4, 'vayehi', NULL, 'H1961', NULL, ''),
 (1, 1, 3, 5, 'or2', NULL, 'H216', NULL, 'light'),
 (19, 3, 0, 0, 'mizmor', NULL, 'H4210', NULL, 'a psalm'),
 (19, 3, 0, 1, 'le/david', NULL, 'H1732', NULL, 'of David'),
 (19, 3, 1, 0, 'YHWH', NULL, 'H3068', NULL, 'LORD');
INSERT INTO il_page VALUES
 (1, 1, 2, 0, 'w', 've/ha/arets', NULL, 'H776', NULL, NULL, 'and the earth', 0),
 (1, 1, 2, 1, 'l', 'hidden', NULL, 'H8414', NULL, NULL, '', 0),
 (1, 1, 2, 2, 'w', 'tohu', NULL, 'H9000', 'H8414', NULL, 'formless', 1);
INSERT INTO strongs VALUES ('H922', 'bohu', NULL, NULL, NULL, 'emptiness', NULL, NULL, NULL, NULL);
)";

// An {id} tags the word before it. Psalm 3:1 has a second cov row for verse 0, which lets its
// title reach the core's title words, and the title of 3:2 is blank. Glosses are shortened for
// display: 'emptiness; waste' gives emptiness, while '(the) first; beginning' gives nothing
// because it opens with a bracket. H8415 has neither a gloss nor a strongs row.
const char* const kEdition = R"(
INSERT INTO book_name VALUES (1, 'Genesis', 'Genesis'), (19, 'Psalms', 'Psalms');
INSERT INTO unit VALUES
 (1, 1, 1, 1, 'v', NULL, 'In the beginning{H7225} God{H430} created{H1254} the heaven{H8064} and{H853} the earth{H776}', NULL, NULL, NULL),
 (1, 1, 2, 2, 'v', NULL, 'And the earth{H776} was without form,{H8414} and void{H922} deep{H8415}', NULL, NULL, NULL),
 (1, 1, 3, 3, 'v', NULL, 'And God{H430} said,{H559} Let there be{H1961} light:{H216} and there was{H1961} light.{H216}', NULL, NULL, NULL),
 (19, 3, 1, 4, 'v', NULL, 'LORD,{H3068} how are they increased', 'A Psalm{H4210} of David.{H1732}', NULL, NULL),
 (19, 3, 2, 5, 'v', NULL, 'Many there be', '  ', NULL, NULL);
INSERT INTO cov SELECT book, chapter, verse, chapter, verse FROM unit;
INSERT INTO cov VALUES (19, 3, 1, 3, 0);
INSERT INTO gloss VALUES ('H430', 'God, gods (pl.)'), ('H7225', '(the) first; beginning'), ('H922', 'emptiness; waste');
INSERT INTO tag VALUES ('H430', 1, 1, 1);
)";

// A tagged column reads text=orig/gloss and an untagged one is its bare text, so "deep=/" is a
// tagged column with neither word nor gloss.
QStringList shape(const QList<RilWord>& columns)
{
    QStringList out;
    for (const RilWord& column : columns)
        out.append(column.tagged() ? column.text + u'=' + column.orig + u'/' + column.gloss : column.text);
    return out;
}

class ReverseInterlinearTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Answers remembered from an earlier test would otherwise settle a later test's question
        // for the same language code.
        resetRilLangTags();
        core =
            std::make_unique<CoreDb>(SqlDatabase::openReadOnly(test::buildCore(dir.path(), QString::fromUtf8(kCore))));
    }
    void TearDown() override { resetRilLangTags(); }

    // extra runs after the rows of kEdition, so it can add to them, delete them or drop a table. A
    // folder of its own lets a test keep two editions of one language at once.
    std::unique_ptr<LangDb> edition(const QString& lang, const QString& extra = {}, const QString& folder = {})
    {
        const QString path =
            test::buildEdition(folder.isEmpty() ? dir.path() : folder, lang,
                               QString::fromUtf8(test::kRequiredEditionTables) + QString::fromUtf8(kEdition) + extra);
        return std::make_unique<LangDb>(lang, SqlDatabase::openReadOnly(path));
    }

    test::TempDir dir;
    test::TempDir other;
    // Declared after the folders, so the core is destroyed before them.
    std::unique_ptr<CoreDb> core;
};

} // namespace

// Of the two H853 words, 've/et' at position 5 wins over the earlier 'et' at 3, because its gloss
// 'And.' equals the text "and" once case and full stop are set aside.
TEST_F(ReverseInterlinearTest, AlignsByNumberThenGlossThenOrder)
{
    const auto en = edition(u"en"_s);
    const QList<RilVerse> verses = reverseInterlinearChapter(*en, *core, 1, 1);
    ASSERT_EQ(verses.size(), 3);
    // "and" takes the second H853, whose gloss is its text; a short gloss before "(" is empty, so
    // the original word's own gloss is shown.
    EXPECT_EQ(shape(verses[0].columns),
              (QStringList{u"In"_s, u"the"_s, u"beginning=bereshit/in beginning"_s, u"God=elohim/God"_s,
                           u"created=bara/created"_s, u"the"_s, u"heaven=hashamayim/the heavens"_s, u"and=veet/And."_s,
                           u"the"_s, u"earth=haarets/the earth"_s}));
    // A read-form id matches and a hidden word never does; an id no word carries shows the lemma
    // (or nothing) with the edition's short gloss.
    EXPECT_EQ(shape(verses[1].columns),
              (QStringList{u"And"_s, u"the"_s, u"earth=vehaarets/and the earth"_s, u"was"_s, u"without"_s,
                           u"form,=tohu/formless"_s, u"and"_s, u"void=bohu/emptiness"_s, u"deep=/"_s}));
    // Repeated numbers take the next word not yet used.
    EXPECT_EQ(shape(verses[2].columns).mid(5), (QStringList{u"be=yehi/"_s, u"light:=or/light"_s, u"and"_s, u"there"_s,
                                                            u"was=vayehi/"_s, u"light.=or2/light"_s}));
    EXPECT_TRUE(verses[0].columns[3].hebrew);
    EXPECT_EQ(verses[0].columns[3].strongs, QStringList{u"H430"_s});
    EXPECT_TRUE(rilHasTags(verses));
}

// tag_pos counts the words of the unit's text from 0, tagged or not: "In" is 0, "heaven" 6 and
// "and" 7. Its pos is the pos of orig_word, so 3 in 1:1 is 'et', the H853 that matching by gloss
// passes over.
TEST_F(ReverseInterlinearTest, ExactPositionsWinEvenOverUsedWords)
{
    // Word 7 of 1:1 is "and", placed at the first H853, glossed nothing; words 6 and 10 of 1:3 are
    // both placed at the first light. The phrase edition joins untagged words to the next tagged one.
    const auto en = edition(u"en"_s, uR"(
INSERT INTO meta VALUES ('spans', 'phrase');
CREATE TABLE tag_pos (book INTEGER, chapter INTEGER, verse INTEGER, word INTEGER, strongs TEXT,
                      kchapter INTEGER, kverse INTEGER, pos INTEGER);
INSERT INTO tag_pos VALUES (1, 1, 1, 7, 'H853', 1, 1, 3), (1, 1, 3, 6, 'H216', 1, 3, 3), (1, 1, 3, 10, 'H216', 1, 3, 3);
)"_s);
    const QList<RilVerse> verses = reverseInterlinearChapter(*en, *core, 1, 1);
    ASSERT_EQ(verses.size(), 3);
    // With spans set to phrase the ten columns of the plain edition become six; "and" shows an
    // empty gloss since 'et' has none.
    EXPECT_EQ(shape(verses[0].columns),
              (QStringList{u"In the beginning=bereshit/in beginning"_s, u"God=elohim/God"_s, u"created=bara/created"_s,
                           u"the heaven=hashamayim/the heavens"_s, u"and=et/"_s, u"the earth=haarets/the earth"_s}));
    // Both lights show 'or'. "was" has no row and still takes the second H1961 by order.
    EXPECT_EQ(shape(verses[2].columns).mid(3),
              (QStringList{u"light:=or/light"_s, u"and there was=vayehi/"_s, u"light.=or/light"_s}));
}

// Both rows share their key, verse 1:3, word 10 and H216, and differ in pos: 5 is 'or2', 3 is
// 'or'. The row inserted last wins.
TEST_F(ReverseInterlinearTest, LaterPositionRowReplacesTheEarlierOne)
{
    // Without the second row "light." would take the second light; the exact place is the first.
    const auto en = edition(u"en"_s, uR"(
CREATE TABLE tag_pos (book INTEGER, chapter INTEGER, verse INTEGER, word INTEGER, strongs TEXT,
                      kchapter INTEGER, kverse INTEGER, pos INTEGER);
INSERT INTO tag_pos VALUES (1, 1, 3, 10, 'H216', 1, 3, 5), (1, 1, 3, 10, 'H216', 1, 3, 3);
)"_s);
    const QList<RilVerse> verses = reverseInterlinearChapter(*en, *core, 1, 1);
    ASSERT_EQ(verses.size(), 3);
    EXPECT_EQ(shape(verses[2].columns).at(6), u"light:=or/light"_s);
    EXPECT_EQ(shape(verses[2].columns).last(), u"light.=or/light"_s);
}

TEST_F(ReverseInterlinearTest, TitlesTakeTheirWordsFirstAndBlankOnesGiveNoColumns)
{
    const auto en = edition(u"en"_s);
    const QList<RilVerse> verses = reverseInterlinearChapter(*en, *core, 19, 3);
    ASSERT_EQ(verses.size(), 2);
    EXPECT_EQ(shape(verses[0].titleColumns),
              (QStringList{u"A"_s, u"Psalm=mizmor/a psalm"_s, u"of"_s, u"David.=ledavid/of David"_s}));
    EXPECT_EQ(shape(verses[0].columns).first(), u"LORD,=YHWH/LORD"_s);
    EXPECT_FALSE(verses[0].titleOnly) << "it covers verse 1 too";
    // A title of two spaces counts as no title.
    EXPECT_TRUE(verses[1].titleColumns.isEmpty());
    EXPECT_EQ(shape(verses[1].columns), (QStringList{u"Many"_s, u"there"_s, u"be"_s}));
    EXPECT_FALSE(rilHasTags(verses.mid(1)));
}

TEST_F(ReverseInterlinearTest, AUnitOfOnlyAPsalmTitleIsTitleOnly)
{
    // kEdition fills cov from unit before this extra SQL runs, so the new unit needs its own cov
    // row. That row covers verse 0 and nothing else, which makes the unit title only, although its
    // words stand in the text column and not in the title.
    const auto en = edition(u"sv"_s, uR"(
INSERT INTO unit VALUES (19, 4, 0, 6, 'v', NULL, 'To the chief Musician{H5329}', NULL, NULL, NULL);
INSERT INTO cov VALUES (19, 4, 0, 4, 0);
)"_s);
    const QList<RilVerse> verses = reverseInterlinearChapter(*en, *core, 19, 4);
    ASSERT_EQ(verses.size(), 1);
    EXPECT_TRUE(verses[0].titleOnly);
}

TEST_F(ReverseInterlinearTest, TellsWhetherAnEditionHasTagsOncePerLanguage)
{
    const auto tagged = edition(u"en"_s);
    EXPECT_TRUE(rilLangHasTags(*tagged));
    const auto empty = edition(u"es"_s, u"DELETE FROM tag;"_s);
    EXPECT_FALSE(rilLangHasTags(*empty));
    const auto noTable = edition(u"fr"_s, u"DROP TABLE tag;"_s);
    EXPECT_TRUE(rilLangHasTags(*noTable)) << "a failing query counts as tagged";
    // The first answer for a language code stays.
    const auto emptyEnglish = edition(u"en"_s, u"DELETE FROM tag;"_s, other.path());
    // This edition has no tag rows, so true can come from nothing but the answer remembered for
    // en. It lies in the other folder, apart from the first English edition that is still open.
    EXPECT_TRUE(rilLangHasTags(*emptyEnglish));
}

TEST_F(ReverseInterlinearTest, NeighbourChaptersAcrossNamedBooks)
{
    const auto en = edition(u"en"_s);
    const struct
    {
        const char* name;
        int book;
        int chapter;
        int step;
        // Book and chapter of the neighbour, or nullopt at either end. The edition names Genesis
        // and Psalms alone, so Genesis 1 leads straight to Psalm 3. Genesis 5 is not in it, and a
        // step forward from there gives Genesis 1, the first chapter.
        std::optional<std::pair<int, int>> expected;
    } cases[] = {
        {"first chapter backwards", 1, 1, -1, std::nullopt},
        {"into the next named book", 1, 1, +1, std::pair{19, 3}},
        {"back to the previous book's last chapter", 19, 3, -1, std::pair{1, 1}},
        {"last chapter forwards", 19, 3, +1, std::nullopt},
        {"a chapter the edition lacks", 1, 5, +1, std::pair{1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rilNeighbour(*en, c.book, c.chapter, c.step), c.expected);
    }
}
