/*
 * Builds small core databases and checks how olChapterOf cuts a chapter of the Hebrew or Greek
 * numbering into blocks, each tying its own verse numbers to King James verses and their words.
 * describe() turns a block into a short string, so that a table of cases can name the blocks it
 * expects. Further tests cover chapter counts, steps between chapters, the way back from a King
 * James verse and the display of slashed words. Where QF_PACKS_WORK is defined, a last test
 * compares the word counts of the carried core with those in the blocks.
 */
#include "data/original/OlChapter.h"

#include <list>
#include <memory>

#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

#include "data/scripture/CoreDb.h"
#include "platform/sql/SqlStatement.h"
#include "support/CoreFixtures.h"
#include "support/TempDir.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// "43,44=22:43/2": the block's verses, its King James verses with their part labels, and its word
// count.
QString describe(const OlBlock& block)
{
    QStringList verses;
    for (int v : block.verses)
        verses.append(QString::number(v));
    QStringList kjv;
    // parts can be shorter than kjv: the first block of Matthew 1 has no labels at all, so a
    // missing one prints as nothing.
    for (qsizetype i = 0; i < block.kjv.size(); ++i)
        kjv.append(QStringLiteral("%1:%2").arg(block.kjv[i].chapter).arg(block.kjv[i].verse) +
                   (i < block.parts.size() ? block.parts[i] : QString()));
    return verses.join(u',') + u'=' + kjv.join(u',') + u'/' + QString::number(block.words.size());
}

class OlChapterTest : public ::testing::Test
{
protected:
    // Each call builds its database in a new folder, so cases with different extraSql stay apart.
    std::unique_ptr<CoreDb> open(const QString& extraSql = {})
    {
        test::TempDir& folder = dirs.emplace_back();
        return std::make_unique<CoreDb>(SqlDatabase::openReadOnly(test::buildOriginalCoreDb(folder.path(), extraSql)));
    }

    // A std::list leaves its elements in place as it grows, so the reference taken in open() and
    // the earlier folders stay valid. The folders last as long as the fixture and so outlive the
    // databases held in the test bodies.
    std::list<test::TempDir> dirs;
};

} // namespace

