// The view facet on its own: a search hand-over and host functions that record the reader's trail
// steps and every notification.
#include "state/view/ViewState.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// The host functions record into the fixture's own members, so a test reads the effect of a call
// from `search`, `steps` and `notified`. The reader's place is fixed, English is the only open
// edition, and `barAutoHide` reads `autoHide` at each call, so a test can switch it halfway.
class ViewStateTest : public ::testing::Test
{
protected:
    ViewStateTest()
    {
        ViewHost host;
        host.notify = [this] { ++notified; };
        host.readerPlace = [] { return SearchFrom{u"en"_s, 43, 3}; };
        host.leaveReader = [this] { steps << u"leave"_s; };
        host.backInReader = [this] { steps << u"back"_s; };
        host.langOpen = [](const QString& lang) { return lang == u"en"_s; };
        host.barAutoHide = [this] { return autoHide; };
        view = std::make_unique<ViewState>(search, host);
    }

    SearchHandOver search;
    bool autoHide = false;
    int notified = 0;
    QStringList steps;
    // Declared last and so destroyed first: the members that the host functions write to still
    // exist while the view goes.
    std::unique_ptr<ViewState> view;
};

TEST_F(ViewStateTest, TabChangesHandOverTheReadersPlaceAndMoveTheTrail)
{
    QSignalSpy tabs(view.get(), &ViewState::tabChanged);
    view->setTab(Tab::Search);
    EXPECT_EQ(search.searchFrom, (SearchFrom{u"en"_s, 43, 3}));
    EXPECT_TRUE(search.searchEntered);
    EXPECT_TRUE(view->searchTabOpened());
    view->setTab(Tab::Search); // the tab shown: nothing
    view->setTab(Tab::More);
    EXPECT_EQ(view->moreTab(), MorePage::Settings);
    // From another tab than the reader the search gets no origin.
    view->setTab(Tab::Search);
    EXPECT_FALSE(search.searchFrom.has_value());
    view->setTab(Tab::Reader);

    // The steps come from the first change away from the reader and the last one back; moving
    // between Search and More adds none.
    EXPECT_EQ(steps, (QStringList{u"leave"_s, u"back"_s}));
    // Search, More, Search, Reader: four changes, with the repeated Search left out of both
    // counts.
    EXPECT_EQ(tabs.count(), 4);
    EXPECT_EQ(notified, 4);
}

TEST_F(ViewStateTest, AReplayedSearchIsOneChangeInTheLanguageWhenItsEditionIsOpen)
{
    struct Case
    {
        const char* name;
        QString lang;
        QString expectedLang;
    };
    const Case cases[] = {
        {"open edition", u"en"_s, u"en"_s},
        {"closed edition", u"de"_s, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done before the spies and `before` are set, so that this change stays out of the counts;
        // in the second round the view still shows Search from the first.
        view->setTab(Tab::Reader);
        QSignalSpy tabs(view.get(), &ViewState::tabChanged);
        QSignalSpy handed(view.get(), &ViewState::searchHandedOver);
        const int before = notified;
        HistoryEntry line;
        line.kind = HistoryKind::Search;
        // The entry says en in both cases, so the empty language expected for de shows that the
        // second argument decides, not the entry.
        line.lang = u"en"_s;
        line.extra = u"love"_s;
        view->replaySearch(line, c.lang);
        EXPECT_EQ(view->tab(), Tab::Search);
        EXPECT_EQ(search.searchQuery, u"love"_s);
        EXPECT_EQ(search.searchLang, c.expectedLang);
        EXPECT_EQ(tabs.count(), 1);
        EXPECT_EQ(handed.count(), 1);
        EXPECT_EQ(notified, before + 2); // the quiet tab change, then the replay
    }
}

TEST_F(ViewStateTest, TheBarHidesOnlyWhileAutoHideIsOnAndLeavingImmersiveShowsIt)
{
    QSignalSpy bar(view.get(), &ViewState::barChanged);
    view->setBarHidden(true);
    EXPECT_FALSE(view->barHidden());
    EXPECT_EQ(bar.count(), 0);

    autoHide = true;
    view->setBarHidden(true);
    view->setImmersive(true);
    EXPECT_TRUE(view->barHidden());
    view->setImmersive(false);
    EXPECT_FALSE(view->barHidden());
    // The refused hide added nothing, so the three signals belong to the later hide and the two
    // immersive changes.
    EXPECT_EQ(bar.count(), 3);
    EXPECT_EQ(notified, 3);
}

} // namespace
} // namespace qf
