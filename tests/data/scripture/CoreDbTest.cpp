/*
 * Each test here writes a small SQLite core database into a temporary directory, opens it
 * read-only through CoreDb and compares the answers with known rows. The database comes from one
 * of three sources: a full fixture, a minimal one without the optional tables, or SQL written in
 * the test itself. Opening reads meta and book, so bad data there fails in the constructor, while
 * faults in other tables appear when a reader method is called. Absent optional tables must give
 * empty answers instead of errors. Several tests also fix which answers CoreDb keeps between
 * calls, either by comparing addresses or by changing the file behind an open object.
 */
#include "data/scripture/CoreDb.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "support/CoreFixtures.h"
#include "support/TempDir.h"

using namespace qf;

namespace {

// CoreDb cannot be constructed without these two tables. They stay empty here, which is accepted,
// so a test can add just the rows or tables it is about.
const char* const kRequired = R"(
CREATE TABLE meta (key TEXT, value TEXT);
CREATE TABLE book (id INTEGER, name TEXT, slug TEXT, testament TEXT);
)";

// GoogleTest makes a new fixture object for each test, so each test gets its own dir. A CoreDb
// held in a test body is destroyed before the fixture, so its database is closed before dir goes
// away.
class CoreDbTest : public ::testing::Test
{
protected:
    // An empty check is the default, so tests that don't observe the glyph check need not pass
    // one. Exceptions from opening the file or from the CoreDb constructor pass straight through,
    // which lets EXPECT_THROW wrap this call.
    std::unique_ptr<CoreDb> open(const QString& path, GlyphCheck check = {})
    {
        return std::make_unique<CoreDb>(SqlDatabase::openReadOnly(path), std::move(check));
    }
    std::unique_ptr<CoreDb> full(GlyphCheck check = {})
    {
        return open(test::buildCoreDb(dir.path()), std::move(check));
    }
    std::unique_ptr<CoreDb> minimal() { return open(test::buildMinimalCoreDb(dir.path())); }
    // The given SQL runs after kRequired, so it can insert into meta and book at once but must not
    // create them again. A test that needs one of the two missing has to call buildCore directly.
    std::unique_ptr<CoreDb> inlineCore(const QString& sql)
    {
        return open(test::buildCore(dir.path(), QLatin1String(kRequired) + sql));
    }

    test::TempDir dir;
};

// Exposes the order in which the chapter lists its verses, which is not always ascending: Genesis
// 1 in the full fixture gives 2, 4, 1, 3, 5.
QList<int> versesOf(const ChapterWords& words)
{
    return words.verses;
}

// Keeps order and repeats, and a word without an id still takes a place as an empty string, so the
// result has the same length as the input.
QStringList strongsOf(const QList<OrigWord>& words)
{
    QStringList ids;
    for (const OrigWord& word : words)
        ids << word.strongs;
    return ids;
}

// Leaves the in-counts out, so a comparison fails on order or membership alone.
QList<Ref> refsOf(const QList<PointedVerse>& verses)
{
    QList<Ref> refs;
    for (const PointedVerse& verse : verses)
        refs << verse.ref;
    return refs;
}

// The members are book, chapter and verse. The ordering tests rely on the first two verses being
// famous to CoreDb and on the third not being famous, although it has by far the highest in-count
// of the three.
const Ref kJohn316{43, 3, 16};
const Ref kRomans828{45, 8, 28};
const Ref kActs21{44, 2, 1};

} // namespace

TEST_F(CoreDbTest, ReadsMetaAndBooksWhenOpened)
{
    auto core = full();
    EXPECT_EQ(core->meta().value(QStringLiteral("built_at")), QStringLiteral("2026-01-01T00:00:00Z"));
    // ASSERT stops the test here on a wrong size, since the index 42 used below would be out of
    // range in a shorter list.
    ASSERT_EQ(core->books().size(), 66);
    EXPECT_EQ(core->books().first(),
              (Book{1, QStringLiteral("Genesis"), QStringLiteral("genesis"), QStringLiteral("OT")}));
    // books() is indexed by position from zero, so index 42 is book 43, while bookById() takes the
    // book number itself.
    EXPECT_EQ(core->books()[42].slug, QStringLiteral("john"));
    EXPECT_EQ(core->bookById().value(62).slug, QStringLiteral("1-john"));
    EXPECT_EQ(core->bookById().value(66).testament, QStringLiteral("NT"));
}

