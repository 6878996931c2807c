// The topic page without widgets: verse targets and ref keys, the tree around the long-page line
// count, runs split around opened verses, showing and hiding verses, and the topics list's rows.

#include "ui/topics/TopicOutline.h"

#include <gtest/gtest.h>

#include "ui/topics/TopicRefs.h"
#include "ui/topics/TopicsModel.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Every book but Ruth (8).
bool hasBook(int book)
{
    return book >= 1 && book <= 66 && book != 8;
}

// Builds a line linking to a verse. The end verse and end chapter stay unset unless given, and the
// tests pass "p" as the join mark for the first line of a run, leaving ";" for those that follow.
TopicLine verse(int book, int chapter, int vs, std::optional<int> ve = {}, std::optional<int> endChapter = {},
                const QString& join = u";"_s)
{
    TopicLine line;
    line.source = 1;
    line.kind = u"r"_s;
    line.depth = 1;
    line.link = u"v"_s;
    line.book = book;
    line.chapter = chapter;
    line.vs = vs;
    line.ve = ve;
    line.endChapter = endChapter;
    line.joinMark = join;
    return line;
}

// Depth 0 is a top heading and 1 a heading nested in it; the place fields stay unset.
TopicLine heading(int depth, const QString& text)
{
    TopicLine line;
    line.source = 1;
    line.kind = u"h"_s;
    line.depth = depth;
    line.text = text;
    return line;
}

