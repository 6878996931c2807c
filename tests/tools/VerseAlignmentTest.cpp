/*
 * Checks how an edition's verses are matched to King James verses by the Strong's ids they share.
 * `kjvBook` makes the reference book, the tests derive editions from it by shifting, joining or
 * retagging verses, and `alignBook` returns one list of covered places per edition verse, in the
 * edition's order. `tagsAgree` is tested directly on small sets.
 */
#include "VerseAlignment.h"

#include <gtest/gtest.h>

namespace qf {
namespace {

// A small book of two chapters whose verses each carry ids of their own: "a1" ... for chapter 1.
std::vector<TaggedVerse> kjvBook()
{
    std::vector<TaggedVerse> book;
    for (int chapter = 1; chapter <= 3; ++chapter) {
        for (int verse = 1; verse <= 6; ++verse) {
            // 1:2 gets H121, H122 and H123, ids that no other verse has. H853 is in each verse, so
            // two unrelated verses share one id of four, too little to agree.
            const QString stem = QStringLiteral("H%1%2").arg(chapter).arg(verse);
            book.push_back({{chapter, verse}, {stem + u'1', stem + u'2', stem + u'3', QStringLiteral("H853")}});
        }
    }
    return book;
}

TEST(VerseAlignment, KeepsChaptersInOrderAndFollowsShiftedOnes)
{
    const std::vector<TaggedVerse> kjv = kjvBook();
    std::vector<TaggedVerse> edition;
    for (int verse = 1; verse <= 5; ++verse) // chapter 1 without its last verse
        edition.push_back({{1, verse}, kjv[static_cast<size_t>(verse - 1)].tags});
    edition.push_back({{2, 1}, kjv[5].tags}); // King James 1:6 opens chapter 2
    for (int verse = 2; verse <= 6; ++verse) {
        // The list counts from 0 with six verses to a chapter, so edition 2:2 takes index 6, which
        // is King James 2:1. Verse 6 takes index 10 (2:5) and adds index 11 (2:6).
        QStringList tags = kjv[static_cast<size_t>(6 + verse - 2)].tags;
        if (verse == 6) // the edition's last verse runs 2:5 and 2:6 together
            tags += kjv[11].tags;
        edition.push_back({{2, verse}, tags});
    }
    for (int verse = 1; verse <= 6; ++verse) {
        QStringList tags = kjv[static_cast<size_t>(12 + verse - 1)].tags;
        if (verse == 3)
            tags = {QStringLiteral("G1")}; // a verse worded apart stays where its number puts it
        edition.push_back({{3, verse}, tags});
    }

    const std::vector<QList<VersePlace>> covers = alignBook(edition, kjv);
    ASSERT_EQ(covers.size(), edition.size());
    // In the edition's order: the sixth entry is its 2:1, covering 1:6, and the eleventh is its
    // 2:6, covering two verses.
    const QList<VersePlace> expected[] = {
        {{1, 1}}, {{1, 2}},         {{1, 3}}, {{1, 4}}, {{1, 5}}, {{1, 6}}, {{2, 1}}, {{2, 2}}, {{2, 3}},
        {{2, 4}}, {{2, 5}, {2, 6}}, {{3, 1}}, {{3, 2}}, {{3, 3}}, {{3, 4}}, {{3, 5}}, {{3, 6}},
    };
    for (size_t i = 0; i < covers.size(); ++i) {
        SCOPED_TRACE(testing::Message() << edition[i].place.chapter << ':' << edition[i].place.verse);
        EXPECT_EQ(covers[i], expected[i]);
    }
}

TEST(VerseAlignment, LeavesAnUntaggedOrUnknownVerseWhereItsNumberPutsIt)
{
    const std::vector<TaggedVerse> kjv = kjvBook();
    // In turn: no tags at all, tags that fit the number, and a number the reference chapter of six
    // verses doesn't have.
    const std::vector<TaggedVerse> edition{{{1, 1}, {}}, {{1, 2}, kjv[1].tags}, {{1, 9}, kjv[2].tags}};
    const std::vector<QList<VersePlace>> covers = alignBook(edition, kjv);
    EXPECT_EQ(covers[0], (QList<VersePlace>{{1, 1}}));
    EXPECT_EQ(covers[1], (QList<VersePlace>{{1, 2}}));
    EXPECT_EQ(covers[2], (QList<VersePlace>{{1, 3}})); // its tags are King James 1:3's
}

TEST(VerseAlignment, TagsAgreeWhenHalfTheSmallerSetIsShared)
{
    // The second case shares one id while the smaller set has three, which is less than half. The
    // third shares one of two, and exactly half is enough. An empty set agrees with nothing.
    const struct
    {
        QStringList edition;
        QStringList kjv;
        bool agree;
    } cases[] = {
        {{"H1", "H2", "H3", "H4"}, {"H1", "H2"}, true},
        {{"H1", "H2", "H3", "H4"}, {"H1", "H5", "H6"}, false},
        {{"H1", "H1", "H2"}, {"H1", "H9"}, true},
        {{}, {"H1"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.edition.join(u' ') + u'/' + c.kjv.join(u' ')));
        EXPECT_EQ(tagsAgree(c.edition, c.kjv), c.agree);
    }
}

} // namespace
} // namespace qf