// Two kinds of failure are kept apart: a missing table is an SqlError from the database, and a row
// with an unusable value is a QfError.
TEST_F(CoreDbTest, OpeningFailsWithoutRequiredTablesOrOnNullValues)
{
    // The first database has only meta and the second only book, so each of the two tables is
    // shown to be required by itself.
    EXPECT_THROW(open(test::buildCore(dir.path(), QStringLiteral("CREATE TABLE meta (key TEXT, value TEXT);"))),
                 SqlError);
    EXPECT_THROW(open(test::buildCore(dir.path(), QStringLiteral("CREATE TABLE book (id, name, slug, testament);"))),
                 SqlError);
    EXPECT_THROW(inlineCore(QStringLiteral("INSERT INTO book VALUES (1, 'Genesis', NULL, 'OT');")), QfError);
    EXPECT_THROW(inlineCore(QStringLiteral("INSERT INTO meta VALUES ('built_at', NULL);")), QfError);
    // SQLite keeps the text 'one' even in an INTEGER column, because it cannot be converted to a
    // number. The type therefore has to be checked on reading, and a bad id must not pass as 0.
    EXPECT_THROW(inlineCore(QStringLiteral("INSERT INTO book VALUES ('one', 'Genesis', 'genesis', 'OT');")), QfError);
}

TEST_F(CoreDbTest, CountsChaptersAndListsVerses)
{
    auto core = full();
    EXPECT_EQ(core->kjvChapterCount(1), 2);
    EXPECT_EQ(core->kjvChapterCount(19), 3);
    // A book or chapter without verses is an ordinary answer, zero or an empty list, and does not
    // throw.
    EXPECT_EQ(core->kjvChapterCount(8), 0);
    EXPECT_EQ(core->kjvVerses(1, 1), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(core->kjvVerses(8, 1).isEmpty());
    EXPECT_TRUE(core->kjvVerses(1, 9).isEmpty());
}

// A verse is never mixed from both sources: if it has page rows, its words come from them alone.
// Verses 2 and 4 have page rows and are listed first, then 1, 3 and 5 follow from the original
// words, which gives the order 2, 4, 1, 3, 5.
TEST_F(CoreDbTest, ChapterWordsTakeEachVerseWholeFromPageRowsFirst)
{
    // The check writes into this list by reference, so the list is declared before core and
    // outlives it.
    QStringList checked;
    auto core =
        full([&checked](const QString& text, const QString& place) { checked << place + QStringLiteral(":") + text; });
    const ChapterWords words = core->origWordsOfChapter(1, 1);
    EXPECT_EQ(versesOf(words), (QList<int>{2, 4, 1, 3, 5}));

    const QList<OrigWord> two = words.byVerse.value(2);
    // value() returns an empty list for an absent verse, so the size must be settled before the
    // elements are indexed.
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].kind, QStringLiteral("w"));
    EXPECT_EQ(two[1].kind, QStringLiteral("w")); // NULL kind
    // QString treats null and empty as equal in comparisons, so this and similar checks accept
    // either one.
    EXPECT_EQ(two[1].gloss, QString());          // NULL gloss
    EXPECT_EQ(two[1].strongs, QStringLiteral("H1961"));
    EXPECT_EQ(two[1].ref, (Ref{1, 1, 2}));

    const QList<OrigWord> four = words.byVerse.value(4);
    EXPECT_EQ(strongsOf(four), (QStringList{QStringLiteral("H7200"), QStringLiteral("H1931")}));
    // The word of kind k carries an id in strongsQere as well, whereas the words of kind w in
    // verse 1 must have none.
    EXPECT_EQ(four[1].kind, QStringLiteral("k"));
    EXPECT_EQ(four[1].strongsQere, QStringLiteral("H1931"));

    const QList<OrigWord> one = words.byVerse.value(1);
    EXPECT_EQ(strongsOf(one), (QStringList{QStringLiteral("H7225"), QStringLiteral("H1254"), QStringLiteral("H430"),
                                           QStringLiteral("H853"), QStringLiteral("H8064")}));
    EXPECT_EQ(one[2].text, QStringLiteral("אֱלֹהִים"));
    EXPECT_EQ(one[2].translit, QStringLiteral("ʾĕlōhîm"));
    EXPECT_EQ(one[2].morph, QStringLiteral("HNcmpa"));
    EXPECT_EQ(one[2].gloss, QStringLiteral("God"));
    EXPECT_EQ(one[3].gloss, QString());
    for (const OrigWord& word : one) {
        EXPECT_EQ(word.kind, QStringLiteral("w"));
        EXPECT_EQ(word.strongsQere, QString());
    }
    // Each record joins the place and the text, so one lookup proves both arguments of the check.
    // Using contains leaves the order and number of the other checks open.
    EXPECT_TRUE(checked.contains(QStringLiteral("original words:אֱלֹהִים")));
    EXPECT_TRUE(checked.contains(QStringLiteral("original words:hw")));
}