TEST_F(OlChapterTest, BlockShapesWhereTheNumberingsDiffer)
{
    // Numbers 26:1 has 13 words in the fixture, 3 shown as 25:19 and 10 as 26:1. With word 13 gone
    // the split no longer fits: all 12 go to 25:19, and chapter 26 drops from 65 blocks to 64 with
    // no verse 1.
    const QString numbers26With12Words = u"DELETE FROM orig_word WHERE book=4 AND chapter=26 AND verse=1 AND pos=13;"_s;
    const struct
    {
        const char* name;
        int book;
        int chapter;
        QString extraSql;
        int blocks;
        QStringList shown; // described blocks that must be present
        QList<int> absent; // verses no block holds
    } cases[] = {
        {"Psalm 3: title alone in verse 1", 19, 3, {}, 9, {u"1=3:0/2"_s, u"2=3:1/2"_s, u"9=3:8/2"_s}, {}},
        {"Psalm 23: stored title shares verse 1", 19, 23, {}, 6, {u"1=23:0,23:1/4"_s, u"6=23:6/2"_s}, {}},
        {"Psalm 51: title takes two verses", 19, 51, {}, 20, {u"1,2=51:0/2"_s, u"3=51:1/2"_s, u"21=51:19/2"_s}, {}},
        {"Numbers 25 takes the head of 26:1", 4, 25, {}, 19, {u"18=25:18/2"_s, u"19=26:1a/3"_s}, {}},
        {"Numbers 26 opens with the rest", 4, 26, {}, 65, {u"1=26:1b/10"_s, u"2=26:2/2"_s}, {}},
        {"Numbers 25 with a misfit split", 4, 25, numbers26With12Words, 19, {u"19=26:1/12"_s}, {}},
        {"Numbers 26 with a misfit split", 4, 26, numbers26With12Words, 64, {u"2=26:2/2"_s}, {1}},
        {"1 Kings 22: one verse over two", 11, 22, {}, 53, {u"43,44=22:43/2"_s, u"45=22:44/2"_s, u"54=22:53/2"_s}, {}},
        {"Nehemiah 7: a verse without Hebrew", 16, 7, {}, 72, {u"67=7:67/2"_s, u"68=7:69/2"_s, u"72=7:73/2"_s}, {}},
        {"Isaiah 63: two verses in one", 23, 63, {}, 19, {u"18=63:18/2"_s, u"19=63:19,64:1/4"_s}, {}},
        {"Isaiah 64 starts one later", 23, 64, {}, 11, {u"1=64:2/2"_s, u"11=64:12/2"_s}, {12}},
        {"Malachi 3 ends with King James 4", 39, 3, {}, 24, {u"18=3:18/2"_s, u"19=4:1/2"_s, u"24=4:6/2"_s}, {}},
        {"Malachi 4 is not Hebrew", 39, 4, {}, 0, {}, {1}},
        {"Joel 3 is King James 2:28-32", 29, 3, {}, 5, {u"1=2:28/2"_s, u"5=2:32/2"_s}, {6}},
        {"Joel 4 is King James 3", 29, 4, {}, 21, {u"1=3:1/2"_s, u"21=3:21/2"_s}, {}},
        {"Matthew 1 verse by verse", 40, 1, {}, 25, {u"1=1:1/2"_s, u"25=1:25/2"_s}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CoreDb> db = open(c.extraSql);
        const OlChapter chapter = olChapterOf(*db, c.book, c.chapter);
        EXPECT_EQ(chapter.blocks.size(), c.blocks);
        QStringList described;
        for (const OlBlock& block : chapter.blocks)
            described.append(describe(block));
        for (const QString& block : c.shown)
            EXPECT_TRUE(described.contains(block))
                << qPrintable(block) << " not in " << qPrintable(described.join(u' '));
        for (int verse : c.absent)
            EXPECT_EQ(chapter.blockOfVerse(verse), -1) << verse;
        // The strict comparison demands rising verse order and also catches two blocks that start
        // at the same verse.
        for (qsizetype i = 1; i < chapter.blocks.size(); ++i)
            EXPECT_LT(chapter.blocks[i - 1].verses.first(), chapter.blocks[i].verses.first());
    }
}

TEST_F(OlChapterTest, WordsKeepTheirOrderAndNeverShownWordsStayOut)
{
    const std::unique_ptr<CoreDb> db = open();
    const OlChapter psalm = olChapterOf(*db, 19, 23);
    EXPECT_EQ(psalm.lang, u"he"_s);
    EXPECT_EQ(psalm.audioBook, u"psa"_s);
    ASSERT_FALSE(psalm.blocks.isEmpty());
    QStringList words;
    for (const OrigWord& word : psalm.blocks.first().words)
        words.append(word.text);
    // Verse 0 is the psalm title, and its two words come before those of verse 1 in the same
    // block.
    EXPECT_EQ(words, (QStringList{u"23:0.1"_s, u"23:0.2"_s, u"23:1.1"_s, u"23:1.2"_s}));
    // One label per King James verse, empty since both are taken whole; 26:1a and 26:1b in the
    // cases above carry one.
    EXPECT_EQ(psalm.blocks.first().parts, (QStringList{QString(), QString()}));

    const OlChapter kings = olChapterOf(*db, 11, 22);
    // Verse 44 shares its block with 43, so blockOfVerse has to find a block by a later verse too,
    // not just by its first.
    const OlBlock& divided = kings.blocks[kings.blockOfVerse(44)];
    for (const OrigWord& word : divided.words)
        EXPECT_NE(word.text, u"hidden"_s);

    const OlChapter matthew = olChapterOf(*db, 40, 1);
    EXPECT_EQ(matthew.lang, u"el"_s);
    EXPECT_TRUE(matthew.blocks.first().parts.isEmpty());
    EXPECT_EQ(matthew.groups().first(), QList<int>{1});
}

TEST_F(OlChapterTest, ChapterCountsAndNeighboursAcrossBooks)
{
    const std::unique_ptr<CoreDb> db = open();
    // Malachi has 3 chapters here against 4 in the King James, Joel 4 against 3. Matthew counts 1
    // and book 8 counts 0, so the result follows the data loaded, not a fixed list of chapters.
    EXPECT_EQ(olChapterCount(*db, 39), 3);
    EXPECT_EQ(olChapterCount(*db, 29), 4);
    EXPECT_EQ(olChapterCount(*db, 40), 1);
    EXPECT_EQ(olChapterCount(*db, 8), 0);

    EXPECT_EQ(olNeighbour(*db, 39, 3, 1), (OlPlace{40, 1}));
    EXPECT_EQ(olNeighbour(*db, 40, 1, -1), (OlPlace{39, 3}));
    EXPECT_EQ(olNeighbour(*db, 29, 3, 1), (OlPlace{29, 4}));
    EXPECT_EQ(olNeighbour(*db, 1, 1, -1), std::nullopt);
    EXPECT_EQ(olNeighbour(*db, 66, 22, 1), std::nullopt);
}

TEST_F(OlChapterTest, PlacesOfKingJamesVerses)
{
    const std::unique_ptr<CoreDb> db = open();
    const struct
    {
        // Nehemiah 7:68 has no Hebrew, so it leads to the chapter's first verse, while 7:69 leads
        // to 7:68.
        Ref kjv;
        // Chapter and verse here, whereas olNeighbour fills the same type with book and chapter.
        OlPlace place;
    } cases[] = {
        {{16, 7, 68}, {7, 1}},  {{16, 7, 69}, {7, 68}}, {{19, 51, 0}, {51, 1}},
        {{19, 51, 1}, {51, 3}}, {{19, 23, 0}, {23, 1}}, {{39, 4, 1}, {3, 19}},
        {{4, 26, 1}, {25, 19}}, {{40, 1, 0}, {1, 1}},   {{43, 3, 16}, {3, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kjv.toString().toStdString());
        EXPECT_EQ(olPlaceOfKjv(*db, c.kjv), c.place);
    }
}

TEST(OlShown, SlashesJoinOrGiveWayToTheSpace)
{
    EXPECT_EQ(olShown(u"וְ/הָ/אָרֶץ"_s), u"וְהָאָרֶץ"_s);
    // A slash before a space goes and the space stays; a slash between letters goes and joins
    // them.
    EXPECT_EQ(olShown(u"a/ b/c"_s), u"a bc"_s);
    EXPECT_EQ(olShown(u"plain"_s), u"plain"_s);
}

#ifdef QF_PACKS_WORK
// Over the carried core: every original word of the Old Testament lies in exactly one block of
// exactly one Hebrew chapter, psalm titles included.
TEST(RealOlChapter, EveryWordLiesInExactlyOneBlock)
{
    const QString path = QStringLiteral(QF_PACKS_WORK "/core.sqlite");
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << "the carried packs are not built";
    CoreDb db(SqlDatabase::openReadOnly(path));
    for (int book = 1; book <= 39; ++book) {
        SCOPED_TRACE(book);
        // Words per King James verse, as stored and as the blocks hold them.
        QHash<qint64, int> stored;
        SqlStatement rows = db.db().prepare(
            QStringLiteral("SELECT chapter, verse, count(*) FROM orig_word WHERE book=? GROUP BY chapter, verse"),
            book);
        while (rows.next())
            stored.insert(Ref{book, int(rows.integer(0)), int(rows.integer(1))}.packed(), int(rows.integer(2)));
        QHash<qint64, int> held;
        const int chapters = olChapterCount(db, book);
        for (int chapter = 1; chapter <= chapters; ++chapter)
            for (const OlBlock& block : olChapterOf(db, book, chapter).blocks)
                for (const OrigWord& word : block.words)
                    ++held[word.ref.packed()];
        // Reporting stops at five mismatches per book, shared by both loops, so a broken split
        // does not flood the log.
        int wrong = 0;
        for (auto it = stored.cbegin(); it != stored.cend() && wrong < 5; ++it) {
            // A verse missing from held reads as 0, so words in no block show up here as well as
            // words held twice.
            if (held.value(it.key()) != it.value()) {
                ++wrong;
                ADD_FAILURE() << Ref::fromPacked(it.key()).toString().toStdString() << ": " << it.value() << " stored, "
                              << held.value(it.key()) << " in blocks";
            }
        }
        // The first loop sees stored verses alone; this one finds verses that blocks hold without
        // a stored row.
        for (auto it = held.cbegin(); it != held.cend() && wrong < 5; ++it) {
            if (!stored.contains(it.key())) {
                ++wrong;
                ADD_FAILURE() << Ref::fromPacked(it.key()).toString().toStdString() << " held but not stored";
            }
        }
    }
}
#endif
