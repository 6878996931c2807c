/*
 * Checks how the units of a primary edition's chapter are lined up with those of parallel
 * editions, using King James verse numbers as the common ground. Each edition is a small SQLite
 * file: a compact list of specs becomes SQL, the SQL becomes a database in a temporary directory,
 * and LangDb reads it. The aligned rows are then flattened to one line of text, so a case is a
 * pair of short strings to compare. Hand-made editions cover single rules, while the shared
 * English, Swedish and Hebrew fixtures cover renumbered chapters and a missing book.
 */
#include "state/reading/ChapterAlignment.h"

#include <memory>

#include <QStringList>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Has to agree with the 43 written out in the SQL of editionSql, or the editions would hold no
// units for the book asked for.
constexpr int kBook = 43;

// An edition from a compact list: "name@chapter:verse=kchapter:kverse,kchapter:kverse" per unit, in
// reading order; the unit's text is its name. Units of one native verse share its King James list.
QString editionSql(const QStringList& units)
{
    // The book number stands in the text as a plain 43, which the psalm test swaps for 19 by a
    // text replace. Names are pasted between single quotes, so a spec's name must not hold a
    // quote.
    QString sql = uR"(CREATE TABLE meta (key TEXT NOT NULL, value TEXT NOT NULL);
CREATE TABLE book_name (book INTEGER NOT NULL, name TEXT NOT NULL, name_edition TEXT NOT NULL, main TEXT);
INSERT INTO book_name VALUES (43, 'John', 'John', NULL);
CREATE TABLE string (key TEXT NOT NULL, value TEXT NOT NULL);
CREATE TABLE unit (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
                   seq INTEGER NOT NULL UNIQUE, role TEXT NOT NULL, part INTEGER, text TEXT NOT NULL,
                   sup TEXT, note TEXT, red TEXT);
CREATE TABLE cov (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
                  kchapter INTEGER NOT NULL, kverse INTEGER NOT NULL);
)"_s;
    // Native places whose King James list is already written, so that a split verse does not write
    // it twice.
    QStringList coveredPlaces;
    int seq = 0;
    for (const QString& spec : units) {
        // Cut at the marks: "Q23@1:2=1:2,1:3" gives the name Q23, the place 1:2 and the King James
        // list "1:2,1:3". The name ends at the @, so it may hold a colon itself, as "K1:1" does.
        const QString name = spec.section(u'@', 0, 0);
        const QString place = spec.section(u'@', 1).section(u'=', 0, 0);
        const QString kjv = spec.section(u'=', 1);
        const QString chapter = place.section(u':', 0, 0);
        const QString verse = place.section(u':', 1);
        // The first arg call fills %1 and %2 together, and each later one fills the lowest marker
        // left: %3 with the counter, %4 with the name. The counter rises per unit, which satisfies
        // UNIQUE on seq and records the reading order.
        sql += u"INSERT INTO unit VALUES (43, %1, %2, %3, 'v', NULL, '%4', NULL, NULL, NULL);\n"_s.arg(chapter, verse)
                   .arg(++seq)
                   .arg(name);
        // P2b at 1:2 comes after P2a at 1:2. Its unit row is written, but the covered verses
        // belong to the native verse and are already there.
        if (coveredPlaces.contains(place))
            continue;
        coveredPlaces.append(place);
        // A spec with nothing after the equals sign writes no cov rows, which makes a verse that
        // maps to no King James verse.
        for (const QString& ref : kjv.split(u',', Qt::SkipEmptyParts)) {
            sql += u"INSERT INTO cov VALUES (43, %1, %2, %3, %4);\n"_s.arg(chapter, verse, ref.section(u':', 0, 0),
                                                                           ref.section(u':', 1));
        }
    }
    return sql;
}

std::unique_ptr<LangDb> openEdition(const QString& path, const QString& lang)
{
    return std::make_unique<LangDb>(lang, SqlDatabase::openReadOnly(path));
}

// Works on the hand-made editions because their unit text is the unit's name; for the fixtures it
// gives the real verse text.
QString unitNames(const QList<Unit>& units)
{
    QStringList names;
    for (const Unit& unit : units)
        names.append(unit.text);
    return names.join(u',');
}