// A psalm title is stored under verse 0, so 0 is a valid verse number both in the chapter list,
// where it comes first, and in a request for a single verse. Code that takes 0 for "no verse"
// would lose the titles.
TEST_F(CoreDbTest, PsalmTitleIsVerseZero)
{
    auto core = full();
    const ChapterWords words = core->origWordsOfChapter(19, 3);
    EXPECT_EQ(versesOf(words), (QList<int>{0, 1}));
    EXPECT_EQ(strongsOf(words.byVerse.value(0)), (QStringList{QStringLiteral("H4210"), QStringLiteral("H1732")}));
    EXPECT_EQ(core->origVerse(Ref{19, 3, 0}), QStringLiteral("מִזְמוֹר לְדָוִד"));
}

TEST_F(CoreDbTest, OneVerseComesFromPageRowsOrElseOriginalWords)
{
    QStringList checked;
    auto core = full([&checked](const QString& text, const QString&) { checked << text; });
    // The same two ids come back for verse 4 as in the chapter read, so both routes choose the
    // same source for a verse with page rows.
    EXPECT_EQ(strongsOf(core->origWords(Ref{1, 1, 4})),
              (QStringList{QStringLiteral("H7200"), QStringLiteral("H1931")}));
    const QList<OrigWord> john = core->origWords(kJohn316);
    ASSERT_EQ(john.size(), 5);
    EXPECT_EQ(john[3].strongs, QString()); // NULL id
    EXPECT_EQ(john[4].ref, kJohn316);
    // A verse without words in either source gives an empty list, not an error.
    EXPECT_TRUE(core->origWords(Ref{1, 2, 1}).isEmpty());
    EXPECT_TRUE(checked.isEmpty()) << "a single verse is not glyph-checked";
}

TEST_F(CoreDbTest, WithoutPageTableWordsComeFromOriginalWords)
{
    auto core = minimal();
    EXPECT_FALSE(core->hasPageRows());
    const ChapterWords words = core->origWordsOfChapter(1, 1);
    // The verse list is built from the words found, not from the King James verses: this database
    // has two King James verses in the chapter, but just one of them has original words.
    EXPECT_EQ(versesOf(words), (QList<int>{1}));
    EXPECT_EQ(words.byVerse.value(1)[1].translit, QString());
    EXPECT_EQ(core->origWords(Ref{1, 1, 1}).size(), 2);
}

// Reading the text of a verse runs the glyph check, unlike reading its words one verse at a time.
TEST_F(CoreDbTest, OriginalVerseIsCheckedAndAbsentWithoutRow)
{
    QStringList places;
    auto core = full([&places](const QString&, const QString& place) { places << place; });
    EXPECT_EQ(core->origVerse(kJohn316), QStringLiteral("Οὕτως γὰρ ἠγάπησεν ὁ θεὸς τὸν κόσμον"));
    // Equality with a list of one place also shows that the check ran exactly once for this verse.
    EXPECT_EQ(places, QStringList{QStringLiteral("original verse")});
    // A verse without a text row is nullopt, not an empty string. Genesis 1:2 does have word rows
    // in this fixture, so the text is not put together from the words.
    EXPECT_EQ(core->origVerse(Ref{1, 1, 2}), std::nullopt);
}

