/*
 * Checks the basic records: Ref as an ordered, hashable verse place that survives packing, Unit's
 * tests for an absent or renumbered verse, and Word's core text without its edges.
 */
#include "data/records/Records.h"

#include <algorithm>

#include <QSet>

#include <gtest/gtest.h>

using namespace qf;

TEST(Ref, EqualityHashAndNumericOrder)
{
    const Ref a{43, 3, 16};
    const Ref b{43, 3, 16};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(a.compareTo(b), 0);
    // Chapter 9 must come before chapter 10; sorting by the printed forms "1.10.1" and "1.9.1"
    // would reverse them.
    QList<Ref> refs{{2, 1, 1}, {1, 10, 1}, {1, 9, 1}};
    std::sort(refs.begin(), refs.end());
    EXPECT_EQ(refs, (QList<Ref>{{1, 9, 1}, {1, 10, 1}, {2, 1, 1}}));
    EXPECT_LT((Ref{1, 9, 1}.compareTo(Ref{1, 10, 1})), 0);
    EXPECT_EQ((Ref{19, 3, 0}.toString()), QStringLiteral("19.3.0"));
    EXPECT_EQ(Ref::fromPacked(Ref{66, 22, 21}.packed()), (Ref{66, 22, 21}));
    QSet<Ref> set{a, b};
    EXPECT_EQ(set.size(), 1);
}

TEST(Unit, AbsentAndRenumbered)
{
    Unit unit;
    unit.ref = {19, 9, 1};
    unit.marks = {QStringLiteral("absent")};
    unit.text = QStringLiteral("  ");
    EXPECT_TRUE(unit.absent());
    // The mark alone does not make a verse absent: the text must be blank too.
    unit.text = QStringLiteral("x");
    EXPECT_FALSE(unit.absent());

    // Only chapter and verse are compared, so another book alone changes nothing. Two targets
    // count as renumbered even when the first is the same verse.
    struct Case
    {
        const char* name;
        QList<Ref> kjv;
        bool renumbered;
    } cases[] = {
        {"same verse", {{19, 9, 1}}, false},   {"other chapter", {{19, 10, 1}}, true},
        {"other verse", {{19, 9, 2}}, true},   {"two verses", {{19, 9, 1}, {19, 9, 2}}, true},
        {"book ignored", {{20, 9, 1}}, false}, {"none", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.kjv = c.kjv;
        EXPECT_EQ(unit.renumbered(), c.renumbered);
    }
}

TEST(Word, CoreOfSuppliedWordDropsItsEdges)
{
    // The last field repeats the comma that ends the text, and core() cuts it off.
    Word word{QStringLiteral("sons,"), {}, {}, true, false, {}, QStringLiteral(",")};
    EXPECT_EQ(word.core(), QStringLiteral("sons"));
    Word plain;
    plain.text = QStringLiteral("land");
    EXPECT_EQ(plain.core(), QStringLiteral("land"));
}