// "P2+P3|Q23" per row (primary units, then each language's units in code order), rows joined by "; ".
QString rowsText(const QList<AlignedRow>& rows)
{
    QStringList out;
    for (const AlignedRow& row : rows) {
        QStringList primaries;
        for (const Unit& unit : row.primaries())
            primaries.append(unit.text);
        QString text = primaries.join(u'+');
        // A language that places nothing in a row still leaves its bar, so "P1|" means an empty
        // list, while "P1" alone would mean no parallel at all.
        for (auto it = row.parallels.cbegin(); it != row.parallels.cend(); ++it)
            text += u'|' + unitNames(*it);
        out.append(text);
    }
    return out.join(u"; "_s);
}

// One alignment to try. An empty second list means that edition is not passed in at all, which
// differs from passing one without units.
struct AlignCase
{
    const char* name;
    QStringList primary;
    QStringList first;  // parallel "aa"
    QStringList second; // parallel "bb"; empty: not given
    int chapter;
    QString expected;
};

} // namespace

// Two situations look alike and must be told apart. In the first case Q23 covers 1:2 and 1:3 and
// is placed beside P2, so P3 has nothing new to show and joins that row: "P2+P3|Q23". In the case
// of uncovered verses no parallel unit covers P3's verse, so it keeps a row of its own: "P3|".
TEST(ChapterAlignment, AlignsTheWorkedCasesAndEdgeCases)
{
    // With two parallels, a primary unit merges only if neither language has something left for
    // it. A12 covers both verses, but B2 still belongs to P2, giving "P1|A12|B1; P2||B2"; with B12
    // in place of B1 and B2 the rows fold into one. When split halves meet, they pair in order and
    // the last primary unit takes the remainder: P2a gets Q2a, P2b gets Q2b and Q2c.
    const AlignCase cases[] = {
        {"a joined parallel verse takes the next primary unit into its row",
         {u"P1@1:1=1:1"_s, u"P2@1:2=1:2"_s, u"P3@1:3=1:3"_s},
         {u"Q1@1:1=1:1"_s, u"Q23@1:2=1:2,1:3"_s},
         {},
         1,
         u"P1|Q1; P2+P3|Q23"_s},
        {"a primary verse split in two shares one parallel verse",
         {u"P1@1:1=1:1"_s, u"P2a@1:2=1:2"_s, u"P2b@1:2=1:2"_s},
         {u"Q1@1:1=1:1"_s, u"Q2@1:2=1:2"_s},
         {},
         1,
         u"P1|Q1; P2a+P2b|Q2"_s},
        {"a primary verse joining two shows both parallel verses",
         {u"P1@1:1=1:1,1:2"_s},
         {u"Q1@1:1=1:1"_s, u"Q2@1:2=1:2"_s},
         {},
         1,
         u"P1|Q1,Q2"_s},
        {"a primary title as verse 0 joins its first verse",
         {u"T@1:0=1:0"_s, u"V1@1:1=1:1"_s},
         {u"W1@1:1=1:1"_s},
         {},
         1,
         u"T+V1|W1"_s},
        {"a parallel title as verse 0 stands beside the verse 1 that holds it",
         {u"V1@1:1=1:1"_s},
         {u"T@1:0=1:0"_s, u"W1@1:1=1:1"_s},
         {},
         1,
         u"V1|T,W1"_s},
        {"verses no parallel covers get rows of their own and parallel extras are left out",
         {u"P1@1:1=1:1"_s, u"P2@1:2=1:2"_s, u"P3@1:3=1:3"_s},
         {u"Q2@1:2=1:2"_s, u"Q9@1:9=1:9"_s},
         {},
         1,
         u"P1|; P2|Q2; P3|"_s},
        {"a verse split in both editions pairs the halves",
         {u"P1@1:1=1:1"_s, u"P2a@1:2=1:2"_s, u"P2b@1:2=1:2"_s},
         {u"Q2a@1:2=1:2"_s, u"Q2b@1:2=1:2"_s},
         {},
         1,
         u"P1|; P2a|Q2a; P2b|Q2b"_s},
        {"the last of three claims takes all that is left",
         {u"P2a@1:2=1:2"_s, u"P2b@1:2=1:2"_s},
         {u"Q2a@1:2=1:2"_s, u"Q2b@1:2=1:2"_s, u"Q2c@1:2=1:2"_s},
         {},
         1,
         u"P2a|Q2a; P2b|Q2b,Q2c"_s},
        {"a parallel unit spanning two King James chapters is read and placed once",
         {u"P1@1:31=1:31"_s, u"P2@1:32=2:1"_s},
         {u"Q@1:31=1:31,2:1"_s},
         {},
         1,
         u"P1+P2|Q"_s},
        {"no merging while the other language still places something",
         {u"P1@1:1=1:1"_s, u"P2@1:2=1:2"_s},
         {u"A12@1:1=1:1,1:2"_s},
         {u"B1@1:1=1:1"_s, u"B2@1:2=1:2"_s},
         1,
         u"P1|A12|B1; P2||B2"_s},
        {"merging when neither language places anything",
         {u"P1@1:1=1:1"_s, u"P2@1:2=1:2"_s},
         {u"A12@1:1=1:1,1:2"_s},
         {u"B12@1:1=1:1,1:2"_s},
         1,
         u"P1+P2|A12|B12"_s},
        {"an empty primary chapter gives no rows", {u"P1@1:1=1:1"_s}, {u"Q1@1:1=1:1"_s}, {}, 7, QString()},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory per case, since the cases reuse the codes pp, aa and bb. It is declared
        // before the databases, so they are closed before it is removed.
        test::TempDir dir;
        auto primary = openEdition(test::buildEdition(dir.path(), u"pp"_s, editionSql(c.primary)), u"pp"_s);
        auto first = openEdition(test::buildEdition(dir.path(), u"aa"_s, editionSql(c.first)), u"aa"_s);
        // Plain pointers; first and second own the databases and stay in scope until the
        // comparison is done.
        QList<LangDb*> parallels{first.get()};
        std::unique_ptr<LangDb> second;
        if (!c.second.isEmpty()) {
            second = openEdition(test::buildEdition(dir.path(), u"bb"_s, editionSql(c.second)), u"bb"_s);
            parallels.append(second.get());
        }
        EXPECT_EQ(rowsText(ChapterAlignment::rowsFor(*primary, parallels, kBook, c.chapter)), c.expected);
    }
}

