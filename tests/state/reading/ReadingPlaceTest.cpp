/*
 * Checks the functions that decide where the reader lands: clamping a place to an edition,
 * stepping by chapter, storing and reading back the last place, switching the primary edition and
 * arriving at a King James verse. It also covers the list of parallel languages, the shown word
 * and the book slugs. Cases that need an edition run on small databases built in a temporary
 * directory, from the outline SQL below or from shared fixtures. The longer tests are tables of
 * cases, with SCOPED_TRACE naming the row that fails.
 */
#include "state/reading/ReadingPlace.h"

#include <memory>

#include <QMap>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// Named books with their chapter counts (0: named but without chapters), one unit per chapter.
QString outlineSql(const QMap<int, int>& books)
{
    QString sql = uR"(CREATE TABLE meta (key TEXT NOT NULL, value TEXT NOT NULL);
CREATE TABLE book_name (book INTEGER NOT NULL, name TEXT NOT NULL, name_edition TEXT NOT NULL, main TEXT);
CREATE TABLE string (key TEXT NOT NULL, value TEXT NOT NULL);
CREATE TABLE unit (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
                   seq INTEGER NOT NULL UNIQUE, role TEXT NOT NULL, part INTEGER, text TEXT NOT NULL,
                   sup TEXT, note TEXT, red TEXT);
CREATE TABLE cov (book INTEGER NOT NULL, chapter INTEGER NOT NULL, verse INTEGER NOT NULL,
                  kchapter INTEGER NOT NULL, kverse INTEGER NOT NULL);
)"_s;
    // One counter runs through all the books because seq is UNIQUE over the whole table;
    // restarting it for each book would make inserts fail. QMap iterates by ascending key, so seq
    // also follows book order: in outline() Genesis gets 1-3, John 4-24 and Revelation 25-46.
    int seq = 0;
    for (auto it = books.cbegin(); it != books.cend(); ++it) {
        sql += u"INSERT INTO book_name VALUES (%1, 'B%1', 'B%1', NULL);\n"_s.arg(it.key());
        // A count of 0 skips this loop, which leaves a book that has a name but no units.
        for (int chapter = 1; chapter <= it.value(); ++chapter)
            sql += u"INSERT INTO unit VALUES (%1, %2, 1, %3, 'v', NULL, 'x', NULL, NULL, NULL);\n"_s.arg(it.key())
                       .arg(chapter)
                       .arg(++seq);
    }
    return sql;
}

class ReadingPlaceTest : public ::testing::Test
{
protected:
    std::unique_ptr<LangDb> open(const QString& path, const QString& lang)
    {
        return std::make_unique<LangDb>(lang, SqlDatabase::openReadOnly(path));
    }
    // Genesis 1-3, Exodus named without chapters, John 1-21, Revelation 1-22.
    std::unique_ptr<LangDb> outline()
    {
        return open(test::buildEdition(m_dir.path(), u"xx"_s, outlineSql({{1, 3}, {2, 0}, {43, 21}, {66, 22}})),
                    u"xx"_s);
    }

    // Belongs to the fixture, so the directory outlives the editions that tests hold as local
    // variables.
    test::TempDir m_dir;
};

} // namespace

