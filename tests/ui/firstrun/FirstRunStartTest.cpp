// The first run through the home shell on a fresh data root, and the Library's waiting line.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "main/pages/shell/HomeShellOpener.h"
#include "state/AppStateFixture.h"
#include "state/packs/FirstRun.h"
#include "state/texts/EditionLabels.h"
#include "support/EventDrain.h"
#include "ui/firstrun/FirstRunPages.h"
#include "ui/firstrun/FirstRunWaitingLine.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/HomeShell.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// Besides the state of the wiring fixture, this holds the window the widgets under test live in.
// find() looks below scope, so a test must fill it first, either through mountShell() or by making
// an AppScope itself, as the waiting line test does.
class FirstRunStartTest : public test::AppStateWiring
{
protected:
    void TearDown() override
    {
        // The mounted widgets were given parts of the AppState, so they are destroyed before the
        // base fixture takes down its own part.
        scope.reset();
        AppStateWiring::TearDown();
    }

    // The home shell with the first-run pages as the program mounts them.
    HomeShell& mountShell(AppState& state)
    {
        ShellPages pages;
        pages.firstRun = [&state](QWidget* parent) -> QWidget* {
            // The state is asked at each call, so a rebuild after the first run has ended gets
            // null instead of the pages.
            return state.packs().inFirstRun() ? new FirstRunPages(state.packs().firstRunModel(), parent) : nullptr;
        };
        scope = std::make_unique<AppScope>();
        HomeShell::Options options;
        options.startDelayMs = 0;
        auto* shell = new HomeShell(homeShellSourcesOf(state), pages, options);
        scope->setChild(shell);
        scope->resize(480, 800);
        scope->show();
        shell->rebuild();
        return *shell;
    }
    template <class T> T* find(const QString& key)
    {
        T* found = scope->findChild<T*>(key);
        // ASSERT_NE needs a void function, so a missing widget is recorded as a failure under its
        // key and null still goes back to the caller.
        EXPECT_NE(found, nullptr) << key.toStdString();
        return found;
    }

    std::unique_ptr<AppScope> scope;
};

TEST_F(FirstRunStartTest, AFreshDeviceWithoutADataSiteIsAskedThenReadsTheCarriedBible)
{
    // The absent site and the carried databases are laid down before make() creates the state.
    noSites = true;
    carry({{u"core.sqlite"_s, core()}, {u"lang_en.sqlite"_s, english()}});
    AppState& state = make();
    HomeShell& shell = mountShell(state);
    bool done = false;
    // The callback is not awaited yet: start-up first stops in the first run, and done is waited
    // for only after the start button has been clicked.
    state.start().init(false, true, [&done] { done = true; });
    ASSERT_TRUE(waitFor([&] { return state.packs().inFirstRun(); }));
    FirstRun& model = state.packs().firstRunModel();
    ASSERT_TRUE(waitFor([&] { return model.listFailed(); })) << "no data site: the list cannot come";
    shell.rebuild();
    EXPECT_EQ(shell.shownCase(), HomeShell::Case::FirstRun);
    EXPECT_TRUE(find<QWidget>(u"first-run-1"_s)->isVisibleTo(scope.get()));

    // German needs the site: page 2 says it waits for it.
    QTest::mouseClick(find<QWidget>(u"first-run-lang-de"_s), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(u"first-run-continue"_s), Qt::LeftButton);
    EXPECT_TRUE(find<QWidget>(u"first-run-waits"_s)->isVisibleTo(scope.get()));
    QTest::mouseClick(find<QPushButton>(u"first-run-start"_s), Qt::LeftButton);

    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_FALSE(state.startError());
    EXPECT_FALSE(state.packs().inFirstRun());
    // The unmet choice outlives the first run: German was picked but could not be fetched, so its
    // code stays behind the "pending:" prefix while the carried English is read.
    EXPECT_EQ(state.packs().firstRunRecord(), u"pending:de"_s);
    EXPECT_TRUE(state.databases().hasData()) << "the carried English is open";
    shell.rebuild();
    EXPECT_EQ(shell.shownCase(), HomeShell::Case::Tabs);
}

TEST_F(FirstRunStartTest, TheWaitingLineNamesThePendingLanguagesAndCancelStopsThem)
{
    installSearchPacks();
    // The record is stored before start(), so the state comes up with two languages already
    // waiting.
    preset({{u"first_run"_s, u"pending:de,fr"_s}});
    AppState& state = start(false);
    scope = std::make_unique<AppScope>();
    auto* line = new FirstRunWaitingLine(state.packs(), state.labels(), state);
    scope->setChild(line);
    scope->resize(480, 200);
    scope->show();
    EXPECT_TRUE(line->isVisibleTo(scope.get()));
    const QStringList labels{state.labels().langLabel(u"de"_s), state.labels().langLabel(u"fr"_s)};
    bool named = false;
    // The line may hold other labels too, so one match is enough. The languages are expected in
    // the order of the record, de before fr, under their display labels.
    for (const QLabel* label : line->findChildren<QLabel*>())
        named = named || label->text() == u"Still to download: "_s + labels.join(u", "_s);
    EXPECT_TRUE(named);

    QTest::mouseClick(find<QPushButton>(u"first-run-waiting-cancel"_s), Qt::LeftButton);
    // Cancelling replaces the whole record, "pending:de,fr" becoming "done", and the line hides at
    // once without being rebuilt.
    EXPECT_EQ(state.packs().firstRunRecord(), u"done"_s);
    EXPECT_FALSE(line->isVisibleTo(scope.get()));
}

TEST_F(FirstRunStartTest, NoPendingRecordShowsNoWaitingLine)
{
    installSearchPacks();
    // The prefix with no code after it names no language, so there is nothing to wait for.
    preset({{u"first_run"_s, u"pending:"_s}});
    AppState& state = start(false);
    FirstRunWaitingLine line(state.packs(), state.labels(), state);
    EXPECT_TRUE(line.isHidden());
}

} // namespace
} // namespace qf
