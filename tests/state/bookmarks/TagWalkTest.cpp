/*
 * Walks through the verses of a tag with Bookmarks, using a fake place source that records each
 * arrival. startWalk opens the first verse the edition has, and walkStep goes one readable verse
 * forward or back, passing over those it lacks. The position counts all rows of the tag, including
 * the ones passed over. Notifications are counted to see which starts the host hears about.
 */
#include <gtest/gtest.h>

#include "state/FakePlaces.h"
#include "state/UserStateFixture.h"
#include "state/bookmarks/Bookmarks.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

class TagWalkTest : public test::UserStateFixture
{
protected:
    // The first host function stays empty, as walking here needs only the notification.
    TagWalkTest() : walker(places, BookmarkHost{{}, [this] { ++notified; }}) { walker.attach(*store); }
    // A tag with its verses in this order.
    qint64 tagWith(const QList<Ref>& verses)
    {
        const qint64 id = store->createTag(u"Walk"_s, 0xFF112233);
        for (const Ref& verse : verses) {
            // A second between verses gives each its own time, which keeps the tag in the order of
            // the list.
            now += 1000;
            store->setTagged(id, verse, true);
        }
        return id;
    }

    // The verses the walk arrived at.
    std::vector<Ref> opened() const
    {
        std::vector<Ref> refs;
        for (const test::OpenedKjv& arrival : places.opened)
            refs.push_back(arrival.kjv);
        return refs;
    }

    test::FakePlaces places{en};
    int notified = 0;
    Bookmarks walker;
};

} // namespace

TEST_F(TagWalkTest, WalkSkipsVersesTheEditionLacks)
{
    const Ref exodus{2, 1, 1};
    const Ref john{43, 3, 16};
    const Ref psalm{19, 23, 1};
    const Ref revelation{66, 1, 1};
    // The edition lacks Exodus at position 0 and Revelation at 2, leaving John at 1 and the psalm
    // at 3.
    const qint64 tag = tagWith({exodus, john, revelation, psalm});

    const auto walk = walker.startWalk(tag);
    ASSERT_TRUE(walk.has_value());
    EXPECT_EQ(walk->name, u"Walk"_s);
    EXPECT_EQ(walk->color, 0xFF112233);
    EXPECT_EQ(walk->rows.size(), 4);
    // The start passes over position 0 and lands on 1, so one verse was skipped.
    EXPECT_EQ(walk->pos, 1);
    EXPECT_EQ(walk->skipped, 1);
    EXPECT_TRUE(walk->fresh);
    EXPECT_EQ(opened(), (std::vector<Ref>{john}));

    EXPECT_TRUE(walker.walkStep(1));
    // From 1 the step passes over 2 and lands on 3.
    EXPECT_EQ(walker.walk()->pos, 3);
    EXPECT_EQ(walker.walk()->skipped, 1);
    EXPECT_FALSE(walker.walk()->fresh);
    EXPECT_EQ(opened().back(), psalm);

    // Past the last verse: the place and position stay.
    EXPECT_FALSE(walker.walkStep(1));
    EXPECT_EQ(walker.walk()->pos, 3);
    // A step that finds no verse opens nothing and resets the skipped count.
    EXPECT_EQ(walker.walk()->skipped, 0);
    EXPECT_EQ(opened().size(), 2u);

    EXPECT_TRUE(walker.walkStep(-1));
    EXPECT_EQ(opened().back(), john);
    // Only Exodus lies before John, so there is nothing readable to go back to.
    EXPECT_FALSE(walker.walkStep(-1));
    walker.stopWalk();
    EXPECT_FALSE(walker.walk().has_value());
    EXPECT_FALSE(walker.walkStep(1));
}

TEST_F(TagWalkTest, TagsWithoutReadableVersesCannotBeWalked)
{
    const qint64 star = store->starId();
    // This puts an entry on the star tag that is not a verse, so the tag is not empty but still
    // has nothing to walk.
    store->setFavorite(u"strongs"_s, u"G25"_s, u"en"_s, u"love"_s, true);
    EXPECT_FALSE(walker.startWalk(star).has_value());
    EXPECT_EQ(notified, 0);

    store->setTagged(star, Ref{43, 3, 16}, true);
    const auto walk = walker.startWalk(star);
    ASSERT_TRUE(walk.has_value());
    EXPECT_TRUE(walk->builtin);
    // Once a verse is added the walk starts, and the other entry is only counted.
    EXPECT_EQ(walk->nonVerse, 1);

    const qint64 lacking = tagWith({Ref{2, 1, 1}, Ref{66, 1, 1}});
    EXPECT_FALSE(walker.startWalk(lacking).has_value());
    // The walk of the star tag was still open, so a failed start also ends the walk before it.
    EXPECT_FALSE(walker.walk().has_value());
    // Three starts, one of them successful, add up to a single notification.
    EXPECT_EQ(notified, 1);
}