TEST_F(CoreDbTest, ReadsLexiconEntriesByExactId)
{
    auto core = full();
    const auto entry = core->strongs(QStringLiteral("H1732"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->lemma, QStringLiteral("דָּוִד"));
    EXPECT_EQ(entry->translit, QStringLiteral("Dâvid"));
    EXPECT_EQ(entry->pron, QStringLiteral("daw-veed'"));
    EXPECT_EQ(entry->kjvUsage, QStringLiteral("David"));
    EXPECT_EQ(entry->pos, QStringLiteral("proper noun"));
    EXPECT_EQ(entry->nameMeaning, QStringLiteral("beloved"));
    EXPECT_EQ(entry->notes, QString());
    // The id is compared with its case, so h1732 does not find H1732 and callers must pass the id
    // in its stored form.
    EXPECT_FALSE(core->strongs(QStringLiteral("h1732")));
    EXPECT_FALSE(core->strongs(QStringLiteral("H9")));

    // The minimal database lacks the column for the name's meaning. The entry must still be read,
    // with that member empty and the others filled.
    auto small = minimal();
    const auto love = small->strongs(QStringLiteral("G26"));
    ASSERT_TRUE(love);
    EXPECT_EQ(love->nameMeaning, QString()) << "the column is missing";
    EXPECT_EQ(love->kjvUsage, QStringLiteral("charity, love"));
}

TEST_F(CoreDbTest, LexiconColumnsOfOtherTypesReadAsText)
{
    // notes and morph are declared without a type, so SQLite stores 42 as an integer and 1.5 as a
    // real number. The reader has to turn both into text. The NULL lemma and the absent definition
    // column both end as empty strings.
    auto core = inlineCore(QStringLiteral("CREATE TABLE strongs (id TEXT, lemma TEXT, notes, morph);"
                                          "INSERT INTO strongs VALUES ('H1', NULL, 42, 1.5);"));
    const auto entry = core->strongs(QStringLiteral("H1"));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->lemma, QString());
    EXPECT_EQ(entry->notes, QStringLiteral("42"));
    EXPECT_EQ(entry->morph, QStringLiteral("1.5"));
    EXPECT_EQ(entry->definition, QString());
}

TEST_F(CoreDbTest, OccurrencesSensesAndRelatedEntries)
{
    auto core = full();
    EXPECT_EQ(core->strongsVerseCount(QStringLiteral("G26")), 4);
    EXPECT_EQ(core->strongsVerseCount(QStringLiteral("G1")), 0);
    // The id has three verses: a limit of 2 keeps the first two, and a limit far above the total
    // returns all three without padding.
    EXPECT_EQ(core->strongsVerses(QStringLiteral("H1254"), 2), (QList<Ref>{Ref{1, 1, 1}, Ref{1, 2, 4}}));
    EXPECT_EQ(core->strongsVerses(QStringLiteral("H1254"), 5000).size(), 3);

    // The number in each line goes from 0 to 1 and back to 0, so the lines have meaning in their
    // stored order only. Sorting by number or text would part the two inner lines from "plural".
    EXPECT_EQ(core->senses(QStringLiteral("H430")), (QList<SenseLine>{{0, QStringLiteral("plural")},
                                                                      {1, QStringLiteral("rulers, judges")},
                                                                      {1, QStringLiteral("divine ones")},
                                                                      {0, QStringLiteral("God")}}));

    const QList<StrongsXref> related = core->strongsXrefs(QStringLiteral("G26"));
    ASSERT_EQ(related.size(), 2) << "the target missing from the lexicon is left out";
    EXPECT_EQ(related[0], (StrongsXref{QStringLiteral("G25"), QStringLiteral("ἀγαπάω"), QStringLiteral("agapaō"),
                                       QStringLiteral("perhaps from agan"), QStringLiteral("to love")}));
    // An entry that exists but has no derivation or definition stays in the list with empty texts.
    // Only a target without any entry is dropped.
    EXPECT_EQ(related[1].target, QStringLiteral("G5368"));
    EXPECT_EQ(related[1].derivation, QString());
    EXPECT_EQ(related[1].definition, QString());
}

// For optional tables absence is a normal state: the flags are false and each reader returns zero
// or an empty container. None of these calls may let an SqlError out, as happens when the kjv
// table is missing.
TEST_F(CoreDbTest, MissingOptionalTablesAnswerEmptyAndTheRestWorks)
{
    auto core = minimal();
    EXPECT_FALSE(core->hasStrongsExtras());
    EXPECT_FALSE(core->hasTopicPages());
    EXPECT_FALSE(core->hasTranslitFold());
    EXPECT_EQ(core->strongsVerseCount(QStringLiteral("G26")), 0);
    EXPECT_TRUE(core->strongsVerses(QStringLiteral("G26"), 5000).isEmpty());
    EXPECT_TRUE(core->strongsXrefs(QStringLiteral("G26")).isEmpty());
    EXPECT_TRUE(core->senses(QStringLiteral("G26")).isEmpty());
    EXPECT_TRUE(core->topicsTouching(QStringLiteral("G26")).isEmpty());
    EXPECT_TRUE(core->exampleVerses(QStringLiteral("G26")).isEmpty());
    EXPECT_TRUE(core->topicLines(QStringLiteral("Love")).isEmpty());
    EXPECT_TRUE(core->topicSourceHeading().isEmpty());
    EXPECT_TRUE(core->commentSections().isEmpty());

    // The required tables still answer.
    EXPECT_EQ(core->kjvVerses(1, 1), (QList<int>{1, 2}));
    // Love is listed as a topic here although topicLines gave nothing for it above, so the topic
    // index and the topic pages are separate sources.
    EXPECT_EQ(core->allTopics(), (QList<TopicRef>{{QStringLiteral("Nave"), QStringLiteral("Love")}}));
    EXPECT_EQ(core->xrefs(kJohn316).size(), 1);
    EXPECT_EQ(core->origVerse(Ref{1, 1, 1}), QStringLiteral("בְּרֵאשִׁית בָּרָא"));
}

