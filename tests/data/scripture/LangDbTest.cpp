/*
 * Builds small edition databases on disk, opens them read-only through LangDb and checks what it
 * reads, derives and caches. Names, meta values and interface strings are read on opening, so
 * damage there stops the opening, while a missing unit table shows up only when verses are read.
 * Chapter reads attach King James verses through cov rows, and the reverse lookups (covering,
 * holder, kjvPlaces) must agree with them. Later tests pin the limits of the chapter and place
 * caches, where the order of calls decides what is still held.
 */
#include "data/scripture/LangDb.h"

#include <memory>

#include <QStringList>

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

using namespace qf;

namespace {

// Each test opens its editions into local pointers, so the connections are closed before the
// fixture destroys dir and the files in it.
class LangDbTest : public ::testing::Test
{
protected:
    // The glyph check is optional: an empty function is passed on when a test gives none, so
    // LangDb has to work without one.
    std::unique_ptr<LangDb> open(const QString& path, const QString& lang, GlyphCheck check = {})
    {
        return std::make_unique<LangDb>(lang, SqlDatabase::openReadOnly(path), std::move(check));
    }
    std::unique_ptr<LangDb> english() { return open(test::buildEnglishEdition(dir.path()), QStringLiteral("en")); }
    std::unique_ptr<LangDb> renumbered()
    {
        return open(test::buildRenumberedEdition(dir.path()), QStringLiteral("sv"));
    }
    std::unique_ptr<LangDb> hebrew() { return open(test::buildHebrewEdition(dir.path()), QStringLiteral("he")); }
    // The required tables are created before the given SQL runs, so a test can insert into meta,
    // book_name, string, unit or cov without creating them, and creates itself the optional tables
    // it needs.
    std::unique_ptr<LangDb> inlineEdition(const QString& sql, const QString& lang = QStringLiteral("xx"))
    {
        return open(test::buildEdition(dir.path(), lang, QLatin1String(test::kRequiredEditionTables) + sql), lang);
    }

    test::TempDir dir;
};

// Keeps the order of the units, so comparing its result with a list checks reading order as well
// as content.
QList<qint64> seqs(const QList<Unit>& units)
{
    QList<qint64> result;
    for (const Unit& unit : units)
        result << unit.seq;
    return result;
}

} // namespace

TEST_F(LangDbTest, ReadsMetaNamesAndStringsWhenOpened)
{
    auto db = english();
    EXPECT_EQ(db->lang(), QStringLiteral("en"));
    EXPECT_EQ(db->version(), QStringLiteral("KJV"));
    EXPECT_EQ(db->editionName(), QStringLiteral("King James Version"));
    EXPECT_EQ(db->meta().value(QStringLiteral("built_at")), QStringLiteral("2026-01-01T00:00:00Z"));
    EXPECT_FALSE(db->rtl());
    EXPECT_FALSE(db->rtlFrame());
    EXPECT_EQ(db->wordJoin(), QStringLiteral(" "));
    EXPECT_FALSE(db->charMode());
    EXPECT_TRUE(db->receivedKjvTags());
    EXPECT_FALSE(db->phraseSpans());
    EXPECT_EQ(db->string(QStringLiteral("app.search")), QStringLiteral("Search"));
    // An absent key gives nullopt rather than an empty text, so a caller can tell a missing string
    // from one that is stored empty.
    EXPECT_EQ(db->string(QStringLiteral("app.missing")), std::nullopt);

    EXPECT_EQ(db->names().size(), 66);
    EXPECT_EQ(db->names().value(43), QStringLiteral("John"));
    EXPECT_EQ(db->editionNames().value(43), QStringLiteral("The Gospel According to John"));
    EXPECT_TRUE(db->hasBook(43));
    EXPECT_FALSE(db->hasBook(67));
}

