// The home shell built without the program: the English test edition and the core opened by a
// pack keeper alone, each facet the frame reads made from its constructor with a host that does
// nothing, a user store in memory and texts that answer with their keys. The case follows the
// start's answers as they are asked again, the bar changes the view's tab, and the steps go
// through the builders' history step.

#include <memory>

#include <QAbstractButton>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "state/StateOptions.h"
#include "state/StateServices.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/chores/Chores.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/PackFonts.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"
#include "state/view/ViewState.h"
#include "support/CoreFixtures.h"
#include "support/FakePlatform.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"
#include "ui/shell/HomeShell.h"
#include "ui/shell/PageStack.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Returning the key itself lets the shell be built without a translation table, and the empty
// edition string means that no edition supplies a text of its own.
class KeyTexts : public StateServices
{
public:
    QString t(const QString& key, const QMap<QString, QString>& = {}) const override { return key; }
    QString primaryLanguage() const override { return u"en"_s; }
    std::optional<QString> editionString(const QString&, const QString&) const override { return std::nullopt; }
    QString errorPlace() const override { return u"home shell test"_s; }
};

QString rootWithBible(const TempDir& dir)
{
    const QString datasets = dir.path(u"root/datasets"_s);
    // Creates the missing parent directories too, so the folder exists before the two fixtures
    // write their databases into it.
    QDir().mkpath(datasets);
    buildEnglishEdition(datasets);
    buildCoreDb(datasets);
    // The result is the parent of the datasets folder, since the fake platform is constructed with
    // the root.
    return dir.path(u"root"_s);
}

class HomeShellAloneTest : public ::testing::Test
{
protected:
    // Builds the facets in the order of their dependencies: the keeper opens its databases first,
    // Reading comes before History and Bookmarks, which hold on to it, and the view comes last.
    // Nothing is mounted here, so a test can still set ready and error beforehand.
    HomeShellAloneTest()
    {
        // Opens the English edition that rootWithBible wrote while the platform member was being
        // initialised.
        keeper.openFirst(u"en"_s, {}, false);
        labels = std::make_unique<EditionLabels>(
            keeper,
            EditionLabels::Hooks{[](const QString&) { return std::optional<QString>(); },
                                 [](const QString&, const QString&) {}, [](const QString& key) { return key; }});
        ReadingHost readingHost;
        // An empty optional stands for a setting that was never stored, so no saved value from an
        // earlier run shapes the reading state.
        readingHost.setting = [](const QString&) { return std::optional<QString>(); };
        readingHost.setSetting = [](const QString&, const QString&) {};
        readingHost.setLayout = [](ParallelLayout) {};
        readingHost.openEdition = [](const QString&) { return false; };
        readingHost.leaveVisit = [] {};
        readingHost.recordVisit = [](bool) {};
        readingHost.restUnit = [] { return std::optional<Unit>(); };
        readingHost.linesWritten = [] {};
        readingHost.followBookmark = [](const QString&) {};
        readingHost.disengageBookmark = [] {};
        readingHost.arriveInReader = [] {};
        readingHost.showTab = [](Tab) {};
        readingHost.takeSearchCode = [](const SearchCode&, bool) {};
        readingHost.notify = [] {};
        // A fixed time in milliseconds, the same one the history host gives below, keeps the
        // results independent of when the test runs.
        readingHost.clock = [] { return qint64(1'700'000'000'000); };
        reading = std::make_unique<Reading>(keeper, fields, readingHost);
        // Reading and History are attached to the same in-memory store, so nothing is written to
        // disk for user data.
        reading->attach(store);
        HistoryHost historyHost;
        // History asks for the current tab through this hook. It answers Reader whatever tab the
        // view is on, because the two are not wired together here.
        historyHost.tab = [] { return Tab::Reader; };
        historyHost.seen = [](qint64) {};
        historyHost.notify = [] {};
        historyHost.clock = [] { return qint64(1'700'000'000'000); };
        historyHost.countHeatLater = [] {};
        history = std::make_unique<History>(*reading, historyHost);
        history->attach(store);
        SettingsHost settingsHost;
        settingsHost.t = [](const QString& key) { return key; };
        settings = std::make_unique<Settings>(fields, keeper, settingsHost);
        packs =
            std::make_unique<Packs>(platform, keeper, fonts, fields, downloads, stateOptions, QString(), PacksHost{});
        BookmarkHost bookmarkHost;
        bookmarkHost.t = [](const QString& key) { return key; };
        bookmarks = std::make_unique<Bookmarks>(*reading, bookmarkHost);
        chores = std::make_unique<Chores>(keeper, fields, ChoresHost{});
        ViewHost viewHost;
        viewHost.notify = [] {};
        viewHost.readerPlace = [] { return SearchFrom{}; };
        viewHost.leaveReader = [] {};
        viewHost.backInReader = [] {};
        viewHost.langOpen = [](const QString&) { return true; };
        viewHost.barAutoHide = [] { return false; };
        view = std::make_unique<ViewState>(search, viewHost);
    }