// Sections with the same level are gathered in one entry: the two chapter sections A and B share
// the second one. Levels and sections keep their stored order, which is why book comes before
// chapter.
TEST_F(CoreDbTest, CommentSectionsGroupByLevelInStoredOrder)
{
    auto core = full();
    const QList<LevelSections> levels = core->commentSections();
    ASSERT_EQ(levels.size(), 2);
    EXPECT_EQ(levels[0].level, QStringLiteral("book"));
    EXPECT_EQ(levels[0].sections, (QList<CommentSection>{{QStringLiteral("O"), QStringLiteral("section.o")}}));
    EXPECT_EQ(levels[1].level, QStringLiteral("chapter"));
    EXPECT_EQ(levels[1].sections, (QList<CommentSection>{{QStringLiteral("A"), QStringLiteral("section.a")},
                                                         {QStringLiteral("B"), QStringLiteral("section.b")}}));
}

// Opening succeeds with these rows, because tables other than meta and book are examined when they
// are read. The failure must therefore come from the reader call.
TEST_F(CoreDbTest, NullInARequiredColumnFailsTheRead)
{
    auto core = inlineCore(
        QStringLiteral("CREATE TABLE orig_word (book, chapter, verse, pos, text, translit, strongs, morph, gloss);"
                       "INSERT INTO orig_word VALUES (1, 1, 1, 1, NULL, NULL, NULL, NULL, NULL);"
                       "CREATE TABLE xref (book, chapter, verse, ord, keyword, kind, tbook, tchapter, tvs, tve);"
                       "INSERT INTO xref VALUES (1, 1, 1, 1, NULL, NULL, 2, 2, 2, 2);"));
    EXPECT_THROW(core->origWords(Ref{1, 1, 1}), QfError);
    EXPECT_THROW(core->xrefs(Ref{1, 1, 1}), QfError);
    // A missing table that is not optional gives SqlError at the first read, in contrast to the
    // QfError for a NULL in an existing row.
    EXPECT_THROW(core->kjvVerses(1, 1), SqlError) << "table kjv is missing";
}

// Topics and cross references.

TEST_F(CoreDbTest, AllTopicsByNameIgnoringCaseThenIndex)
{
    auto core = full();
    // Bound by reference so that the address can be compared at the end; a copy would have an
    // address of its own.
    const QList<TopicRef>& topics = core->allTopics();
    // Creation from Nave and creation from Thompson stand together, ordered by index name because
    // their names are equal without case. A plain byte order would put the lower-case one after
    // Word of God.
    const QList<TopicRef> expected{
        {QStringLiteral("Torrey"), QStringLiteral("Charity")},
        {QStringLiteral("Nave"), QStringLiteral("Creation")},
        {QStringLiteral("Thompson"), QStringLiteral("creation")},
        {QStringLiteral("Torrey"), QStringLiteral("Faith")},
        {QStringLiteral("Nave"), QStringLiteral("Love")},
        {QStringLiteral("Thompson"), QStringLiteral("Love")},
        {QStringLiteral("Torrey"), QStringLiteral("Love")},
        {QStringLiteral("Nave"), QStringLiteral("Word of God")},
    };
    EXPECT_EQ(topics, expected);
    EXPECT_EQ(&core->allTopics(), &topics) << "kept after the first call";
}