TEST_F(LangDbTest, AbbreviationsAndAlternateNames)
{
    auto db = english();
    struct Case
    {
        int book;
        const char* abbrev;
    } cases[] = {
        {1, "Gene"},  // long name, no abbreviation: first four characters
        {8, "Ruth"},  // four characters stay whole
        {18, "Job"},  // shorter stays whole
        {19, "Psal"}, // an empty abbreviation counts as absent
        {40, "Matt"}, // given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        EXPECT_EQ(db->abbrevs().value(c.book), QString::fromUtf8(c.abbrev));
    }
    // "steps" wins over "main"; blank lines and the name itself are left out.
    EXPECT_EQ(db->altNames().value(1), QStringList{QStringLiteral("Gen")});
    // The order of alternate names matters from here on: the Swedish list below must come back as
    // Psalmerna, then Ps. A book without any gives an empty list.
    EXPECT_EQ(db->altNames().value(19), QStringList{QStringLiteral("Psalter")});
    EXPECT_EQ(db->altNames().value(43), QStringList{});

    auto sv = renumbered();
    EXPECT_EQ(sv->altNames().value(19), (QStringList{QStringLiteral("Psalmerna"), QStringLiteral("Ps")}));
}

TEST_F(LangDbTest, DefaultsOfAbsentMetaValues)
{
    auto he = hebrew();
    // Without a version in meta, the language code in capitals stands in: "he" becomes "HE". The
    // edition name ends at the same value when it has nothing better.
    EXPECT_EQ(he->version(), QStringLiteral("HE"));
    EXPECT_EQ(he->editionName(), QStringLiteral("HE"));
    EXPECT_TRUE(he->rtl());
    EXPECT_TRUE(he->rtlFrame());
    EXPECT_FALSE(he->receivedKjvTags());

    auto sv = renumbered(); // meta "version" is the empty text
    // Stored but empty is not the same as absent for the version: it stays empty and is not
    // replaced by "SV". The edition name comes out empty along with it.
    EXPECT_EQ(sv->version(), QString());
    EXPECT_EQ(sv->editionName(), QString());
    EXPECT_EQ(sv->wordJoin(), QStringLiteral("_"));
    EXPECT_TRUE(sv->phraseSpans());

    auto exact = inlineEdition(QStringLiteral("INSERT INTO meta VALUES ('text_dir', 'RTL'), ('edition_name', '');"));
    EXPECT_FALSE(exact->rtl()); // compared exactly
    // An empty edition_name is not used as a name. Here it falls back to the language code in
    // capitals.
    EXPECT_EQ(exact->editionName(), QStringLiteral("XX"));
}

TEST_F(LangDbTest, BookEditionsGiveVersionPerBook)
{
    auto db = english();
    EXPECT_EQ(db->versionOf(19), QStringLiteral("KJV-PS"));
    EXPECT_EQ(db->versionOf(1), QStringLiteral("KJV"));  // empty version
    EXPECT_EQ(db->versionOf(43), QStringLiteral("KJV")); // null version
    EXPECT_EQ(db->versionOf(2), QStringLiteral("KJV"));  // no row
    EXPECT_EQ(db->bookEditionName(19), QStringLiteral("Psalter of 1611"));
    // Unlike versionOf, the per-book name has no fallback to the edition's own name: a book
    // without one gives an empty text, and the caller must handle that.
    EXPECT_EQ(db->bookEditionName(43), QString());

    auto he = hebrew(); // no table
    EXPECT_EQ(he->versionOf(1), QStringLiteral("HE"));
    EXPECT_TRUE(he->bookEditions().isEmpty());
}

TEST_F(LangDbTest, MissingRequiredTableFailsToOpenWithClearError)
{
    // Each case creates two of the three required tables, so the one left out is the sole reason
    // for the failure and must be named in the message.
    const struct
    {
        const char* missing;
        const char* sql;
    } cases[] = {
        {"meta", "CREATE TABLE book_name (book INTEGER, name TEXT, name_edition TEXT); CREATE TABLE string (key TEXT, "
                 "value TEXT);"},
        {"book_name", "CREATE TABLE meta (key TEXT, value TEXT); CREATE TABLE string (key TEXT, value TEXT);"},
        {"string", "CREATE TABLE meta (key TEXT, value TEXT); CREATE TABLE book_name (book INTEGER, name TEXT, "
                   "name_edition TEXT);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        const QString path = test::buildEdition(dir.path(), QStringLiteral("xx"), QString::fromUtf8(c.sql));
        try {
            open(path, QStringLiteral("xx"));
            // Reached only when no exception was thrown. Without this line an edition that opens
            // by mistake would pass the test silently.
            ADD_FAILURE() << "opened without " << c.missing;
        } catch (const SqlError& error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("edition xx cannot be opened"))) << error.what();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.missing))) << error.what();
        }
    }
}