// P2a and P2b share native verse 1:2 and still get separate rows: merging comes from a shared
// parallel unit, not from a shared verse number.
TEST(ChapterAlignment, WithoutParallelsEveryUnitIsARowOfItsOwn)
{
    test::TempDir dir;
    auto primary = openEdition(
        test::buildEdition(dir.path(), u"pp"_s, editionSql({u"P1@1:1=1:1"_s, u"P2a@1:2=1:2"_s, u"P2b@1:2=1:2"_s})),
        u"pp"_s);
    const QList<AlignedRow> rows = ChapterAlignment::rowsFor(*primary, {}, kBook, 1);
    ASSERT_EQ(rows.size(), 3);
    for (const AlignedRow& row : rows) {
        EXPECT_TRUE(row.merged.isEmpty());
        EXPECT_TRUE(row.parallels.isEmpty());
    }
}

// The list passed in holds an edition without the book, a null pointer and the same edition twice.
// The null is skipped, the repeat adds nothing, and the edition without the book keeps its key
// with an empty list.
TEST(ChapterAlignment, AnEditionWithoutTheChaptersGetsEmptyListsAndARepeatedCodeIsAlignedOnce)
{
    test::TempDir dir;
    auto primary = openEdition(test::buildEnglishEdition(dir.path()), u"en"_s);
    auto hebrew = openEdition(test::buildHebrewEdition(dir.path()), u"he"_s);
    auto swedish = openEdition(test::buildRenumberedEdition(dir.path()), u"sv"_s);
    // Guards the premise: if the Hebrew fixture ever gained this book, the empty lists below would
    // no longer be expected.
    ASSERT_TRUE(hebrew->chapters(43).isEmpty());
    const QList<AlignedRow> rows =
        ChapterAlignment::rowsFor(*primary, {hebrew.get(), nullptr, swedish.get(), swedish.get()}, kBook, 3);
    // Stops here if the count is off, because rows[1] is read below.
    ASSERT_EQ(rows.size(), 4);
    for (const AlignedRow& row : rows) {
        EXPECT_EQ(row.parallels.keys(), (QStringList{u"he"_s, u"sv"_s}));
        EXPECT_TRUE(row.parallels.value(u"he"_s).isEmpty());
    }
    // The rows begin at 3:15, so index 1 is 3:16.
    EXPECT_EQ(unitNames(rows[1].parallels.value(u"sv"_s)), u"Så älskade Gud världen"_s);
}

