/*
 * Pins down the tables of recorded books: the sets, the books in each, and the byte size of each
 * chapter. Totals and extremes over whole tables catch a lost or doubled row, while single known
 * cells show that the rows sit under the right book.
 */
#include "data/audio/reading/RecordingBooks.h"

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

TEST(RecordingBooks, ReadingSets)
{
    EXPECT_EQ(readingSets(), (QStringList{u"el"_s, u"he"_s, u"kjv"_s}));
}

TEST(RecordingBooks, SizeTablesHoldEveryChapterOnce)
{
    const QList<ReadingBook> greek = readingBooks(u"el"_s);
    const QList<ReadingBook> hebrew = readingBooks(u"he"_s);
    const QList<ReadingBook> kingJames = readingBooks(u"kjv"_s);
    ASSERT_EQ(greek.size(), 27);
    ASSERT_EQ(hebrew.size(), 39);
    ASSERT_EQ(kingJames.size(), 66);
    EXPECT_EQ(greek.first().code, u"mat"_s);
    EXPECT_EQ(greek.first().book, 40);
    EXPECT_EQ(hebrew.last().code, u"mal"_s);

    auto chapters = [](const QList<ReadingBook>& books) {
        qsizetype n = 0;
        for (const ReadingBook& book : books)
            n += book.sizes.size();
        return n;
    };
    // The totals agree although the sets divide two books differently: jol has 4 chapters in he
    // and 3 in kjv, mal has 3 and 4, so both come to 7.
    EXPECT_EQ(chapters(greek) + chapters(hebrew), 1189);
    EXPECT_EQ(chapters(kingJames), 1189);

    qint64 smallest = std::numeric_limits<qint64>::max();
    qint64 largest = 0;
    for (const QList<ReadingBook>* set : {&greek, &hebrew, &kingJames}) {
        for (const ReadingBook& book : *set) {
            for (qint64 size : book.sizes) {
                smallest = std::min(smallest, size);
                largest = std::max(largest, size);
            }
        }
    }
    EXPECT_EQ(smallest, 51816);
    EXPECT_EQ(largest, 12607616);
}

TEST(RecordingBooks, TellingRowsAndOwnNumberings)
{
    // The lists count from 0, so value(25) is chapter 26. An absent chapter would give 0 here.
    EXPECT_EQ(readingSizesOf(u"el/mat"_s).value(0), 4960384);
    EXPECT_EQ(readingSizesOf(u"el/mat"_s).value(25), 12607616);
    EXPECT_EQ(readingSizesOf(u"kjv/gen"_s).value(0), 1212703);
    EXPECT_EQ(readingSizesOf(u"he/psa"_s).value(118), 3336168);
    EXPECT_EQ(readingSizesOf(u"he/psa"_s).value(116), 51816);

    const struct
    {
        const char* item;
        qsizetype chapters;
    } counts[] = {{"he/mal", 3},   {"kjv/mal", 4},   {"he/jol", 4},  {"kjv/jol", 3},
                  {"he/psa", 150}, {"kjv/psa", 150}, {"el/rev", 22}, {"kjv/rev", 22}};
    for (const auto& c : counts) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(readingSizesOf(QString::fromLatin1(c.item)).size(), c.chapters);
    }
    // A book outside its set and an item without a slash both give no value; readingSizesOf()
    // turns that into an empty list.
    EXPECT_EQ(readingSizesOrNull(u"el/gen"_s), std::nullopt);
    EXPECT_EQ(readingSizesOrNull(u"he/mat"_s), std::nullopt);
    EXPECT_EQ(readingSizesOrNull(u"kjvgen"_s), std::nullopt);
    EXPECT_TRUE(readingSizesOf(u"el/gen"_s).isEmpty());
}