TEST_F(LangDbTest, NullOrWrongTypedRequiredValueFailsToOpen)
{
    // Each row breaks one value that is read on opening. The last relies on SQLite's loose typing:
    // an INTEGER column still stores 'one' as text, since it does not look like a number, so the
    // wrong type is found only when the value is read.
    const char* const rows[] = {
        "INSERT INTO book_name VALUES (1, NULL, 'Genesis');",
        "INSERT INTO book_name VALUES (NULL, 'Genesis', 'Genesis');",
        "INSERT INTO book_name VALUES (1, 'Genesis', NULL);",
        "INSERT INTO meta VALUES ('version', NULL);",
        "INSERT INTO string VALUES (NULL, 'x');",
        "INSERT INTO book_name VALUES ('one', 'Genesis', 'Genesis');",
    };
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        try {
            inlineEdition(QString::fromUtf8(row));
            ADD_FAILURE() << "opened";
        } catch (const QfError& error) {
            // The kind separates a bad value from a missing table, which the previous test expects
            // as SqlError. The message has to name the edition in both cases.
            EXPECT_EQ(error.kind(), ErrorKind::Type);
            EXPECT_TRUE(error.message().contains(QStringLiteral("edition xx"))) << error.what();
        }
    }
}

TEST_F(LangDbTest, MissingOptionalTablesAnswerEmptyForTheirFeatureOnly)
{
    auto he = hebrew();
    EXPECT_FALSE(he->hasParas());
    EXPECT_FALSE(he->hasPool());
    EXPECT_FALSE(he->hasLabels());
    EXPECT_FALSE(he->hasLex());
    EXPECT_FALSE(he->hasLexExtras());
    EXPECT_FALSE(he->hasArchaic());
    EXPECT_FALSE(he->hasContent());
    EXPECT_FALSE(he->contentFolded());
    EXPECT_FALSE(he->hasUnitLabel());
    EXPECT_TRUE(he->fonts().isEmpty());
    EXPECT_TRUE(he->paragraphs(1, 1).isEmpty());
    EXPECT_TRUE(he->charFold().isEmpty());
    EXPECT_FALSE(he->hasCharForms());
    // With no table of character forms, the text passes through unchanged, so callers need not ask
    // hasCharForms first.
    EXPECT_EQ(he->forms(QStringLiteral("abc"), QStringLiteral("simp")), QStringLiteral("abc"));

    // Reading still works.
    const QList<Unit> units = he->chapter(1, 1);
    ASSERT_EQ(units.size(), 2);
    EXPECT_TRUE(units.first().marks.isEmpty());
    // Without a pool table the unit's own King James places are used, each with an empty text. The
    // list is therefore not empty here even though hasPool is false.
    EXPECT_EQ(he->pool(units.first()), (QList<PlaceText>{{Ref{1, 1, 1}, QString()}}));
}

TEST_F(LangDbTest, MissingUnitTableFailsEachReadNotTheOpening)
{
    auto db =
        open(test::buildEdition(dir.path(), QStringLiteral("xx"),
                                QStringLiteral("CREATE TABLE meta (key TEXT, value TEXT);"
                                               "CREATE TABLE book_name (book INTEGER, name TEXT, name_edition TEXT);"
                                               "CREATE TABLE string (key TEXT, value TEXT);")),
             QStringLiteral("xx"));
    // The opening succeeds because the three tables it needs are there. Each later read then fails
    // by itself, and the failed chapter must leave nothing in the cache.
    EXPECT_THROW(db->chapter(1, 1), SqlError);
    EXPECT_THROW(db->kjvPlaces(1), SqlError);
    EXPECT_EQ(db->chapterCacheSize(), 0);
}