TEST(TopicRefs, AVerseLineTargetsItsFirstVerseAndTheLastOfItsChapter)
{
    struct Case
    {
        const char* name;
        TopicLine line;
        std::optional<TopicTarget> expected;
    };
    // Still carries a verse number and differs from a verse line in its link alone, so it is the
    // link that rules it out.
    TopicLine chapter = verse(43, 3, 1);
    chapter.link = u"c"_s;
    TopicLine noBook = verse(43, 3, 16);
    noBook.book.reset();
    TopicLine bare = verse(43, 0, 0);
    bare.chapter.reset();
    bare.vs.reset();
    // The second number of a target is the last verse within the same chapter, or 0 when there is
    // none. John 3:16 to 3:18 gives 18, but 3:16 to 4:2 gives 0, since 2 would be a verse of
    // chapter 4. A line with a book but no chapter or verse falls back to 1:1.
    const Case cases[] = {
        {"one verse", verse(43, 3, 16), TopicTarget{Ref{43, 3, 16}, 0}},
        {"a range in its chapter", verse(43, 3, 16, 18, 3), TopicTarget{Ref{43, 3, 16}, 18}},
        {"a range into another chapter", verse(43, 3, 16, 2, 4), TopicTarget{Ref{43, 3, 16}, 0}},
        {"a chapter link", chapter, std::nullopt},
        {"a book the edition lacks", verse(8, 1, 16), std::nullopt},
        {"no book at all", noBook, std::nullopt},
        {"no chapter or verse", bare, TopicTarget{Ref{43, 1, 1}, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(topicVerseRef(c.line, hasBook), c.expected);
    }
    // The key is the node's id, a bar, the place and the end verse, so the same verse under two
    // nodes has two different keys.
    EXPECT_EQ(topicRefKey(12, Ref{43, 3, 16}, 0), u"12|43:3:16-0"_s);
}

TEST(TopicRefs, RefKeysParseBackFromTheirTail)
{
    struct Case
    {
        QString key;
        std::optional<TopicTarget> expected;
    };
    // Only what follows the last bar is read as a place, so "x|y|43:3:16-0" parses although its
    // front part holds a bar and is no number. A missing bar, a missing end, a letter among the
    // numbers or text after the end gives nullopt.
    const Case cases[] = {
        {u"12|43:3:16-18"_s, TopicTarget{Ref{43, 3, 16}, 18}},
        {u"0|1:1:1-0"_s, TopicTarget{Ref{1, 1, 1}, 0}},
        {u"x|y|43:3:16-0"_s, TopicTarget{Ref{43, 3, 16}, 0}},
        {u"12|43:3:16"_s, std::nullopt},
        {u"43:3:16-18"_s, std::nullopt},
        {u"12|43:3:16-18x"_s, std::nullopt},
        {u"12|a:3:16-18"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(parseTopicRefKey(c.key), c.expected);
    }
}

// Two nested headings and one run of references, `total` lines in all.
QList<TopicLine> generated(int total)
{
    // The two headings count towards the total, so 199 lines hold 197 references. Each reference
    // gets a chapter of its own, even past the real end of the book, so that no two keys are
    // equal; hasBook() looks at the book only.
    QList<TopicLine> lines{heading(0, u"First"_s), heading(1, u"Nested"_s)};
    for (int i = 0; lines.size() < total; ++i)
        lines.append(verse(43, 1 + i, 1, {}, {}, i == 0 ? u"p"_s : u";"_s));
    return lines;
}

TEST(TopicOutline, TwoHundredLinesOpenWithEveryHeadingClosedAndFewerOpen)
{
    // The two counts sit on either side of the limit: 199 lines still open in full, 200 count as a
    // long page.
    for (const auto& [count, open] : {std::pair{199, true}, std::pair{200, false}}) {
        SCOPED_TRACE(count);
        TopicOutline outline(generated(count), hasBook);
        EXPECT_EQ(outline.longPage(), !open);
        EXPECT_TRUE(outline.anyExpandable());
        const QList<TopicRow> rows = outline.rows();
        // Closed: the source title and the top heading only.
        EXPECT_EQ(rows.size(), open ? 4 : 2);
        EXPECT_EQ(outline.canExpand(), !open);
        EXPECT_EQ(outline.canCollapse(), open);
    }
}

TEST(TopicOutline, ShowingVersesUnderAHeadingOpensTheHeadingsBelowIt)
{
    TopicOutline outline(generated(250), hasBook);
    // The root is the source title, so its first child is the heading "First", and the first child
    // of that is "Nested".
    const TopicNode& first = *outline.roots().first()->children.first();
    outline.showUnder(first);
    EXPECT_TRUE(outline.isOpen(first.id));
    EXPECT_TRUE(outline.isOpen(first.children.first()->id));
    // 250 lines less the two headings leave 248 references, each with its own key.
    EXPECT_EQ(outline.shownKeys().size(), 248);
    outline.hideUnder(first);
    EXPECT_TRUE(outline.shownKeys().isEmpty());
    // Hiding the verses does not close the headings that were opened to show them.
    EXPECT_TRUE(outline.isOpen(first.id));
    EXPECT_FALSE(outline.canHideAll());
}

TEST(TopicOutline, OpeningAVerseSplitsItsRunIntoKeyedPieces)
{
    // Four references in one run; the last is in the book that hasBook() turns down, so it stays
    // in the run but cannot be opened.
    QList<TopicLine> lines{heading(0, u"Love"_s), verse(43, 3, 16, {}, {}, u"p"_s), verse(43, 3, 17), verse(45, 5, 8),
                           verse(8, 1, 16)};
    TopicOutline outline(lines, hasBook);
    QList<TopicRow> rows = outline.rows();
    // The source title, the heading and the run in one piece.
    ASSERT_EQ(rows.size(), 3);
    const int runId = rows[2].node->id;
    EXPECT_EQ(rows[2].key, u"topic-run-"_s + QString::number(runId));
    // The line of Ruth is no verse target.
    EXPECT_EQ(outline.visibleKeys().size(), 3);

    const QString second = topicRefKey(runId, Ref{43, 3, 17}, 0);
    outline.toggleRef(second);
    rows = outline.rows();
    ASSERT_EQ(rows.size(), 5);
    // The run is cut after the opened verse: 3:16 and 3:17 stay above the block, Romans 5:8 and
    // the line of Ruth go below it. The lower piece adds "-1" to the run's key, so the keys of the
    // rows remain distinct.
    EXPECT_EQ(rows[2].lines.size(), 2);
    EXPECT_EQ(rows[3].kind, TopicRow::Kind::Verses);
    EXPECT_EQ(rows[3].key, second);
    EXPECT_EQ(rows[4].key, u"topic-run-"_s + QString::number(runId) + u"-1"_s);
    EXPECT_EQ(rows[4].lines.size(), 2);

    // Show every verse, then hide them all; the headings stay.
    EXPECT_TRUE(outline.canShowAll());
    outline.showVerses();
    EXPECT_FALSE(outline.canShowAll());
    // Each verse piece and its block, then the piece holding the line of Ruth.
    EXPECT_EQ(outline.rows().size(), 2 + 3 * 2 + 1);
    outline.hideVerses();
    EXPECT_TRUE(outline.shownKeys().isEmpty());
    EXPECT_EQ(outline.rows().size(), 3);
}

TEST(TopicOutline, ChosenVersesUnderAClosedHeadingComeAfterTheVisibleOnes)
{
    QList<TopicLine> lines{heading(0, u"A"_s), verse(1, 1, 1, {}, {}, u"p"_s), heading(0, u"B"_s),
                           verse(1, 1, 2, {}, {}, u"p"_s), verse(1, 1, 3)};
    TopicOutline outline(lines, hasBook);
    outline.rows();
    const QStringList keys = outline.visibleKeys();
    ASSERT_EQ(keys.size(), 3);
    // After these three calls the first and third keys are picked and the second is not, which
    // leaves one picked verse under each heading.
    outline.selection().markStart(keys[0]);
    outline.selection().tap(keys, keys[2]);
    outline.selection().tap(keys, keys[1]);
    // The heading "A", which holds the first key.
    const int a = outline.roots().first()->children.first()->id;
    outline.toggleHeading(a);
    outline.rows();
    // With "A" closed, its picked verse is still kept but moves behind the visible one, although
    // it comes first on the page.
    EXPECT_EQ(outline.pickedKeys(), (QStringList{keys[2], keys[0]}));
}

TEST(TopicsListRows, FilterAndIndexChooseTheRows)
{
    TopicListSource source;
    // "Faith" stands in two indexes and has to come out as one row, while "FAITHFULNESS" remains a
    // topic of its own.
    source.topics = {{u"Nave"_s, u"Faith"_s}, {u"Torrey"_s, u"Faith"_s},  {u"Nave"_s, u"FAITHFULNESS"_s},
                     {u"Nave"_s, u"Grace"_s}, {u"Thompson"_s, u"Hope"_s}, {u"Nave"_s, u"¿Qué? (1:2)"_s}};
    // Only this topic has a translated name; the others are shown under their own.
    source.labels = {{u"Grace"_s, u"Gracia"_s}};
    source.sourceName = [](const QString& s) { return s + u"'s"_s; };
    struct Case
    {
        const char* name;
        QString query;
        QString index;
        QStringList shown;
    };
    // The query is trimmed and compared without regard to case, and may match inside a longer
    // name: "  FAITH " finds both "Faith" and "FAITHFULNESS". Punctuation is matched literally, so
    // "(1:" needs no escaping, and a query that matches nothing gives an empty list.
    const Case cases[] = {
        {"all", QString(), QString(), {u"Faith"_s, u"FAITHFULNESS"_s, u"Gracia"_s, u"Hope"_s, u"¿Qué? (1:2)"_s}},
        {"blanks and case", u"  FAITH "_s, QString(), {u"Faith"_s, u"FAITHFULNESS"_s}},
        {"the translated name", u"gracia"_s, QString(), {u"Gracia"_s}},
        {"one index", u"faith"_s, u"Torrey"_s, {u"Faith"_s}},
        {"punctuation", u"(1:"_s, QString(), {u"¿Qué? (1:2)"_s}},
        {"another script", u"אמונה"_s, QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        for (const TopicListRow& row : topicListRows(source, c.query, c.index))
            shown << row.shown;
        EXPECT_EQ(shown, c.shown);
    }
    const QList<TopicListRow> all = topicListRows(source, u"faith"_s, QString());
    // A merged row names its indexes in the order of the source list, and its topic is the one
    // from the first of them.
    EXPECT_EQ(all.first().subtitle, u"Nave's, Torrey's"_s);
    EXPECT_EQ(all.first().topic.source, u"Nave"_s);
    // The query matches the original name as well as the translated one, and a translated row adds
    // the original to its subtitle.
    EXPECT_EQ(topicListRows(source, u"grace"_s, QString()).first().subtitle, u"Nave's · Grace"_s);
    // With one index chosen, the subtitle leaves out the other index that has the topic too.
    EXPECT_EQ(topicListRows(source, u"faith"_s, u"Torrey"_s).first().subtitle, u"Torrey's"_s);

    // Until now the rows kept the order of the source list. Sorted by shown name, "Hope" moves to
    // the front as "Esperanza".
    source.sortByShown = true;
    source.labels.insert(u"Hope"_s, u"Esperanza"_s);
    QStringList sorted;
    for (const TopicListRow& row : topicListRows(source, QString(), QString()))
        sorted << row.shown;
    // Case is not what decides the order: by plain character codes "FAITHFULNESS" would come
    // before "Faith".
    EXPECT_EQ(sorted, (QStringList{u"Esperanza"_s, u"Faith"_s, u"FAITHFULNESS"_s, u"Gracia"_s, u"¿Qué? (1:2)"_s}));
}

} // namespace
} // namespace qf
