/*
 * Checks how verses are read from an edition for display: the units of a range, hover texts, words
 * with their numbers, the tags on a unit and the rows of the original text. The VerseData fixture
 * builds two editions that differ in how words are joined, and single tests add a core database, a
 * user store or an edition of their own. Many cases turn on John 3:1-2 being one unit in the
 * fixture's editions: a unit can cover several verses, so counts of units and verses differ.
 */
#include <memory>

#include <gtest/gtest.h>

#include "VerseFixtures.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "support/CoreFixtures.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"
#include "ui/verse/OriginalRows.h"
#include "ui/verse/StrongsVerse.h"
#include "ui/verse/VerseRefs.h"
#include "ui/verse/VerseSheetMarks.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

class VerseData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both editions come from the same SQL and differ only in the joining text: a space for
        // "xx" and nothing for "zz".
        spaced = std::make_unique<LangDb>(
            u"xx"_s, SqlDatabase::openReadOnly(buildEdition(dir.path(), u"xx"_s, verseEditionSql(u" "_s))));
        packed = std::make_unique<LangDb>(
            u"zz"_s, SqlDatabase::openReadOnly(buildEdition(dir.path(), u"zz"_s, verseEditionSql(QString()))));
    }

    // Packs a place into one number, so 43, 3, 16 becomes 430316. This is unambiguous only for
    // chapters and verses below 100: Psalm 119:105 would give 202005, the same as book 20, chapter
    // 20, verse 5.
    static QList<int> versesOf(const QList<Unit>& units)
    {
        QList<int> verses;
        for (const Unit& unit : units)
            verses.append(unit.ref.book * 10000 + unit.ref.chapter * 100 + unit.ref.verse);
        return verses;
    }

    // Declared before the editions, so both databases are closed before their folder is removed.
    TempDir dir;
    std::unique_ptr<LangDb> spaced;
    std::unique_ptr<LangDb> packed;
};

TEST_F(VerseData, RefUnitsListAJoinedUnitOnceAndStopAtTheCap)
{
    // Verses 1 and 2 are one unit, listed under its first verse, so three verses give two units.
    EXPECT_EQ(versesOf(refUnits(*spaced, Ref{43, 3, 1}, 3)), (QList<int>{430301, 430303}));
    // Verses 1 to 14 make 13 units here, and the default cap keeps the first eight.
    EXPECT_EQ(refUnits(*spaced, Ref{43, 3, 1}, 14).size(), 8);
    // A start after the end is the start verse alone.
    EXPECT_EQ(versesOf(refUnits(*spaced, Ref{43, 3, 4}, 2)), (QList<int>{430304}));
    // A chapter the edition lacks gives an empty list.
    EXPECT_TRUE(refUnits(*spaced, Ref{43, 9, 1}, 3).isEmpty());
}

TEST_F(VerseData, SpanUnitsCrossChaptersAndBooksInOrder)
{
    // nullopt lifts the cap. The 15 units are 13 from John 3, then 21:25 and the first verse of
    // book 44; the chapters in between have no units and are passed over.
    const QList<Unit> all = spanUnits(*spaced, Ref{43, 3, 1}, Ref{44, 1, 1}, std::nullopt);
    ASSERT_EQ(all.size(), 15);
    EXPECT_EQ(all.first().ref, (Ref{43, 3, 1}));
    EXPECT_EQ(all.at(13).ref, (Ref{43, 21, 25}));
    EXPECT_EQ(all.last().ref, (Ref{44, 1, 1}));
    // Without the last argument the cap of eight applies here as well.
    EXPECT_EQ(spanUnits(*spaced, Ref{43, 3, 1}, Ref{44, 1, 1}).size(), 8);
    EXPECT_EQ(versesOf(spanUnits(*spaced, Ref{43, 21, 25}, Ref{44, 1, 1})), (QList<int>{432125, 440101}));
}

TEST_F(VerseData, RefKeyIsDecimalBookChapterVerseAndEnd)
{
    // The end verse is written even for a single verse, as 0.
    EXPECT_EQ(refKey(Ref{1, 2, 3}, 0), u"1:2:3-0"_s);
    EXPECT_EQ(refKey(Ref{43, 3, 16}, 18), u"43:3:16-18"_s);
}