TEST_F(LangDbTest, FontsAndProbedColumns)
{
    // The SQL only creates tables, so the flags checked below have to come from what is found in
    // the file. The content_fts table needs an SQLite library with FTS5.
    auto db = inlineEdition(
        QStringLiteral("CREATE TABLE font (family TEXT, data BLOB);"
                       "INSERT INTO font VALUES ('Noto Serif Hebrew', x'00010203'), ('Second', x'FF');"
                       "CREATE TABLE lex (id TEXT, derivation TEXT, definition TEXT, name_meaning TEXT);"
                       "CREATE VIRTUAL TABLE content_fts USING fts5(kind, ref, title, text, title_f, text_f);"
                       "CREATE TABLE archaic (word TEXT, meaning TEXT);"));
    const QList<EditionFont> fonts = db->fonts();
    ASSERT_EQ(fonts.size(), 2);
    EXPECT_EQ(fonts.at(0).family, QStringLiteral("Noto Serif Hebrew"));
    // The blob starts with a zero byte, so it must be read by its length; read as a C string it
    // would come out empty.
    EXPECT_EQ(fonts.at(0).data, QByteArray::fromHex("00010203"));
    EXPECT_TRUE(db->hasLex());
    EXPECT_TRUE(db->hasLexExtras());
    EXPECT_TRUE(db->hasContent());
    EXPECT_TRUE(db->contentFolded());
    EXPECT_TRUE(db->hasArchaic());
}

TEST_F(LangDbTest, ChapterReadsUnitsWithTheirMarksAndKingJamesLists)
{
    // Declared before db because the glyph check holds a reference to it: locals are destroyed in
    // reverse order, so the list outlives the database that calls back into it.
    QStringList checked;
    auto db =
        open(test::buildEnglishEdition(dir.path()), QStringLiteral("en"),
             [&checked](const QString& text, const QString& place) { checked << place + QLatin1Char('|') + text; });
    const QList<Unit> units = db->chapter(43, 3);
    ASSERT_EQ(seqs(units), (QList<qint64>{6, 7, 8, 9}));
    const Unit& v16 = units.at(1);
    EXPECT_EQ(v16.ref, (Ref{43, 3, 16}));
    EXPECT_EQ(v16.red, QStringLiteral("0-4,7"));
    EXPECT_EQ(v16.marks, QStringList{QStringLiteral("famous")});
    EXPECT_EQ(v16.kjv, (QList<Ref>{{43, 3, 16}}));
    EXPECT_EQ(v16.sup, std::nullopt);
    // The text of a unit is the raw stored form, with the paragraph sign and the {G…} tags still
    // in it. Plain text comes from plainRange instead.
    EXPECT_TRUE(v16.text.startsWith(QStringLiteral("¶ For{G1063}")));
    EXPECT_TRUE(units.at(2).marks.isEmpty()); // empty label
    EXPECT_EQ(units.at(3).red, std::nullopt);

    // This and the next two calls each read a further chapter from the file. With John 3 before
    // them they give the glyph check 4 + 2 + 3 + 1 = 10 units, so adding or moving a chapter call
    // here changes the count below.
    EXPECT_EQ(db->chapter(19, 23).first().sup, QStringLiteral("A Psalm{H4210} of David.{H1732}"));
    EXPECT_EQ(db->chapter(1, 1).at(2).note, QStringLiteral("Light first."));
    EXPECT_EQ(db->chapter(43, 4).first().marks, (QStringList{QStringLiteral("absent"), QStringLiteral("x")}));

    // The glyph check sees every unit of a chapter read from the file, and nothing on a cache hit.
    ASSERT_EQ(checked.size(), 4 + 2 + 3 + 1);
    EXPECT_EQ(checked.first(), QStringLiteral("reader en|") + units.first().text);
    db->chapter(43, 3);
    EXPECT_EQ(checked.size(), 10);

    // A chapter with no units is an empty list, not an error. The same holds for the chapter list
    // of a book the edition has no units for.
    EXPECT_TRUE(db->chapter(43, 99).isEmpty());
    EXPECT_EQ(db->chapters(43), (QList<int>{3, 4}));
    EXPECT_EQ(db->chapters(2), QList<int>{});
}

