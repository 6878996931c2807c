// The original-language screen's decisions without pixels: view options, the meaning line, the
// edition's verse of a tapped word, block labels, the own-reference line, and stretch marks.

#include "ui/original/reading/OlReadingRules.h"

#include <memory>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "platform/sql/SqlDatabase.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"
#include "ui/original/reading/OlMark.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Calls the reading screen's rules directly, without a window, and compares their answers with
// worked cases. Tables of cases run under SCOPED_TRACE, so a failure names its row. The rules that
// depend on an edition's own verse numbers share a fixture that builds a small renumbered edition
// in a temporary folder and opens it read-only. The last tests cover marks and stretches: first
// how two marks are ordered, then how successive picks make, swap or restart a stretch.
TEST(OlMeaningLine, TheEditionsWordElseTheEnglishGlossInItalics)
{
    const struct
    {
        const char* name;
        QString gloss;
        bool lord;
        int count;
        QString rendering;
        bool english;
        OlMeaning expected;
    } cases[] = {
        {"English edition: its own gloss", u" loved "_s, false, 1, u"amó"_s, true, {u"loved"_s, false}},
        {"a \"*\" gloss shows nothing", u"*"_s, false, 1, QString(), true, {QString(), false}},
        {"one rendering", u"loved"_s, false, 1, u" amó "_s, false, {u"amó"_s, false}},
        {"no rendering: the gloss stands in", u"loved"_s, false, 1, QString(), false, {u"loved"_s, true}},
        {"a \"*\" rendering and no gloss", u"*"_s, false, 1, u"*"_s, false, {QString(), false}},
        {"a repeated number rendered two ways", u"light"_s, false, 2, u"luz; lumbrera"_s, false, {u"light"_s, true}},
        {"a repeated number rendered one way", u"light"_s, false, 2, u"luz; luz"_s, false, {u"luz"_s, false}},
        {"the divine name", u"LORD"_s, true, 1, u"Jehová"_s, false, {u"Jehová · LORD"_s, false}},
        {"the divine name without a gloss", QString(), true, 1, u"Jehová"_s, false, {u"Jehová"_s, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(olMeaningLine(c.gloss, c.lord, c.count, c.rendering, c.english), c.expected);
    }
}

TEST(OlBlockLabel, OneVerseOrTheFirstAndTheLast)
{
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((OlBlock{{5}, {}, {}, {}}.label()), u"5"_s);
    // The label joins the first and last numbers, so the 6 in the middle does not appear.
    EXPECT_EQ((OlBlock{{5, 6, 7}, {}, {}, {}}.label()), u"5-7"_s);
}

class RenumberedEditionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = std::make_unique<LangDb>(u"sv"_s, SqlDatabase::openReadOnly(test::buildRenumberedEdition(dir.path())));
    }

    // Members are destroyed in reverse order, so the database closes before the folder holding its
    // file is removed.
    test::TempDir dir;
    std::unique_ptr<LangDb> db;
};

TEST_F(RenumberedEditionTest, ATappedWordsVerseAndTheLabelOfSeveral)
{
    // Verses go in by the shared numbering and come out by the edition's. John 3:16 matches one
    // verse, so no label is needed.
    const OlTapVerse one = olTapVerse(*db, Ref{43, 3, 16});
    EXPECT_EQ(one.verse, (Ref{43, 3, 16}));
    EXPECT_FALSE(one.label);

    const OlTapVerse sameChapter = olTapVerse(*db, Ref{43, 1, 3});
    // The edition spreads John 1:3 over its 1:2 and 1:3. The tap goes to the first, and the label
    // adds just "-3" because the chapter is the same.
    EXPECT_EQ(sameChapter.verse, (Ref{43, 1, 2}));
    EXPECT_EQ(sameChapter.label, db->labels().refLabel(Ref{43, 1, 2}) + u"-3"_s);

    const OlTapVerse acrossChapters = olTapVerse(*db, Ref{43, 4, 2});
    EXPECT_EQ(acrossChapters.verse, (Ref{43, 4, 3}));
    // Here the run goes from 4:3 into the next chapter, so the label's end has to name the chapter
    // too: "-5:1".
    EXPECT_EQ(acrossChapters.label, db->labels().refLabel(Ref{43, 4, 3}) + u"-5:1"_s);

    EXPECT_FALSE(olTapVerse(*db, Ref{43, 9, 9}).verse);
}