TEST_F(VerseData, HoverTextShowsFourLinesAndCutsLongText)
{
    const QString text = refHoverTextOf(*spaced, Ref{43, 3, 3}, 12);
    const QStringList lines = text.split(u'\n');
    // Ten verses are asked for, but below the heading only the first four, 3 to 6, are shown, and
    // no line says that more follow.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines.first().endsWith(u"  (TV)"_s)) << lines.first().toStdString();
    EXPECT_EQ(lines.at(1), u"3 verse 3"_s);
    EXPECT_EQ(lines.at(4), u"6 verse 6"_s);

    const QString joined = refHoverTextOf(*spaced, Ref{43, 3, 1}, 2);
    EXPECT_EQ(joined.split(u'\n').size(), 2) << "a unit of two verses is one line";

    const QString cut = refHoverTextOf(*spaced, Ref{43, 3, 13}, 14);
    // 700 characters are kept and the ellipsis is added after them, which makes 701.
    EXPECT_EQ(cut.size(), 701);
    EXPECT_TRUE(cut.endsWith(u"…"_s));

    // At the cap exactly nothing is cut: "John 1:1  (TV)\n1 " is 17 characters before the text.
    const struct
    {
        const char* name;
        // The 17 characters before the text count towards the cap: 683 gives exactly 700, and 684
        // gives 701.
        int textChars;
        int shown;
        // The length alone does not settle it: a text of 701 characters has the same length when
        // cut to 700 plus the ellipsis, so the ending is checked too.
        bool cut;
    } lengths[] = {
        {"exactly 700 stays whole", 683, 700, false},
        {"701 is cut to 700 and the ellipsis", 684, 701, true},
    };
    for (const auto& c : lengths) {
        SCOPED_TRACE(c.name);
        QString sql = QString::fromUtf8(kRequiredEditionTables);
        sql += u"INSERT INTO meta VALUES ('version', 'TV'), ('word_join', ' ');"
               u"INSERT INTO book_name VALUES (43, 'John', 'John');"
               u"INSERT INTO unit VALUES (43, 1, 1, 1, 'v', NULL, '%1', NULL, NULL, NULL);"
               u"INSERT INTO cov VALUES (43, 1, 1, 1, 1);"_s.arg(QString(c.textChars, u'x'));
        // The length is part of the edition's file name, so the second case does not build onto
        // the file of the first.
        LangDb edition(
            u"yy"_s, SqlDatabase::openReadOnly(buildEdition(dir.path(), u"yy"_s + QString::number(c.textChars), sql)));
        const QString hover = refHoverTextOf(edition, Ref{43, 1, 1}, 0);
        EXPECT_EQ(hover.size(), c.shown);
        EXPECT_EQ(hover.endsWith(u"…"_s), c.cut);
    }

    // No units means no text, not even the heading.
    EXPECT_TRUE(refHoverTextOf(*spaced, Ref{43, 9, 1}, 0).isEmpty());
}