TEST_F(LangDbTest, SingleUnitsParagraphsAndTexts)
{
    auto db = english();
    EXPECT_EQ(db->unitBySeq(7)->ref, (Ref{43, 3, 16}));
    // A unit read singly carries its King James list too, just as one read with its chapter does.
    EXPECT_EQ(db->unitBySeq(7)->kjv, (QList<Ref>{{43, 3, 16}}));
    EXPECT_EQ(db->unitBySeq(99), std::nullopt);
    EXPECT_EQ(db->unitAt(Ref{1, 1, 2})->seq, 2);
    EXPECT_EQ(db->unitAt(Ref{1, 1, 9}), std::nullopt);

    const QMap<int, QList<ParaMark>> marks = db->paragraphs(43, 3);
    EXPECT_EQ(marks.value(15), (QList<ParaMark>{{0, QStringLiteral("p"), QString()}}));
    // The marks of a verse come in order of their offset: the paragraph at 0, then the heading at
    // 5 with its text. Verses without marks have no entry, so the map holds 15 and 16 only,
    // although the chapter has four units.
    EXPECT_EQ(marks.value(16), (QList<ParaMark>{{0, QStringLiteral("p"), QString()},
                                                {5, QStringLiteral("s"), QStringLiteral("God's gift")}}));
    EXPECT_EQ(marks.size(), 2);

    // The end is exclusive and the book bounds the start: the book begins at seq 6, so before seq
    // 8 lie 6 and 7, and the last text is that of seq 7.
    const QStringList before = db->textsBefore(43, 8);
    ASSERT_EQ(before.size(), 2);
    EXPECT_EQ(before.at(1), db->unitBySeq(7)->text);
    EXPECT_EQ(db->textsBetween(1, 2, 4).size(), 2);
    // Bounds in the wrong order give an empty list; they are not swapped.
    EXPECT_EQ(db->textsBetween(1, 4, 2).size(), 0);

    const QList<PlaceText> plain = db->plainRange(Ref{1, 1, 1}, Ref{1, 1, 2});
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain.at(0),
              (PlaceText{Ref{1, 1, 1}, QStringLiteral("In the beginning God created the heaven and the earth.")}));
    EXPECT_TRUE(db->plainRange(Ref{1, 1, 9}, Ref{1, 1, 2}).isEmpty()); // no unit at the start
    EXPECT_TRUE(db->plainRange(Ref{1, 1, 3}, Ref{1, 1, 1}).isEmpty()); // start after end
}

