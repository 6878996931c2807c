/*
 * Checks picking verses in a result list: a long press sets one end of a run, a tap the other,
 * later taps toggle single verses, and building the list again keeps or drops the picks by the
 * search's key.
 */
#include "ui/search/SearchPick.h"

#include <gtest/gtest.h>

namespace qf {
namespace {

using namespace Qt::StringLiterals;

Unit unit(qint64 seq)
{
    Unit u;
    u.seq = seq;
    return u;
}

QList<qint64> seqs(const SearchPick& pick)
{
    QList<qint64> out;
    for (const SearchPick::Picked& picked : pick.chosen())
        out << picked.unit.seq;
    return out;
}

TEST(SearchPick, LongPressThenTapPicksARunInShownOrderAndANewSearchEndsIt)
{
    SearchPick pick;
    pick.beginBuild(u"faith|all|en"_s);
    for (qint64 seq : {5, 3, 9, 1, 7})
        pick.add(u"en"_s, unit(seq));
    pick.longPress(u"en:9"_s);
    EXPECT_TRUE(pick.active());
    EXPECT_TRUE(pick.hasAnchor());
    // The run goes by place in the list, not by number: 9 stands third and 5 first, so 3 between
    // them is picked too, while 7 is not.
    pick.tap(u"en:5"_s);
    EXPECT_FALSE(pick.hasAnchor());
    EXPECT_EQ(seqs(pick), (QList<qint64>{5, 3, 9}));
    pick.tap(u"en:7"_s); // no anchor: toggles one
    pick.tap(u"en:3"_s);
    EXPECT_EQ(seqs(pick), (QList<qint64>{5, 9, 7}));

    // Another order of the same search keeps the picks and copies them in the new order.
    pick.beginBuild(u"faith|all|en"_s);
    for (qint64 seq : {7, 9, 5})
        pick.add(u"en"_s, unit(seq));
    EXPECT_EQ(seqs(pick), (QList<qint64>{7, 9, 5}));

    pick.beginBuild(u"hope|all|en"_s);
    EXPECT_FALSE(pick.active());
    EXPECT_EQ(pick.count(), 0);
}

} // namespace
} // namespace qf
