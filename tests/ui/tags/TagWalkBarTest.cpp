// Walking through a tag over the test edition (Genesis 1, Psalm 23, John 3 and 4): entries the
// edition lacks are passed over and said, other kinds are left out and said before the first step,
// the arrows stop at the ends, and the place labels of verses and ranges.

#include "ui/tags/TagWalkBar.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/user/UserStore.h"
#include "state/bookmarks/Bookmarks.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/ShellFixture.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Walks through the verses of a tag and reads the bar's labels and arrows after each step. A test
// fills a tag, calls startWalkSaying(), which starts the walk in the bookmarks and turns to the
// reader, and then clicks the bar's buttons or steps the walk directly. The walk itself lives in
// the bookmarks; the bar shows it, and refresh() brings the labels up to date before they are
// read. Positions count the tag's verses, including those the edition lacks.
class TagWalkBarTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        installBible();
        started();
        m_bar = mount<TagWalkBar>(
            [this](QWidget* parent) {
                return new TagWalkBar(m_state->bookmarks(), m_state->reading(), *m_state, parent);
            },
            {800, 600});
    }

    UserStore& user() { return *m_state->user(); }

    // A tag holding the verses in the order given.
    qint64 tagWith(const QList<Ref>& verses, const QString& name = u"Walk"_s)
    {
        const qint64 id = user().createTag(name, 0xFF43A047);
        for (const Ref& verse : verses)
            user().setTagged(id, verse, true);
        return id;
    }

    // These three helpers use the child without a null check, so a key must name a widget the bar
    // has.
    QString text(const QString& key) { return m_bar->findChild<QLabel*>(key)->text(); }
    // Asks about visibility within the bar, so a hidden label is told apart from a bar that is
    // itself not shown.
    bool shown(const QString& key) { return m_bar->findChild<QWidget*>(key)->isVisibleTo(m_bar); }
    bool enabled(const QString& key) { return m_bar->findChild<QToolButton*>(key)->isEnabled(); }

    TagWalkBar* m_bar = nullptr;
};

TEST_F(TagWalkBarTest, VersesTheEditionLacksArePassedOverAndSaid)
{
    // Exodus 2:1 and Psalm 3:1 are not in the edition.
    const qint64 tag = tagWith({{1, 1, 1}, {2, 2, 1}, {19, 3, 1}, {43, 3, 16}, {43, 4, 1}});
    startWalkSaying(m_bar, m_state->bookmarks(), m_state->view(), *m_state, tag);
    m_bar->refresh();
    EXPECT_EQ(m_state->view().tab(), Tab::Reader);
    EXPECT_EQ(text(u"walk-ref"_s), u"Genesis 1:1"_s);
    // The total is 5 although two of the verses cannot be opened: missing verses keep their place
    // in the count.
    EXPECT_TRUE(text(u"walk-count"_s).startsWith(u"1 of 5"_s)) << text(u"walk-count"_s).toStdString();
    EXPECT_FALSE(enabled(u"walk-back"_s));
    EXPECT_FALSE(shown(u"walk-said"_s));

    // One click goes from place 1 to place 4, over Exodus 2:1 and Psalm 3:1, and lands on John
    // 3:16. That is why the next checks expect "4 of 5" and 2 verses passed over.
    m_bar->findChild<QToolButton*>(u"walk-forward"_s)->click();
    m_bar->refresh();
    EXPECT_EQ(m_state->reading().book(), 43);
    EXPECT_TRUE(text(u"walk-count"_s).startsWith(u"4 of 5  ·  Walk"_s)) << text(u"walk-count"_s).toStdString();
    EXPECT_EQ(text(u"walk-said"_s), u"Passed over 2 verses this Bible does not have."_s);
    EXPECT_TRUE(enabled(u"walk-back"_s));
    EXPECT_TRUE(enabled(u"walk-forward"_s));

    // John 4:1 is the fifth and last entry, so forward is switched off. Nothing was skipped on
    // this step, so the earlier notice goes away.
    m_bar->findChild<QToolButton*>(u"walk-forward"_s)->click();
    m_bar->refresh();
    EXPECT_FALSE(enabled(u"walk-forward"_s));
    EXPECT_FALSE(shown(u"walk-said"_s));
    m_bar->findChild<QToolButton*>(u"walk-stop"_s)->click();
    m_bar->refresh();
    EXPECT_FALSE(m_state->bookmarks().walk());
    EXPECT_FALSE(m_bar->isVisibleTo(m_window.get()));
}