TEST_F(VerseData, PlainLineWritesNumbersAfterTheirWords)
{
    struct Case
    {
        const char* name;
        // Chooses the edition without a space between words, where neighbouring words with the
        // same numbers are drawn together and the numbers are written once after them.
        bool packedEdition;
        QString text;
        QString expected;
    };
    // Numbers go between a word and the punctuation stuck to it: "world,{G2889}" becomes "world
    // G2889,". A token of punctuation alone has an empty word before its number, which leaves two
    // spaces in a row.
    const Case cases[] = {
        {"punctuation after the numbers", false, u"so{G3779} loved{G25} the world,{G2889} that"_s,
         u"so G3779 loved G25 the world G2889, that"_s},
        {"two numbers", false, u"begotten{G3439}{G1080} Son"_s, u"begotten G3439 G1080 Son"_s},
        {"parenthesised numbers left out", false, u"God{H430} created{(H853)} all"_s, u"God H430 created all"_s},
        {"a word of punctuation alone", false, u"said —{G1} so"_s, u"said  G1— so"_s},
        {"runs of the same numbers", true, u"神{G2316} 愛{G25} 愛{G25} 世{G2889} 。"_s,
         u"神 G2316 愛愛 G25 世 G2889 。"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Unit unit;
        unit.text = c.text;
        EXPECT_EQ(StrongsVerse::plain(unit, c.packedEdition ? *packed : *spaced), c.expected);
    }
    Unit unit;
    unit.text = u"God{G2316} God{G2316} so{(G1)}{G3779}"_s;
    // Each number is listed once, in order of first appearance, and those in round brackets are
    // left out here as well.
    EXPECT_EQ(StrongsVerse::numbersOf(unit), (QStringList{u"G2316"_s, u"G3779"_s}));
}

TEST_F(VerseData, MarksOfAUnitGatherTagsAndRangeTexts)
{
    UserStore user(SqlDatabase::openMemory(), [] {});
    const qint64 red = user.createTag(u"Red"_s, 0xFFE53935);
    const qint64 blue = user.createTag(u"Blue"_s, 0xFF1E88E5);
    // This unit covers verses 1 and 2, so a mark on either verse counts for the whole unit.
    Unit joined = *spaced->unitAt(Ref{43, 3, 1});
    // Two overlapping ranges of the same tag are kept side by side and are not merged into one.
    user.setTaggedSpans(red, {Span{Ref{43, 3, 1}, Ref{43, 3, 3}}, Span{Ref{43, 3, 2}, Ref{43, 3, 4}}}, true);
    user.setTagged(blue, Ref{43, 3, 2}, true);

    const VerseSheetMarks marks = verseMarksOf(user, *spaced, joined);
    EXPECT_EQ(marks.tagIds, (QSet<qint64>{red, blue}));
    // The second range was set from 3:2, but its label starts at 3:1, because verse 2 has no unit
    // of its own and the label widens to the unit that holds it.
    EXPECT_EQ(marks.spanLabels.value(red), u"3:1-3, 3:1-4"_s);
    // A tag on a single verse has no range to name, so it gets no label.
    EXPECT_FALSE(marks.spanLabels.contains(blue));

    // Taking the tag off deletes both ranges and names each once; a single verse says nothing.
    EXPECT_EQ(setVerseMark(user, *spaced, joined, red, false), (QStringList{u"3:1-3"_s, u"3:1-4"_s}));
    EXPECT_TRUE(setVerseMark(user, *spaced, joined, blue, false).isEmpty());
    EXPECT_TRUE(verseMarksOf(user, *spaced, joined).tagIds.isEmpty());

    // Putting it on marks every covered verse.
    EXPECT_TRUE(setVerseMark(user, *spaced, joined, blue, true).isEmpty());
    // One mark on each of the two verses: only blue is left, since taking red off removed its
    // ranges entirely.
    EXPECT_EQ(user.marksCovering(Ref{43, 3, 1}).size(), 1);
    EXPECT_EQ(user.marksCovering(Ref{43, 3, 2}).size(), 1);
}

// Psalm 3:1 with a superscription in the original (a line row and two of its words).
QString titledCoreSql()
{
    // In il_page the superscription's rows stand under verse 1, with kind l for the line and s for
    // its words, while w is a word of the verse itself. In orig_verse the superscription is apart,
    // as verse 0. The rows below rely on this difference.
    return uR"(
CREATE TABLE meta (key TEXT NOT NULL, value TEXT NOT NULL);
CREATE TABLE book (id INTEGER NOT NULL, name TEXT NOT NULL, slug TEXT NOT NULL, testament TEXT NOT NULL);
CREATE TABLE kjv (book INTEGER, chapter INTEGER, verse INTEGER);
CREATE TABLE orig_word (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL, pos INTEGER NOT NULL,
                        text TEXT NOT NULL, translit TEXT, strongs TEXT, morph TEXT, gloss TEXT);
CREATE TABLE il_page (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL, pos INTEGER NOT NULL,
                      kind TEXT, text TEXT, translit TEXT, strongs TEXT, strongs_qere TEXT, morph TEXT, gloss TEXT,
                      kq INTEGER);
CREATE TABLE orig_verse (book INTEGER, chapter INTEGER, verse INTEGER, text TEXT NOT NULL);
CREATE TABLE strongs (id TEXT NOT NULL PRIMARY KEY, lemma TEXT, translit TEXT, pron TEXT, derivation TEXT,
                      definition TEXT, kjv_usage TEXT, notes TEXT, morph TEXT, pos TEXT);
CREATE TABLE strongs_occ (strongs TEXT, book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL);
CREATE TABLE strongs_xref (id TEXT, ord INTEGER, target TEXT NOT NULL);
CREATE TABLE xref (book INTEGER, chapter INTEGER, verse INTEGER, ord INTEGER, keyword TEXT, kind TEXT NOT NULL,
                   tbook INTEGER NOT NULL, tchapter INTEGER NOT NULL, tvs INTEGER NOT NULL, tve INTEGER NOT NULL);
CREATE TABLE topic_ref (source TEXT NOT NULL, topic TEXT NOT NULL, book INTEGER NOT NULL, chapter INTEGER NOT NULL,
                        vs INTEGER NOT NULL, ve INTEGER NOT NULL);
INSERT INTO book VALUES (19, 'Psalms', 'psalms', 'OT'), (43, 'John', 'john', 'NT');
INSERT INTO il_page VALUES
    (19, 3, 1, 1, 'l', 'מִזְמוֹר לְדָוִד', NULL, NULL, NULL, NULL, NULL, NULL),
    (19, 3, 1, 2, 's', 'מִזְמוֹר', 'mizmôr', 'H4210', NULL, 'HNcmsa', 'A psalm', NULL),
    (19, 3, 1, 3, 's', 'לְדָוִד', 'lᵉḏāwiḏ', 'H1732', 'H1732', 'HR/Np', 'of David', NULL),
    (19, 3, 1, 4, 'w', 'יְהוָה', 'yᵉhwāh', 'H3068', NULL, 'HNp', 'LORD', NULL),
    (43, 3, 1, 1, 'w', 'ἦν', 'ēn', 'G1510', NULL, 'V', 'was', NULL),
    (43, 3, 2, 1, 'w', 'οὗτος', 'houtos', 'G3778', NULL, 'D', 'this', NULL);
INSERT INTO orig_verse VALUES (19, 3, 0, 'מִזְמוֹר לְדָוִד'), (19, 3, 1, 'יְהוָה מָה־רַבּוּ'),
    (43, 3, 1, 'ἦν δὲ'), (43, 3, 2, 'οὗτος ἦλθεν');
)"_s;
}

