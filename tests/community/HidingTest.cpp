/*
 * Covers what a reader has chosen not to see: single comments, people, and everybody else's
 * comments at once. The choices are kept as settings in the user store, and the tests read or
 * overwrite those settings directly to check the stored form. The fixture opens the stores first,
 * because Community and Hiding are built on them.
 */
#include "community/Hiding.h"

#include <gtest/gtest.h>

#include "CommunityFixture.h"
#include "community/Community.h"
#include "community/CommunityProtocol.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using test::CommunityFixture;

Comment person(const QString& hash, const QString& fp, const QString& who)
{
    Comment c;
    c.hash = hash;
    c.keyFp = fp;
    c.who = who;
    return c;
}

class HidingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        f.open();
        const auto slug = [](int book) -> std::optional<QString> {
            if (book == 43)
                return u"john"_s;
            return std::nullopt;
        };
        community = std::make_unique<Community>(
            *f.user, *f.store, slug, [](const QString&) { return std::nullopt; }, u"http://127.0.0.1:9"_s);
        hiding = std::make_unique<Hiding>(*f.user, *f.store, *community, slug);
    }

    // Destroyed in reverse order, so hiding goes before the community and the stores it was built
    // on.
    CommunityFixture f;
    std::unique_ptr<Community> community;
    std::unique_ptr<Hiding> hiding;
};

TEST_F(HidingTest, CommentsAndPeopleAreHiddenByHashMarkOrFingerprint)
{
    const Comment both = person(u"1111111111111111"_s, u"aaaaaaaaaaaaaaaa"_s, u"m1m1m1m1"_s);
    hiding->hideCommentHere(both);
    // Hiding the same comment again must not add a second entry to the list.
    hiding->hideCommentHere(both);
    EXPECT_EQ(f.user->setting(u"hidden_comments"_s), uR"(["1111111111111111"])"_s);

    hiding->hidePersonHere(both);
    // One person is stored as fingerprint and mark joined by "+". Either half alone is enough to
    // recognise them, as the next two checks show.
    EXPECT_EQ(f.user->setting(u"hidden_people"_s), uR"(["aaaaaaaaaaaaaaaa+m1m1m1m1"])"_s);
    EXPECT_TRUE(hiding->isHidden(person(u"2"_s, {}, u"m1m1m1m1"_s), u"k"_s));
    EXPECT_TRUE(hiding->isHidden(person(u"3"_s, u"aaaaaaaaaaaaaaaa"_s, {}), u"k"_s));
    EXPECT_FALSE(hiding->isHidden(person(u"4"_s, {}, {}), u"k"_s));

    hiding->hidePersonHere(person(u"5"_s, {}, {})); // nobody to name
    // One comment and one person; the nameless one added nothing.
    EXPECT_EQ(hiding->hiddenCount(), 2);
    hiding->showHiddenAgain();
    EXPECT_EQ(hiding->hiddenCount(), 0);

    // A setting that is not a JSON list counts as nobody hidden.
    f.user->setSetting(u"hidden_people"_s, u"{not a list"_s);
    EXPECT_FALSE(hiding->isHiddenPerson(both));
}

TEST_F(HidingTest, OthersOffCountsOnlyOwnComments)
{
    EXPECT_TRUE(hiding->showOthers());
    f.store->putPools(
        u"en"_s, {{u"Bible/john/3/16#"_s + sectionsFor(u"verse"_s).first().name,
                   uR"(<li class="ci-entry" data-hash="1111111111111111"><span class="ci-text">a</span></li>)"_s}});
    // The pool holds one comment that is not the reader's own, so the count falls from 1 to 0 once
    // others are off.
    Unit unit;
    unit.ref = Ref{43, 3, 16};
    EXPECT_EQ(hiding->commentCount(unit, u"en"_s, {Ref{43, 3, 16}}), 1);
    hiding->setShowOthers(false);
    EXPECT_EQ(f.user->setting(u"show_others_notes"_s), u"off"_s);
    EXPECT_EQ(hiding->commentCount(unit, u"en"_s, {Ref{43, 3, 16}}), 0);
    EXPECT_TRUE(hiding->shownComments({}).isEmpty());
}

} // namespace
} // namespace qf