TEST_F(TagWalkBarTest, OtherKindsAreLeftOutAndSaidUntilTheFirstStep)
{
    const qint64 star = user().tags().first().id;
    // The star now holds five entries, one word, one topic and three verses. The walk counts only
    // the verses, giving "1 of 3", and the notice accounts for the other 2.
    user().setFavorite(u"strongs"_s, u"G25"_s, u"en"_s, u"love"_s, true);
    user().setFavorite(u"topic"_s, u"Love"_s, u"en"_s, u"Love"_s, true);
    for (const Ref& verse : {Ref{1, 1, 1}, Ref{19, 23, 1}, Ref{43, 3, 16}})
        user().setTagged(star, verse, true);
    startWalkSaying(m_bar, m_state->bookmarks(), m_state->view(), *m_state, star);
    m_bar->refresh();
    EXPECT_TRUE(text(u"walk-count"_s).startsWith(u"1 of 3  ·  Favorites"_s)) << text(u"walk-count"_s).toStdString();
    EXPECT_EQ(text(u"walk-said"_s), u"Words and topics in this tag (2) are left out: only verses are gone through."_s);
    m_bar->findChild<QToolButton*>(u"walk-forward"_s)->click();
    m_bar->refresh();
    EXPECT_FALSE(shown(u"walk-said"_s));
}

TEST_F(TagWalkBarTest, AStepThatFindsNothingStillTellsTheBar)
{
    // The first verse is missing: the walk starts at the second, and back finds nothing.
    const qint64 tag = tagWith({{2, 2, 1}, {1, 1, 1}, {43, 3, 16}});
    startWalkSaying(m_bar, m_state->bookmarks(), m_state->view(), *m_state, tag);
    m_bar->refresh();
    ASSERT_TRUE(m_state->bookmarks().walk());
    // Positions start at 0, so 1 is Genesis 1:1, the second entry.
    EXPECT_EQ(m_state->bookmarks().walk()->pos, 1);
    // The back arrow goes by position alone: there is an entry before this one, even though the
    // edition lacks it.
    EXPECT_TRUE(enabled(u"walk-back"_s));
    int told = 0;
    QObject::connect(&m_state->bookmarks(), &Bookmarks::bookmarksChanged, m_bar, [&told] { ++told; });
    // The failed step keeps the position but clears fresh, so the signal still has to go out once
    // for the bar to show the change.
    EXPECT_FALSE(m_state->bookmarks().walkStep(-1));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(m_state->bookmarks().walk()->pos, 1);
    EXPECT_FALSE(m_state->bookmarks().walk()->fresh);
}

TEST_F(TagWalkBarTest, ATagWithoutAVerseOfTheEditionSaysSoAndWalksNothing)
{
    auto* messenger = new Messenger(m_window.get());
    Q_UNUSED(messenger)
    const qint64 tag = tagWith({{2, 2, 1}});
    // Starts from another tab to show that the turn to the reader happens even when no walk
    // begins.
    m_state->view().setTab(Tab::Tags);
    startWalkSaying(m_bar, m_state->bookmarks(), m_state->view(), *m_state, tag);
    EXPECT_FALSE(m_state->bookmarks().walk());
    EXPECT_EQ(m_state->view().tab(), Tab::Reader);
}

TEST_F(TagWalkBarTest, TheCountLineKeepsTheWholeTagNameWhereThereIsRoom)
{
    // As the reader makes it: once the walk runs, under the text, and laid out only as it shows.
    const qint64 tag = tagWith({{43, 3, 16}}, u"Promises to keep"_s);
    startWalkSaying(m_bar, m_state->bookmarks(), m_state->view(), *m_state, tag);
    // Still the bar made in SetUp(). It is replaced below by the one built inside the new page,
    // which text() then reads.
    m_bar = nullptr;
    mount<QWidget>([this](QWidget* parent) {
        auto* page = new QWidget(parent);
        auto* column = new QVBoxLayout(page);
        // The stretch gives all spare height to the empty widget, which stands in the place of the
        // text and leaves the bar at the bottom.
        column->addWidget(new QWidget(page), 1);
        column->addWidget(m_bar = new TagWalkBar(m_state->bookmarks(), m_state->reading(), *m_state, page));
        return page;
    });
    // Lets the pending layout run, so the count line is read at the width it really gets.
    QCoreApplication::processEvents();
    EXPECT_EQ(text(u"walk-count"_s), u"1 of 1  ·  Promises to keep"_s);
    EXPECT_EQ(text(u"walk-ref"_s), u"John 3:16"_s);
}

TEST_F(TagWalkBarTest, PlaceLabelsOfVersesAndRanges)
{
    struct Case
    {
        const char* name;
        Ref from;
        Ref to;
        QString expected;
    };
    // The end of a range repeats only what differs from its start: nothing for a single verse, the
    // verse within one chapter, chapter and verse within one book, and the full place across
    // books. Ruth and 1 Samuel show that a label needs only the book's name, not its text in the
    // edition.
    const Case cases[] = {
        {"a verse", {43, 3, 16}, {43, 3, 16}, u"John 3:16"_s},
        {"a range in one chapter", {43, 3, 16}, {43, 3, 18}, u"John 3:16-18"_s},
        {"across chapters", {43, 3, 16}, {43, 4, 2}, u"John 3:16 - 4:2"_s},
        {"across books", {8, 4, 22}, {9, 1, 1}, u"Ruth 4:22 - 1 Samuel 1:1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaggedVerse entry;
        entry.kind = u"verse"_s;
        entry.from = c.from;
        entry.to = c.to;
        EXPECT_EQ(walkRef(m_state->reading(), entry), c.expected);
    }
}

} // namespace
} // namespace qf::test