TEST_F(LangDbTest, RenumberedChapterMapsOntoKingJamesVerses)
{
    auto db = renumbered();
    const QList<Unit> john1 = db->chapter(43, 1);
    // Seqs 12 and 13 are two printed parts of the same native verse, 1:3, so the chapter has five
    // units but four verse numbers.
    ASSERT_EQ(seqs(john1), (QList<qint64>{10, 11, 12, 13, 14}));
    EXPECT_EQ(john1.at(0).kjv, (QList<Ref>{{43, 1, 1}, {43, 1, 2}})); // joined verse, sorted
    EXPECT_EQ(john1.at(1).kjv, (QList<Ref>{{43, 1, 3}}));             // split verse, first half
    EXPECT_EQ(john1.at(2).kjv, (QList<Ref>{{43, 1, 3}}));             // second half, printed in two parts
    EXPECT_EQ(john1.at(3).kjv, (QList<Ref>{{43, 1, 3}}));
    EXPECT_TRUE(john1.at(4).kjv.isEmpty()); // no cov row
    EXPECT_TRUE(john1.at(0).renumbered());
    // A count of one King James verse is not enough to call a unit unchanged: this one covers only
    // 1:3 but is printed as 1:2.
    EXPECT_TRUE(john1.at(1).renumbered());

    const QList<Unit> psalm3 = db->chapter(19, 3);
    ASSERT_EQ(psalm3.size(), 3);
    // The psalm's title is held as verse 0. It has no King James counterpart, so its list is empty
    // and the numbered verses start at index 1.
    EXPECT_EQ(psalm3.first().ref, (Ref{19, 3, 0}));
    EXPECT_TRUE(psalm3.first().kjv.isEmpty());
    EXPECT_EQ(psalm3.at(1).kjv, (QList<Ref>{{19, 3, 1}}));

    // Back from every King James verse a unit covers: covering finds that unit.
    for (const int chapter : {1, 3, 4, 5}) {
        // The two directions are separate queries, so this loop compares them for each unit of the
        // four chapters. It tests contains, not equality, because a split verse is covered by
        // several units.
        for (const Unit& unit : db->chapter(43, chapter)) {
            for (const Ref& kjv : unit.kjv) {
                SCOPED_TRACE(kjv.toString().toStdString() + " of seq " + std::to_string(unit.seq));
                EXPECT_TRUE(seqs(db->covering(kjv)).contains(unit.seq));
            }
        }
    }

    // The worked cases, both ways.
    const QList<Unit> joined = db->covering(Ref{43, 1, 2});
    ASSERT_EQ(joined.size(), 1);
    EXPECT_EQ(joined.first().ref, (Ref{43, 1, 1}));
    EXPECT_EQ(joined.first().kjv, (QList<Ref>{{43, 1, 1}, {43, 1, 2}}));
    // King James 1:3 is spread over native 1:2 and both parts of 1:3. covering returns all three
    // units, while holder picks the first of them, native 1:2.
    EXPECT_EQ(seqs(db->covering(Ref{43, 1, 3})), (QList<qint64>{11, 12, 13}));
    EXPECT_EQ(db->holder(Ref{43, 1, 3})->ref, (Ref{43, 1, 2}));
    EXPECT_EQ(db->holder(Ref{43, 3, 18})->ref, (Ref{43, 4, 1})); // lies in the next chapter
    EXPECT_EQ(db->holder(Ref{43, 4, 2})->ref, (Ref{43, 4, 3}));  // two chapters: first in reading order
    // No unit covers this verse. Native 1:4 exists, but without a cov row it is not assumed to
    // match the King James verse of the same number.
    EXPECT_EQ(db->holder(Ref{43, 1, 4}), std::nullopt);
    EXPECT_TRUE(db->covering(Ref{19, 3, 0}).isEmpty());

    const KjvPlaceMap places = db->kjvPlaces(43);
    // Pairs of King James verse and the native verse where it begins. A joined verse appears twice
    // (1:1 and 1:2 both lead to native 1:1), and a split one appears once, with its first half.
    const QList<std::pair<Ref, Ref>> expected = {
        {{43, 1, 1}, {43, 1, 1}},   {{43, 1, 2}, {43, 1, 1}},  {{43, 1, 3}, {43, 1, 2}}, {{43, 3, 16}, {43, 3, 16}},
        {{43, 3, 17}, {43, 3, 17}}, {{43, 3, 18}, {43, 4, 1}}, {{43, 4, 1}, {43, 4, 2}}, {{43, 4, 2}, {43, 4, 3}},
    };
    EXPECT_EQ(places.native.size(), expected.size());
    for (const auto& [kjv, native] : expected) {
        SCOPED_TRACE(kjv.toString().toStdString());
        EXPECT_EQ(places.native.value(kjv), native);
    }
    // Order: as first met walking back from the end of the book.
    ASSERT_EQ(places.order.size(), 8);
    // Only six of the eight are compared. The remaining two, 1:1 and 1:2, share one native verse,
    // and the test leaves their order open.
    EXPECT_EQ(places.order.mid(0, 6),
              (QList<Ref>{{43, 4, 2}, {43, 4, 1}, {43, 3, 18}, {43, 3, 17}, {43, 3, 16}, {43, 1, 3}}));

    // One King James chapter can reach into the next native one: 3:18 is printed as 4:1, so
    // chapter 3 needs native chapters 3 and 4. In the same way 4:2 runs on into chapter 5.
    EXPECT_EQ(db->nativeChaptersForKjv(43, 3), (QList<int>{3, 4}));
    EXPECT_EQ(db->nativeChaptersForKjv(43, 4), (QList<int>{4, 5}));
    // Takes a native place and returns King James verses, the opposite direction of covering.
    EXPECT_EQ(db->cov(43, 1, 1), (QList<Ref>{{43, 1, 1}, {43, 1, 2}}));
}

TEST_F(LangDbTest, VerseSpansLeaveOutVerseZero)
{
    auto db = renumbered();
    const QMap<int, std::pair<int, int>> spans = db->verseSpans(19);
    EXPECT_EQ(spans.size(), 1); // chapter 4 holds only its title
    // The chapter has three units, but its title is verse 0, so the span runs from 1 to 2.
    EXPECT_EQ(spans.value(3), (std::pair<int, int>{1, 2}));
    EXPECT_EQ(db->verseSpans(43).value(1), (std::pair<int, int>{1, 4}));
}