// A topic reference can span several verses, and both ends belong to it: the range 5 to 9 matches
// at 5, 7 and 9 but not at 4 or 10.
TEST_F(CoreDbTest, TopicsAtAVerseCoverTheWholeRange)
{
    auto core = full();
    const TopicRef word{QStringLiteral("Nave"), QStringLiteral("Word of God")};
    for (int verse : {5, 7, 9})
        EXPECT_EQ(core->topicsAt(Ref{19, 119, verse}), QList<TopicRef>{word}) << verse;
    EXPECT_TRUE(core->topicsAt(Ref{19, 119, 10}).isEmpty());
    EXPECT_TRUE(core->topicsAt(Ref{19, 119, 4}).isEmpty());
    // One verse can lie under the same topic name in several indexes, and each index is then
    // listed for itself.
    EXPECT_EQ(core->topicsAt(Ref{46, 13, 4}), (QList<TopicRef>{{QStringLiteral("Nave"), QStringLiteral("Love")},
                                                               {QStringLiteral("Torrey"), QStringLiteral("Love")}}));
}

TEST_F(CoreDbTest, TopicsTouchingAnIdMergeIndexesAndCountDistinctVerses)
{
    auto core = full();
    const QList<TopicCount> topics = core->topicsTouching(QStringLiteral("G26"));
    // The number counts verses, not references. Love stands in three indexes of this database but
    // comes back once, under Nave.
    EXPECT_EQ(topics, (QList<TopicCount>{{{QStringLiteral("Nave"), QStringLiteral("Love")}, 3},
                                         {{QStringLiteral("Torrey"), QStringLiteral("Charity")}, 1}}));
    // Counting finds no topics for this id, and the test of stored topics uses that: whatever it
    // gets for H7965 can come only from the added tables.
    EXPECT_TRUE(core->topicsTouching(QStringLiteral("H7965")).isEmpty());
}

// When strongs_topic has rows for an id they are the answer, and an id without rows there falls
// back to counting.
TEST_F(CoreDbTest, StoredTopicsOfAnIdWinAndOtherIdsAreCounted)
{
    const QString path = test::buildCoreDb(dir.path());
    {
        // The block closes the writing connection before CoreDb opens the file, so the new tables
        // are in place when it looks for them. The row with ord 1 is inserted before the one with
        // ord 0: insertion order would put Peace first, while ord puts Rest first.
        SqlDatabase db = SqlDatabase::openReadWrite(path);
        db.exec(QStringLiteral("CREATE TABLE topic_entry(id INTEGER PRIMARY KEY, source TEXT, topic TEXT);"
                               "CREATE TABLE strongs_topic(strongs TEXT, ord INTEGER, entry INTEGER, n INTEGER);"
                               "INSERT INTO topic_entry VALUES (1, 'Nave', 'Peace'), (2, 'Torrey', 'Rest');"
                               "INSERT INTO strongs_topic VALUES ('H7965', 1, 1, 4), ('H7965', 0, 2, 9);"));
    }
    auto core = open(path);
    EXPECT_EQ(core->topicsTouching(QStringLiteral("H7965")),
              (QList<TopicCount>{{{QStringLiteral("Torrey"), QStringLiteral("Rest")}, 9},
                                 {{QStringLiteral("Nave"), QStringLiteral("Peace")}, 4}}));
    // G26 has no stored rows, so the answer must equal the direct count. The size check below
    // makes sure that two empty lists do not pass as equal.
    EXPECT_EQ(core->topicsTouching(QStringLiteral("G26")), core->countTopicsTouching(QStringLiteral("G26")));
    EXPECT_EQ(core->topicsTouching(QStringLiteral("G26")).size(), 2);
}

TEST_F(CoreDbTest, TopicVersesAreDistinctRanges)
{
    auto core = full();
    // The second member is the last verse of the range, so a single verse repeats its own number:
    // 16 for John 3:16, but 13 for the range that starts at verse 1.
    EXPECT_EQ(core->topicVerses(QStringLiteral("Nave"), QStringLiteral("Love")),
              (QList<TopicRange>{{kJohn316, 16}, {Ref{46, 13, 1}, 13}}));
    // The index name is part of the key. Creation is a topic in Nave but not in Torrey, so this
    // pair finds nothing.
    EXPECT_TRUE(core->topicVerses(QStringLiteral("Torrey"), QStringLiteral("Creation")).isEmpty());
}