    // Creates the shell, shows it and rebuilds once, so shownCase can be checked as soon as this
    // returns. The fixture keeps ownership, and a second call would destroy the shell handed out
    // by the first.
    HomeShell* mount(ShellPages pages)
    {
        HomeShellSources sources{.packs = *packs,
                                 .databases = keeper,
                                 .view = *view,
                                 .reading = *reading,
                                 .bookmarks = *bookmarks,
                                 .history = *history,
                                 .chores = *chores,
                                 .settings = *settings,
                                 .texts = texts,
                                 .labels = *labels,
                                 .fields = fields,
                                 .ready = [this] { return ready; },
                                 .startError = [this] { return error; }};
        HomeShell::Options options;
        // A minute is far longer than these cases run, so they do not depend on this delay
        // passing.
        options.startDelayMs = 60000;
        shell = std::make_unique<HomeShell>(std::move(sources), std::move(pages), std::move(options));
        shell->resize(480, 800);
        shell->show();
        shell->rebuild();
        return shell.get();
    }

    // Declaration order matters from here on. Members are initialised from top to bottom, so the
    // folder exists before the platform and the platform before the keeper. They are destroyed in
    // reverse, so the shell goes before the facets it refers to, and the temporary folder goes
    // last.
    TempDir dir;
    FakePlatform platform{rootWithBible(dir)};
    DatabaseKeeper keeper{platform, DatabaseKeeper::Hooks{}};
    MirrorFields fields;
    PackFonts fonts{[](const QByteArray&) { return true; }};
    KeyTexts texts;
    // Lives entirely in memory, and its callback does nothing.
    UserStore store{SqlDatabase::openMemory(), [] {}};
    DatasetDownloads downloads;
    StateOptions stateOptions;
    SearchHandOver search;
    std::unique_ptr<EditionLabels> labels;
    std::unique_ptr<Reading> reading;
    std::unique_ptr<History> history;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Packs> packs;
    std::unique_ptr<Bookmarks> bookmarks;
    std::unique_ptr<Chores> chores;
    std::unique_ptr<ViewState> view;
    // Starts out false, so a test that wants the tabs at once must set it before calling mount.
    bool ready = false;
    std::optional<QString> error;
    std::unique_ptr<HomeShell> shell;
};

TEST_F(HomeShellAloneTest, TheCaseFollowsTheStartsAnswersAtEachRebuild)
{
    QString shownError;
    ShellPages pages;
    // Records the text the shell passes in, then returns a bare widget. The parent given to it
    // owns the widget, so the test need not delete it.
    pages.startError = [&shownError](QWidget* parent, const QString& text) -> QWidget* {
        shownError = text;
        return new QWidget(parent);
    };
    HomeShell* home = mount(pages);
    EXPECT_EQ(home->shownCase(), HomeShell::Case::Starting);

    ready = true;
    // Ready and error are set together to show that an error takes precedence: being ready alone
    // would lead to the tabs, as the last step checks.
    error = u"the user database would not open"_s;
    home->rebuild();
    EXPECT_EQ(home->shownCase(), HomeShell::Case::StartError);
    EXPECT_EQ(shownError, u"the user database would not open"_s);

    // With the error gone and ready still true, the same shell moves on from the error page
    // without being mounted again.
    error.reset();
    home->rebuild();
    EXPECT_EQ(home->shownCase(), HomeShell::Case::Tabs);
}

TEST_F(HomeShellAloneTest, TheBarSetsTheViewsTabAndStepsGoThroughTheBuildersHistoryStep)
{
    ready = true;
    QList<std::pair<QWidget*, int>> steps;
    ShellPages pages;
    // Stands in for the real history step: it notes the context widget and the direction, and
    // answers true to say the step was taken. forward() passes that answer on.
    pages.historyStep = [&steps](QWidget* context, int step) {
        steps.append({context, step});
        return true;
    };
    HomeShell* home = mount(pages);
    ASSERT_EQ(home->shownCase(), HomeShell::Case::Tabs);

    // The bar's entries are found by object name. The number in it is the tab's index, so nav-1
    // matches the selected index 1 checked below.
    auto* searchEntry = home->findChild<QAbstractButton*>(u"nav-1"_s);
    ASSERT_NE(searchEntry, nullptr);
    searchEntry->click();
    // Lets any queued work from the click run before the view and the page stack are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->tab(), Tab::Search);
    EXPECT_EQ(home->tabs()->selected(), 1);

    EXPECT_TRUE(home->forward());
    ASSERT_EQ(steps.size(), 1);
    // The step must be asked for on behalf of the tab in front, which is the search page after the
    // click, with +1 for forward.
    EXPECT_EQ(steps[0].first, home->tabs()->currentWidget());
    EXPECT_EQ(steps[0].second, 1);

    // Without a back step on the device, back lets through to the tab's pages.
    EXPECT_FALSE(home->back());
    // The count is still the one from forward(), so back() returned false without calling the
    // history step at all.
    EXPECT_EQ(steps.size(), 1);
}

} // namespace
} // namespace qf::test