TEST_F(LangDbTest, PoolSpanHoldAndPlainRangeOfRenumberedEdition)
{
    auto db = renumbered();
    const QList<Unit> john1 = db->chapter(43, 1);
    // A joined verse gives one entry for each King James verse, and the second one brings its own
    // stored text, "1b", from the pool row.
    EXPECT_EQ(db->pool(john1.at(0)),
              (QList<PlaceText>{{Ref{43, 1, 1}, QString()}, {Ref{43, 1, 2}, QStringLiteral("1b")}}));
    EXPECT_EQ(db->pool(john1.at(1)), (QList<PlaceText>{{Ref{43, 1, 3}, QString()}})); // no row: own places

    EXPECT_EQ(db->spanHold(Ref{43, 1, 1}), (QSet<int>{2, 5}));
    // Word 0 is a real member of the set. A set holding only 0 therefore differs from the empty
    // set, which means that nothing is held.
    EXPECT_EQ(db->spanHold(Ref{43, 1, 4}), (QSet<int>{0}));
    EXPECT_TRUE(db->spanHold(Ref{43, 1, 2}).isEmpty());
    EXPECT_TRUE(english()->spanHold(Ref{43, 3, 16}).isEmpty());
    // The table and a row for this very verse exist, yet the answer is empty: the rows count only
    // in an edition whose phraseSpans is set.
    auto notPhrase =
        inlineEdition(QStringLiteral("CREATE TABLE span_hold (book INTEGER, chapter INTEGER, verse "
                                     "INTEGER, word INTEGER); INSERT INTO span_hold VALUES (1, 1, 1, 0);"));
    EXPECT_TRUE(notPhrase->spanHold(Ref{1, 1, 1}).isEmpty());

    // Two parts of one place join with one space whatever the word joiner.
    const QList<PlaceText> plain = db->plainRange(Ref{43, 1, 2}, Ref{43, 1, 4});
    // Seqs 12 and 13 share the place 1:3, so four units give three entries. Within a part the
    // words keep the edition's "_" joiner; the space stands only where the two parts meet.
    EXPECT_EQ(plain, (QList<PlaceText>{{Ref{43, 1, 2}, QStringLiteral("Allt_blev_till")},
                                       {Ref{43, 1, 3}, QStringLiteral("genom_honom och_utan_honom")},
                                       {Ref{43, 1, 4}, QStringLiteral("I_honom_var_liv")}}));
}

TEST_F(LangDbTest, ChapterCacheIsEmptiedPastItsLimit)
{
    QString sql;
    // Each chapter gets exactly one unit, which makes the number of glyph checks equal to the
    // number of chapters read from the file. The single arg call fills every %1, so chapter, seq
    // and text all carry the same number.
    for (int chapter = 1; chapter <= 45; ++chapter)
        sql += QStringLiteral("INSERT INTO unit VALUES (1, %1, 1, %1, 'v', NULL, 'word %1', NULL, NULL, NULL);")
                   .arg(chapter);
    int checks = 0;
    auto db =
        open(test::buildEdition(dir.path(), QStringLiteral("xx"), QLatin1String(test::kRequiredEditionTables) + sql),
             QStringLiteral("xx"), [&checks](const QString&, const QString&) { ++checks; });
    for (int chapter = 1; chapter <= 41; ++chapter)
        db->chapter(1, chapter);
    // The size is tested before storing, and only a count above 40 empties the cache. With 40 held
    // the next chapter is added, giving 41; with 41 held everything is dropped first, giving 1.
    EXPECT_EQ(db->chapterCacheSize(), 41); // the 41st is stored beside the 40 before it
    db->chapter(1, 41);
    db->chapter(1, 1);
    EXPECT_EQ(checks, 41); // hits
    db->chapter(1, 42);    // the 42nd empties the cache first
    EXPECT_EQ(db->chapterCacheSize(), 1);
    // Chapter 1 went with the rest when the cache was emptied, so it is read again: 41 reads, then
    // chapter 42, then this one make 43.
    db->chapter(1, 1);
    EXPECT_EQ(checks, 43); // read from the file again
    EXPECT_EQ(db->chapterCacheSize(), 2);
}