TEST_F(RenumberedEditionTest, TheOwnReferenceLineNamesOnlyWhatTheNumberingsDoNotShare)
{
    const QString version = db->versionOf(43) + u' ';
    // The table's rows refer to these chapters by reference, so they are declared first and
    // outlive it.
    const OlChapter john1{43, 1, u"el"_s, u"jhn"_s, {}};
    const OlChapter john3{43, 3, u"el"_s, u"jhn"_s, {}};
    const OlChapter psalm3{19, 3, u"he"_s, u"psa"_s, {}};
    const struct
    {
        const char* name;
        const OlChapter& chapter;
        // A block gives its printed numbers, then the shared references it covers, and last the
        // letters of split verses. In the third row, verse 2 covers John 1:3 and carries "a",
        // which gives "1:2a".
        OlBlock block;
        QString expected;
    } cases[] = {
        {"one verse numbered alike", john1, OlBlock{{1}, {{43, 1, 1}, {43, 1, 2}}, {}, {}}, QString()},
        {"a verse the edition numbers in another chapter", john3, OlBlock{{18}, {{43, 3, 18}}, {}, {}},
         version + u"4:1"_s},
        {"a split verse keeps its letter", john1, OlBlock{{2}, {{43, 1, 3}}, {}, {u"a"_s}}, version + u"1:2a"_s},
        {"a title the edition has no unit for", psalm3, OlBlock{{1}, {{19, 3, 0}}, {}, {QString()}},
         db->versionOf(19) + u" Superscription"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(olOwnRefLine(*db, c.chapter, c.block, u"Superscription"_s), c.expected);
    }
}

TEST_F(RenumberedEditionTest, NativesAreLookedUpOnceAndATitleFallsBackToVerseOne)
{
    OlNatives natives;
    EXPECT_EQ(natives.of(*db, Ref{43, 3, 18}), (Ref{43, 4, 1}));
    // Verse 0 stands for a psalm's title. This edition has no unit for it, so the answer is verse
    // 1 of the same psalm, whereas the unknown John 9:9 gives nothing.
    EXPECT_EQ(natives.of(*db, Ref{19, 3, 0}), (Ref{19, 3, 1}));
    EXPECT_EQ(natives.of(*db, Ref{43, 9, 9}), std::nullopt);
}

TEST(OlMark, AWholeBlockStartsBeforeItsWordsAndEndsAfterThem)
{
    const OlMark block{40, 1, 2, -1};
    const OlMark word{40, 1, 2, 5};
    // A word of -1 sorts before the block's words when the mark is read as a start. The third
    // argument reads the first mark as an end, and the fourth does so for the second, which puts
    // -1 after all the words.
    EXPECT_EQ(OlMark::compare(block, word), -1);
    EXPECT_EQ(OlMark::compare(block, word, true), 1);
    EXPECT_EQ(OlMark::compare(word, block, false, true), -1);
    EXPECT_EQ(OlMark::compare(word, word), 0);
    EXPECT_EQ(OlMark::compare(OlMark{40, 1, 3, 0}, word), 1);
    EXPECT_EQ(OlMark::compare(OlMark{40, 2, 0, 0}, word), 1);
    // The book outweighs the rest: 39 comes before 40 although its chapter, block and word are all
    // higher.
    EXPECT_EQ(OlMark::compare(OlMark{39, 9, 9, 9}, word), -1);
    EXPECT_EQ(word.text(), u"40.1.2.5"_s);
}

TEST(OlStretch, FromAWordToAWholeLaterBlock)
{
    OlStretch stretch;
    // One pick leaves the stretch open; it is set once a second mark in the same book closes it.
    stretch.pick(OlMark{43, 3, 2, 3});
    EXPECT_TRUE(stretch.picking);
    EXPECT_FALSE(stretch.set());
    stretch.pick(OlMark{43, 3, 4, -1});
    EXPECT_FALSE(stretch.picking);
    ASSERT_TRUE(stretch.set());
    for (int w = 0; w < 3; ++w)
        EXPECT_FALSE(stretch.contains(43, 3, 2, w)) << w;
    EXPECT_TRUE(stretch.contains(43, 3, 2, 3));
    // The marks alone decide, not the length of a block: word 9 lies after the start, and word 99
    // still falls within an end that is a whole block.
    EXPECT_TRUE(stretch.contains(43, 3, 2, 9));
    EXPECT_TRUE(stretch.contains(43, 3, 3, 0));
    EXPECT_TRUE(stretch.contains(43, 3, 4, 99));
    EXPECT_FALSE(stretch.contains(43, 3, 5, 0));
    // Asking with -1 means the block as a whole. Block 2 begins before the first mark, at word 3,
    // so it does not count, while block 4 does.
    EXPECT_FALSE(stretch.contains(43, 3, 2, -1)) << "block 2 lies only partly inside";
    EXPECT_TRUE(stretch.contains(43, 3, 3, -1));
    EXPECT_TRUE(stretch.contains(43, 3, 4, -1));
    EXPECT_FALSE(stretch.contains(43, 3, 5, -1));
    EXPECT_TRUE(stretch.isEnd(43, 3, 4, -1));
}

TEST(OlStretch, AnEarlierSecondMarkSwapsAndAnotherBookStartsAgain)
{
    OlStretch stretch;
    stretch.pick(OlMark{43, 3, 2, 5});
    // The second mark lies before the first, and the two change places so that start never follows
    // end.
    stretch.pick(OlMark{43, 3, 2, 1});
    EXPECT_EQ(stretch.start, (OlMark{43, 3, 2, 1}));
    EXPECT_EQ(stretch.end, (OlMark{43, 3, 2, 5}));

    stretch.clear();
    stretch.pick(OlMark{43, 3, 2, 5});
    // A stretch stays within one book, so a mark in book 44 drops the one in 43 and becomes the
    // new start.
    stretch.pick(OlMark{44, 1, 0, 0});
    EXPECT_TRUE(stretch.picking);
    EXPECT_EQ(stretch.start, (OlMark{44, 1, 0, 0}));
    EXPECT_FALSE(stretch.end);

    stretch.pick(OlMark{44, 2, 0, -1});
    ASSERT_TRUE(stretch.set()) << "the end may lie in a later chapter of the book";
    stretch.pick(OlMark{44, 1, 1, 0});
    EXPECT_TRUE(stretch.picking) << "a new mark on a set stretch starts picking anew";
    EXPECT_FALSE(stretch.end);
}

} // namespace
} // namespace qf