namespace {

// A small edition in King James numbering for the chapters the renumbered fixture differs in.
QString kingJamesSql()
{
    return editionSql({u"K1:1@1:1=1:1"_s, u"K1:2@1:2=1:2"_s, u"K1:3@1:3=1:3"_s, u"K1:4@1:4=1:4"_s});
}

// Shows native chapter and verse instead of text, so the two halves of a split verse appear as the
// same place twice.
QString verseNames(const QList<Unit>& units)
{
    QStringList names;
    for (const Unit& unit : units)
        names.append(QString::number(unit.ref.chapter) + u':' + QString::number(unit.ref.verse));
    return names.join(u',');
}

// Rows as native places: "1:2+1:3+1:3|1:3" (primary units, then the one parallel's units).
QString placesText(const QList<AlignedRow>& rows)
{
    QStringList out;
    for (const AlignedRow& row : rows) {
        // Primary units are joined with a plus and parallel units with a comma, so the two sides
        // of a row cannot be mistaken for each other.
        QString text = verseNames(row.primaries()).replace(u',', u'+');
        for (auto it = row.parallels.cbegin(); it != row.parallels.cend(); ++it)
            text += u'|' + verseNames(*it);
        out.append(text);
    }
    return out.join(u"; "_s);
}

} // namespace

// The same pairs are aligned in both directions, since the primary edition decides the rows. King
// James 1:3 covers three Swedish units: with Swedish first they merge into "1:2+1:3+1:3|1:3", with
// King James first they gather on the parallel side as "1:3|1:2,1:3,1:3".
TEST(ChapterAlignment, AlignsTheRenumberedEditionWithKingJamesNumbering)
{
    test::TempDir dir;
    auto english = openEdition(test::buildEnglishEdition(dir.path()), u"en"_s);
    auto swedish = openEdition(test::buildRenumberedEdition(dir.path()), u"sv"_s);
    auto kingJames = openEdition(test::buildEdition(dir.path(), u"kj"_s, kingJamesSql()), u"kj"_s);

    struct Case
    {
        const char* name;
        LangDb* primary;
        LangDb* parallel;
        int chapter;
        QString expected;
    };
    const Case cases[] = {
        // sv 1:1 joins King James 1:1-2; King James 1:3 is split over sv 1:2 and both parts of 1:3;
        // sv 1:4 maps to no King James verse.
        {"joined and split verses, renumbered first", swedish.get(), kingJames.get(), 1,
         u"1:1|1:1,1:2; 1:2+1:3+1:3|1:3; 1:4|"_s},
        {"joined and split verses, King James first", kingJames.get(), swedish.get(), 1,
         u"1:1+1:2|1:1; 1:3|1:2,1:3,1:3; 1:4|"_s},
        // King James 3:18 lies in sv 4:1, the next native chapter.
        {"a unit lying in the next chapter, English first", english.get(), swedish.get(), 3,
         u"3:15|; 3:16|3:16; 3:17|3:17; 3:18|4:1"_s},
        {"a unit lying in the previous chapter, renumbered first", swedish.get(), english.get(), 4,
         u"4:1|3:18; 4:2|4:1; 4:3|"_s},
        {"a King James chapter spread over two native chapters", english.get(), swedish.get(), 4, u"4:1|4:2"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placesText(ChapterAlignment::rowsFor(*c.primary, {c.parallel}, kBook, c.chapter)), c.expected);
    }
}

// Swapping 43 for 19 moves the whole small edition to the Psalms, in the name, unit and cov rows
// alike; it is harmless only because no spec here contains 43.
TEST(ChapterAlignment, APsalmTitleAsVerseZeroStandsWithTheVerseOneThatHoldsIt)
{
    test::TempDir dir;
    auto swedish = openEdition(test::buildRenumberedEdition(dir.path()), u"sv"_s);
    // King James numbering: the title is part of verse 1.
    auto kingJames =
        openEdition(test::buildEdition(dir.path(), u"kj"_s,
                                       editionSql({u"K3:1@3:1=3:1"_s, u"K3:2@3:2=3:2"_s}).replace(u"43"_s, u"19"_s)),
                    u"kj"_s);
    // The fixture's title covers no King James verse, so it keeps a row of its own; its verse 1
    // stands for King James verse 0 as well.
    EXPECT_EQ(placesText(ChapterAlignment::rowsFor(*swedish, {kingJames.get()}, 19, 3)), u"3:0|; 3:1|3:1; 3:2|3:2"_s);
    // Seen from the other side the title has no row to stand in: it covers no King James verse, so
    // it is left out and only the Swedish 3:1 appears.
    EXPECT_EQ(placesText(ChapterAlignment::rowsFor(*kingJames, {swedish.get()}, 19, 3)), u"3:1|3:1; 3:2|3:2"_s);
}