TEST_F(LangDbTest, PlaceCacheDropsTheBookStoredFirst)
{
    QString sql;
    for (int book = 1; book <= 5; ++book) {
        sql += QStringLiteral("INSERT INTO unit VALUES (%1, 1, 1, %1, 'v', NULL, 'x', NULL, NULL, NULL);"
                              "INSERT INTO cov VALUES (%1, 1, 1, 1, 1);")
                   .arg(book);
    }
    auto db = inlineEdition(sql);
    for (int book = 1; book <= 4; ++book)
        db->kjvPlaces(book);
    // Book 1 is used again just before the limit is passed. Were the least recently used book
    // dropped, book 2 would go next; dropping by order of storing still removes book 1.
    EXPECT_EQ(db->kjvPlaces(1).native.value(Ref{1, 1, 1}), (Ref{1, 1, 1})); // a hit does not renew it
    EXPECT_EQ(db->placesCacheBooks(), (QList<int>{1, 2, 3, 4}));
    // Four books are held at most, so storing the fifth pushes out one book, not the whole cache
    // as happens with chapters.
    db->kjvPlaces(5);
    EXPECT_EQ(db->placesCacheBooks(), (QList<int>{2, 3, 4, 5}));
}

TEST_F(LangDbTest, MalformedUnitRowFailsTheReadAndIsNotCached)
{
    // Each row spoils a single column and is otherwise valid. All of them can be stored, so the
    // check has to happen when the row is turned into a Unit.
    const char* const rows[] = {
        "INSERT INTO unit VALUES (1, 1, 1, 1, 'v', NULL, NULL, NULL, NULL, NULL);",   // null text
        "INSERT INTO unit VALUES (1, 1, 1, 1, NULL, NULL, 'x', NULL, NULL, NULL);",   // null role
        "INSERT INTO unit VALUES (1, 1, 1, 1, 'v', 'one', 'x', NULL, NULL, NULL);",   // text part
        "INSERT INTO unit VALUES (1, 1, 1, 1, 'v', NULL, 'x', NULL, NULL, x'07');",   // blob red
        "INSERT INTO unit VALUES (1, 1, 1, NULL, 'v', NULL, 'x', NULL, NULL, NULL);", // null seq
    };
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        // A fresh database for each row keeps the cases apart, so a cache size of 0 at the end
        // speaks for this row alone.
        auto db = inlineEdition(QString::fromUtf8(row));
        try {
            db->chapter(1, 1);
            ADD_FAILURE() << "read";
        } catch (const QfError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::Type);
        }
        EXPECT_EQ(db->chapterCacheSize(), 0);
    }
}

TEST_F(LangDbTest, UnitColumnsServeOtherQueries)
{
    auto db = english();
    // The leading 42 moves the unit columns to index 1, which is the offset handed to unitFromRow
    // below. The alias goes to unitColumns so that the column names still resolve when the query
    // names its table differently.
    SqlStatement row = db->db().prepare(
        QStringLiteral("SELECT 42, %1 FROM unit u WHERE u.seq=?").arg(db->unitColumns(QStringLiteral("u"))), 7);
    ASSERT_TRUE(row.next());
    // The King James list is passed in by the caller, because it comes from cov rows and not from
    // the columns of the unit row.
    const Unit unit = db->unitFromRow(row, {Ref{43, 3, 16}}, 1);
    EXPECT_EQ(unit, *db->unitBySeq(7));
}

TEST_F(LangDbTest, ChapterCacheKeepsBooksAndChaptersWithTheSameDigitsApart)
{
    // Book 43 chapter 3 and book 4 chapter 33 both read 433 when their numbers are run together. A
    // cache key built that way would return John for the second read.
    auto db =
        inlineEdition(QStringLiteral("INSERT INTO unit VALUES (43, 3, 16, 1, 'v', NULL, 'John', NULL, NULL, NULL);"
                                     "INSERT INTO unit VALUES (4, 33, 1, 2, 'v', NULL, 'Numbers', NULL, NULL, "
                                     "NULL);"));
    const QList<Unit> john = db->chapter(43, 3);
    const QList<Unit> numbers = db->chapter(4, 33);
    ASSERT_EQ(john.size(), 1);
    ASSERT_EQ(numbers.size(), 1);
    EXPECT_EQ(john.first().text, QStringLiteral("John"));
    EXPECT_EQ(numbers.first().text, QStringLiteral("Numbers"));
    EXPECT_EQ(db->chapter(43, 3).first().text, QStringLiteral("John"));
}