TEST_F(ReadingPlaceTest, ClampsAPlaceToWhatTheEditionHolds)
{
    auto edition = outline();
    struct Case
    {
        const char* name;
        BookChapter in;
        BookChapter out;
    };
    // A chapter that the book lacks falls to its chapter 1, not to the nearest one: Revelation 30
    // gives 1, not 22. For a missing book the chapter survives if the lowest book has it, so 40:2
    // becomes Genesis 2, but 40:5 becomes Genesis 1 because Genesis stops at 3. Exodus has no
    // chapters to clamp against, so 7 is kept.
    const Case cases[] = {
        {"a chapter past Revelation's end lands on Revelation 1", {66, 30}, {66, 1}},
        {"a book the edition lacks gives its lowest book, keeping a chapter it has", {40, 2}, {1, 2}},
        {"a book the edition lacks, with a chapter that book lacks", {40, 5}, {1, 1}},
        {"a named book without chapters keeps the chapter", {2, 7}, {2, 7}},
        {"a place the edition holds stays", {43, 21}, {43, 21}},
        {"chapter 0", {43, 0}, {43, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clampPlace(*edition, c.in.book, c.in.chapter), c.out);
    }
}

TEST_F(ReadingPlaceTest, StepsByChapterAcrossBooks)
{
    auto edition = outline();
    struct Case
    {
        const char* name;
        BookChapter from;
        int n;
        std::optional<BookChapter> to;
        bool can;
    };
    // A step that leaves the book does not carry its remainder over: John 20 plus 5 gives
    // Revelation 1, not a later chapter. A start chapter that the book lacks stays in that book,
    // so John 99 forward gives John 1 and not Revelation.
    const Case cases[] = {
        {"within a book", {43, 5}, -3, BookChapter{43, 2}, true},
        {"forward from a book's last chapter reaches the next book's first", {43, 21}, 1, BookChapter{66, 1}, true},
        {"a long step out of a book still lands on the next book's first", {43, 20}, 5, BookChapter{66, 1}, true},
        {"back from chapter 1 reaches the previous book's last", {66, 1}, -1, BookChapter{43, 21}, true},
        {"past the edition's last book", {66, 22}, 1, std::nullopt, false},
        {"before the edition's first book", {1, 1}, -1, std::nullopt, false},
        {"into a named book without chapters", {1, 3}, 1, std::nullopt, true},
        {"from a chapter the book lacks, forward", {43, 99}, 1, BookChapter{43, 1}, true},
        {"a zero step stays", {43, 4}, 0, BookChapter{43, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(neighbourChapter(*edition, c.from.book, c.from.chapter, c.n), c.to);
        // The two answers can differ. Forward from Genesis 3 the next named book is Exodus, so a
        // step is possible, yet no chapter comes back because Exodus has none. A true canStep
        // therefore does not promise a value from neighbourChapter.
        EXPECT_EQ(canStep(*edition, c.from.book, c.from.chapter, c.n), c.can);
    }
}

TEST(ReadingPlace, WritesAndReadsTheStoredPlace)
{
    EXPECT_EQ(lastLocText(43, 3, 16), u"43.3.16"_s);
    EXPECT_EQ(lastLocText(43, 3, std::nullopt), u"43.3"_s);
    // Verse 0 is a real value and is written out; a missing verse leaves the third part off.
    EXPECT_EQ(lastLocText(43, 3, 0), u"43.3.0"_s);

    // The verse 7 tells two fallbacks apart: a text that is refused gives back this place whole,
    // while one that borrows just the book, such as x.5, comes back without a verse.
    const NativePlace current{43, 1, 7};
    struct Case
    {
        QString text;
        NativePlace expected;
    };
    // Fewer than two parts return the current place, and parts after the third are ignored. With
    // two or more parts, each bad part is handled alone: an unreadable book becomes the current
    // book and an unreadable verse becomes none. The leading space makes the book unreadable, so
    // that row gives John 2 and not Genesis 2.
    const Case cases[] = {
        {u"19.23"_s, {19, 23, std::nullopt}},
        {u"19.23.4"_s, {19, 23, 4}},
        {u"19"_s, current},
        {u""_s, current},
        {u"x.5"_s, {43, 5, std::nullopt}},
        {u"19.23.x"_s, {19, 23, std::nullopt}},
        {u"1.2.3.4"_s, {1, 2, 3}},
        {u"43.3.0"_s, {43, 3, 0}},
        {u" 1.2"_s, {43, 2, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(readLastLoc(c.text, current), c.expected);
    }
}

TEST(ReadingPlace, KeepsTheParallelLanguagesInOrder)
{
    // The repeated de shows how duplicates are treated: a swap replaces both, toggling off removes
    // both, and toggling on a language that is not there appends it at the end.
    const QStringList parallel{u"de"_s, u"fr"_s, u"de"_s};
    EXPECT_EQ(swapIntoParallel(parallel, u"de"_s, u"en"_s), (QStringList{u"en"_s, u"fr"_s, u"en"_s}));
    EXPECT_EQ(swapIntoParallel(parallel, u"sv"_s, u"en"_s), parallel); // the former primary is not added
    EXPECT_EQ(toggledParallel(parallel, u"de"_s), QStringList{u"fr"_s});
    EXPECT_EQ(toggledParallel(parallel, u"sv"_s), (QStringList{u"de"_s, u"fr"_s, u"de"_s, u"sv"_s}));
    const auto open = [](const QString& code) { return code != u"fr"_s; };
    // Dropped here are the empty entry between the two commas, the primary en, and fr, which the
    // predicate refuses. The second de stays, so this function does not remove duplicates.
    EXPECT_EQ(keptParallels(u"de,,en,fr,de"_s.split(u','), u"en"_s, open), (QStringList{u"de"_s, u"de"_s}));
    EXPECT_EQ(keptParallels({u"de"_s, u"fr"_s}, u"en"_s), (QStringList{u"de"_s, u"fr"_s}));
}

TEST_F(ReadingPlaceTest, APrimarySwitchKeepsTheKingJamesVerse)
{
    auto english = open(test::buildEnglishEdition(m_dir.path()), u"en"_s);
    auto swedish = open(test::buildRenumberedEdition(m_dir.path()), u"sv"_s);
    struct Case
    {
        const char* name;
        // Borrowed pointers: the unique_ptrs above own both editions until the test ends.
        LangDb* from;
        LangDb* to;
        NativePlace place;
        NativePlace expected;
    };
    // A selected verse is carried over by the King James verse it covers, so English John 3:18
    // becomes Swedish 4:1 and the way back restores it. A place without a verse comes back without
    // one. When no matching unit exists, the native place is clamped to the other edition and its
    // verse dropped: Swedish John 1:3 gives English John 3 with nothing selected.
    const Case cases[] = {
        {"a selected verse lying in the next native chapter", english.get(), swedish.get(), {43, 3, 18}, {43, 4, 1}},
        {"back again", swedish.get(), english.get(), {43, 4, 1}, {43, 3, 18}},
        {"without a selected verse the chapter's first unit leads",
         english.get(),
         swedish.get(),
         {43, 4, std::nullopt},
         {43, 4, std::nullopt}},
        {"a first unit the other edition lacks: clamped",
         english.get(),
         swedish.get(),
         {43, 3, std::nullopt},
         {43, 3, std::nullopt}},
        {"a selected verse the other edition lacks: clamped",
         swedish.get(),
         english.get(),
         {43, 1, 3},
         {43, 3, std::nullopt}},
        {"a title covering no King James verse: clamped",
         swedish.get(),
         english.get(),
         {19, 3, 0},
         {19, 23, std::nullopt}},
        {"a chapter without units: clamped", english.get(), swedish.get(), {43, 10, 2}, {43, 1, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(placeAfterSwitch(*c.from, *c.to, c.place), c.expected);
    }
}

TEST_F(ReadingPlaceTest, OpensAtAKingJamesVerseWithAnAim)
{
    auto swedish = open(test::buildRenumberedEdition(m_dir.path()), u"sv"_s);
    const Ref kjv1816{43, 3, 18};
    // The King James reference is translated into the edition's own numbering, so 3:18 opens at
    // 4:1.
    EXPECT_EQ(kjvArrival(*swedish, kjv1816, std::nullopt), (KjvArrival{{43, 4, 1}, std::nullopt}));
    // Both verses lie in the same native chapter, so the first is selected and the second is kept
    // as the aim.
    EXPECT_EQ(kjvArrival(*swedish, Ref{43, 3, 16}, Ref{43, 3, 17}), (KjvArrival{{43, 3, 16}, Ref{43, 3, 17}}));
    // An aim in another chapter wins the chapter, and no verse is selected.
    EXPECT_EQ(kjvArrival(*swedish, Ref{43, 3, 16}, kjv1816), (KjvArrival{{43, 4, std::nullopt}, Ref{43, 4, 1}}));
    // An aim that the edition does not hold is dropped, and the selected verse stands as if no aim
    // had been given.
    EXPECT_EQ(kjvArrival(*swedish, Ref{43, 3, 16}, Ref{43, 9, 9}), (KjvArrival{{43, 3, 16}, std::nullopt}));
    // A verse that the edition lacks gives no arrival at all; unlike a primary switch, nothing is
    // clamped.
    EXPECT_EQ(kjvArrival(*swedish, Ref{43, 2, 1}, std::nullopt), std::nullopt);
}

TEST(ReadingPlace, ShowsTheLastCharacterOfAWordInAnEditionWithoutSpaces)
{
    EXPECT_EQ(shownWord(u"天地"_s, QString()), u"地"_s);
    // Both characters lie outside the Basic Multilingual Plane and take two QChars each. The
    // result must be the whole surrogate pair, since the last QChar alone would be half a
    // character.
    EXPECT_EQ(shownWord(u"😀𝄞"_s, QString()), u"𝄞"_s);
    EXPECT_EQ(shownWord(u"天"_s, QString()), u"天"_s);
    // With a space as the separator the word is shown whole, even though its script is the same.
    EXPECT_EQ(shownWord(u"天地"_s, u" "_s), u"天地"_s);
    EXPECT_EQ(shownWord(QString(), QString()), QString());
}

TEST(ReadingPlace, LooksUpBookSlugs)
{
    const QList<Book> books{{1, u"Genesis"_s, u"genesis"_s, u"ot"_s},
                            {43, u"John"_s, u"john"_s, u"nt"_s},
                            {44, u"Acts"_s, QString(), u"nt"_s},
                            {62, u"1 John"_s, u"john"_s, u"nt"_s}};
    EXPECT_EQ(bookOfSlug(books, u"john"_s), 43); // the first with that slug
    EXPECT_EQ(bookOfSlug(books, u"John"_s), std::nullopt);
    // Acts has an empty slug, yet an empty lookup must not find it.
    EXPECT_EQ(bookOfSlug(books, QString()), std::nullopt);
    EXPECT_EQ(bookSlug(books, 1), u"genesis"_s);
    // A book with an empty slug answers the same as book 2, which is not in the list.
    EXPECT_EQ(bookSlug(books, 44), std::nullopt);
    EXPECT_EQ(bookSlug(books, 2), std::nullopt);
}