TEST_F(CoreDbTest, TopicLinesBySourceThenOrderWithDefaults)
{
    auto core = full();
    const QList<TopicLine> lines = core->topicLines(QStringLiteral("Love"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0].kind, QStringLiteral("h"));
    EXPECT_EQ(lines[0].text, QStringLiteral("Love of God"));
    EXPECT_EQ(lines[0].num, QStringLiteral("I."));
    // A heading line refers to no passage, and its missing numbers are nullopt so that they cannot
    // be taken for book 0.
    EXPECT_EQ(lines[0].book, std::nullopt);

    const TopicLine& john = lines[1];
    EXPECT_EQ(john.source, 1);
    EXPECT_EQ(john.depth, 1);
    EXPECT_EQ(john.book, 43);
    // The members are read independently: this line has no end verse, yet its end chapter is set.
    EXPECT_EQ(john.ve, std::nullopt);
    EXPECT_EQ(john.endChapter, 4);
    EXPECT_EQ(john.mapChapter, 3);
    EXPECT_EQ(john.mapVerse, 17);
    EXPECT_EQ(john.mapLabel, QStringLiteral("map"));
    EXPECT_EQ(john.sicBook, 43);
    EXPECT_EQ(john.sicVerse, 15);
    EXPECT_EQ(john.sicLabel, QStringLiteral("sic"));
    EXPECT_EQ(john.link, QStringLiteral("love"));
    EXPECT_EQ(john.joinMark, QStringLiteral("p"));

    // depth is a plain number, so NULL becomes 0, whereas the optional numbers such as book keep
    // the difference between NULL and a value.
    EXPECT_EQ(lines[2].depth, 0); // NULL depth
    EXPECT_EQ(lines[2].style, QString());
    EXPECT_EQ(lines[2].joinMark, QStringLiteral(";"));
    EXPECT_EQ(lines[3].source, 2);
    // Faith is in the topic index but has no page lines, and Hope is not in the index either. Both
    // give an empty list.
    EXPECT_TRUE(core->topicLines(QStringLiteral("Faith")).isEmpty());
    EXPECT_TRUE(core->topicLines(QStringLiteral("Hope")).isEmpty());
}

TEST_F(CoreDbTest, TopicLinesReadMissingColumnsAsNull)
{
    // topic_line has only five columns here. Each column it lacks must read as NULL would, so the
    // same defaults apply: depth 0, no book and an empty join mark.
    auto core = inlineCore(
        QStringLiteral("CREATE TABLE topic (id INTEGER, name TEXT);"
                       "CREATE TABLE topic_line (topic INTEGER, source INTEGER, ord INTEGER, kind TEXT, text TEXT);"
                       "CREATE TABLE topic_source (id INTEGER, name TEXT, heading TEXT);"
                       "INSERT INTO topic VALUES (1, 'Hope');"
                       "INSERT INTO topic_line VALUES (1, 4, 1, 'r', 'hope');"
                       "INSERT INTO topic_source VALUES (4, 'Nave', NULL), (5, 'Torrey', 'T');"));
    const QList<TopicLine> lines = core->topicLines(QStringLiteral("Hope"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].text, QStringLiteral("hope"));
    EXPECT_EQ(lines[0].depth, 0);
    EXPECT_EQ(lines[0].book, std::nullopt);
    EXPECT_EQ(lines[0].joinMark, QString());
    // Source 4 keeps its key although its heading is NULL, and source 5 is listed although no line
    // uses it.
    EXPECT_EQ(core->topicSourceHeading(), (QHash<int, QString>{{4, QString()}, {5, QStringLiteral("T")}}));
}

TEST_F(CoreDbTest, SourceHeadingsOfTopicPages)
{
    auto core = full();
    const QHash<int, QString>& headings = core->topicSourceHeading();
    EXPECT_EQ(headings.value(1), QStringLiteral("Nave's Topical Bible"));
    EXPECT_EQ(headings.value(2), QStringLiteral("Torrey's New Topical Textbook"));
    // value() would also return an empty string for an absent key, so contains() is needed to show
    // that source 3 is there without a heading.
    EXPECT_TRUE(headings.contains(3));
    EXPECT_EQ(headings.value(3), QString());
}

TEST_F(CoreDbTest, CrossReferencesInStoredOrder)
{
    auto core = full();
    const QList<XRef> refs = core->xrefs(kJohn316);
    ASSERT_EQ(refs.size(), 3);
    // The four numbers are the target's book, chapter, first verse and last verse. A target of one
    // verse has both verse numbers equal, as in 8, 8.
    EXPECT_EQ(refs[0], (XRef{QStringLiteral("loved"), QStringLiteral("direct"), 45, 5, 8, 8}));
    EXPECT_EQ(refs[1], (XRef{QString(), QStringLiteral("reciprocal"), 45, 8, 28, 28}));
    EXPECT_EQ(refs[2].tve, 10);
    EXPECT_TRUE(core->xrefs(Ref{1, 1, 2}).isEmpty());
}