TEST_F(VerseData, OriginalRowsFollowWhetherTheEditionHasItsOwnTitleUnit)
{
    CoreDb core(SqlDatabase::openReadOnly(buildCore(dir.path(), titledCoreSql())));
    Unit verseOne;
    verseOne.ref = Ref{19, 3, 1};
    verseOne.kjv = {Ref{19, 3, 1}};

    // "xx" has a unit for verse 0: only the words of the verse, and no title line.
    const QList<OrigWord> own = originalRowsOf(core, *spaced, verseOne);
    // Of the four rows stored under verse 1 only the one of kind w is left.
    ASSERT_EQ(own.size(), 1);
    EXPECT_EQ(own.first().text, u"יְהוָה"_s);
    // The running text follows the rows it is given: without superscription rows the text of verse
    // 0 is left out.
    EXPECT_EQ(originalRunningTextOf(core, verseOne, own), u"יְהוָה מָה־רַבּוּ"_s);

    // An edition without a verse-0 unit keeps the superscription rows and starts with its text.
    const QString noTitle = QString::fromUtf8(kRequiredEditionTables) +
                            u"INSERT INTO unit VALUES (19, 3, 1, 1, 'v', NULL, 'LORD', NULL, NULL, NULL);"
                            u"INSERT INTO cov VALUES (19, 3, 1, 3, 1);"_s;
    LangDb bare(u"nt"_s, SqlDatabase::openReadOnly(buildEdition(dir.path(), u"nt"_s, noTitle)));
    const QList<OrigWord> all = originalRowsOf(core, bare, verseOne);
    // All four rows are kept in their stored order: the line, its two words and the word of the
    // verse.
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all.first().kind, u"l"_s);
    EXPECT_EQ(originalRunningTextOf(core, verseOne, all), u"מִזְמוֹר לְדָוִד\nיְהוָה מָה־רַבּוּ"_s);
    // This word has the same number in both of its number columns, and both are returned: the ids
    // are not reduced to distinct ones.
    EXPECT_EQ(originalRowIds(all.at(2)), (QStringList{u"H1732"_s, u"H1732"_s}));

    // A unit of two verses lists both, one running line each.
    const Unit joined = *spaced->unitAt(Ref{43, 3, 1});
    // The core has one word for each of the two verses, so two rows show that both verses of the
    // unit were read.
    const QList<OrigWord> two = originalRowsOf(core, *spaced, joined);
    EXPECT_EQ(two.size(), 2);
    EXPECT_EQ(originalRunningTextOf(core, joined, two).split(u'\n').size(), 2);
}

} // namespace
