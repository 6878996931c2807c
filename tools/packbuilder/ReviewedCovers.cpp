/*
 * Hands out a fixed table of verses whose King James cover was settled by hand, with the reason
 * for each. The table is built on the first call and later calls return the same list by
 * reference.
 */
#include "ReviewedCovers.h"

namespace qf {

namespace {

constexpr const char* kWorded = "the two translations word the verse apart, so few tags meet";
constexpr const char* kUntagged = "the King James verse carries no Strong's tags";

// Place and cover get the same numbers, so (3, 25, 44) stands for 25:44 covered by 25:44; a verse
// numbered differently in the two texts needs its ReviewedCover written out.
ReviewedCover same(int book, int chapter, int verse, const char* why)
{
    return ReviewedCover{book, {chapter, verse}, {{chapter, verse}}, why};
}

} // namespace

const QList<ReviewedCover>& reina1909ReviewedCovers()
{
    static const QList<ReviewedCover> covers{
        same(3, 25, 44, kWorded),    same(5, 20, 20, kWorded),  same(9, 2, 16, kWorded),    same(18, 3, 13, kWorded),
        same(18, 5, 27, kWorded),    same(18, 6, 13, kWorded),  same(18, 9, 28, kWorded),   same(18, 11, 10, kWorded),
        same(18, 23, 6, kWorded),    same(19, 18, 23, kWorded), same(20, 3, 32, kWorded),   same(20, 5, 17, kWorded),
        same(24, 46, 15, kWorded),   same(26, 24, 13, kWorded), same(41, 9, 43, kUntagged), same(42, 6, 41, kUntagged),
        same(42, 17, 36, kUntagged),
    };
    return covers;
}

} // namespace qf