// A reference to a range adds to the count of its first verse only, and reciprocal references add
// nothing. The keys are packed verse references, so lookups must go through packed().
TEST_F(CoreDbTest, InCountsCountDirectReferencesToTheFirstVerse)
{
    auto core = full();
    const QHash<qint64, int>& counts = core->pointedTo();
    EXPECT_EQ(counts.value(kActs21.packed()), 50) << "the reciprocal reference does not count";
    EXPECT_EQ(counts.value(kRomans828.packed()), 10);
    EXPECT_EQ(counts.value(kJohn316.packed()), 2);
    EXPECT_EQ(counts.value(Ref{1, 2, 1}.packed()), 1);
    // contains() is used since value() gives 0 for an absent key: a verse nobody points at has no
    // entry at all.
    EXPECT_FALSE(counts.contains(Ref{1, 2, 2}.packed()));
    // The same address on a second call shows that the counts are worked out once and then kept.
    EXPECT_EQ(&core->pointedTo(), &counts);
}

TEST_F(CoreDbTest, MostPointedToOrders)
{
    auto core = full();
    // The input order differs from every expected result, so returning the list unchanged would
    // fail each case.
    const QList<Ref> three{kRomans828, kJohn316, kActs21};
    struct Case
    {
        const char* name;
        VerseWeights own;
        QList<Ref> expected;
    };
    // Without own weights the famous verses come first in verse order, John before Romans although
    // John has 2 references and Romans 10; Acts comes last despite its 50. An own weight of 7
    // lifts Acts above the famous verses, but 6 only draws level, and then the famous ones stay
    // ahead.
    const Case cases[] = {
        {"famous first, by place", {}, {kJohn316, kRomans828, kActs21}},
        {"own weight above famous", {{kActs21, 7}}, {kActs21, kJohn316, kRomans828}},
        {"tie goes to famous", {{kActs21, 6}}, {kJohn316, kRomans828, kActs21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refsOf(core->mostPointedTo(three, c.own)), c.expected);
    }
    // Leaving the weights out must order like empty weights, and each in-count must stay with its
    // verse: 2 for John in first place, 50 for Acts in third.
    const QList<PointedVerse> plain = core->mostPointedTo(three);
    EXPECT_EQ(plain[2].inCount, 50);
    EXPECT_EQ(plain[0].inCount, 2);

    // Not famous and equal in-counts: verse order; none pointed at: in-count 0.
    const QList<PointedVerse> quiet = core->mostPointedTo({Ref{2, 2, 3}, Ref{1, 2, 4}, Ref{1, 2, 1}, Ref{2, 2, 1}});
    // Four verses go in and three come back. Exodus 2:3 sorts last and is cut.
    EXPECT_EQ(refsOf(quiet), (QList<Ref>{Ref{1, 2, 1}, Ref{1, 2, 4}, Ref{2, 2, 1}}));
    EXPECT_EQ(quiet[1].inCount, 0);

    EXPECT_EQ(core->mostPointedTo({kActs21, kActs21}).size(), 2) << "a verse given twice gives two pairs";
    EXPECT_TRUE(core->mostPointedTo({}).isEmpty());
}

TEST_F(CoreDbTest, ExampleVersesAreKeptWithoutWeights)
{
    // The path is kept because a second connection has to change the same file while core is open.
    const QString path = test::buildCoreDb(dir.path());
    auto core = open(path);
    // Taken as a copy, so the comparison after the deletion is with the earlier answer and not
    // with the kept object itself.
    const QList<PointedVerse> first = core->exampleVerses(QStringLiteral("G25"));
    EXPECT_EQ(refsOf(first), (QList<Ref>{kJohn316, kRomans828, kActs21}));

    // Another writer empties the occurrences: the kept answer stays, a weighed one is worked out anew.
    SqlDatabase::openReadWrite(path).exec(QStringLiteral("DELETE FROM strongs_occ"));
    EXPECT_EQ(core->exampleVerses(QStringLiteral("G25")), first);
    // Own weights bypass the kept answer, so this call reads the emptied table and finds nothing.
    EXPECT_TRUE(core->exampleVerses(QStringLiteral("G25"), {{kActs21, 20}}).isEmpty());
    // G26 was not asked for before the deletion, so nothing was kept for it and the read finds no
    // occurrences.
    EXPECT_TRUE(core->exampleVerses(QStringLiteral("G26")).isEmpty());
}
