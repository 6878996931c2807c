/*
 * Runs a whole AppState over a fake platform and a temporary folder, and checks the start, the
 * settings, the reading place, links and the lifecycle. A test usually puts packs and stored
 * settings on disk first and then calls start(), which builds the state, runs the start sequence
 * and waits in the event loop for its callback. The checks then compare the fields of the state
 * with what the user database holds, since the two must agree. That database outlives the state,
 * so resetting the state and starting again stands for a later run. The network gate is shared by
 * the whole process and has to be reset between tests.
 */
#include "state/AppState.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "StateFixtures.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "platform/net/NetGate.h"
#include "platform/sql/SqlDatabase.h"
#include "state/Lifecycle.h"
#include "state/StartSequence.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/chores/Chores.h"
#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/FirstRun.h"
#include "state/packs/Packs.h"
#include "state/reading/LinkArrivals.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "support/FakePlatform.h"
#include "support/LangFixtures.h"
#include "support/SqlFixture.h"
#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Owns the temporary device and at most one state on it. Packs and preset settings have to be in
// place before start(), because the start is what reads them.
class AppStateTest : public ::testing::Test
{
protected:
    QString root() const { return m_dir.path(u"root"_s); }
    QString datasets() const { return m_dir.path(u"root/datasets"_s); }

    void SetUp() override
    {
        QDir().mkpath(datasets());
        // The gate is a single instance for the process; without the reset, a test that ended
        // offline would change the next one.
        NetGate::instance().resetForTests();
    }

    void installEnglish() { test::buildEnglishEdition(datasets()); }
    void installSwedish() { test::buildRenumberedEdition(datasets()); }
    void installCore() { test::buildSqlite(datasets() + u"/core.sqlite"_s, test::coreSql()); }

    // Settings stored before the start, as an earlier run left them.
    void presetSettings(const QList<std::pair<QString, QString>>& settings)
    {
        // The store closes when this function returns, so the state later opens a database nobody
        // else holds.
        UserStore store(SqlDatabase::openReadWrite(root() + u"/user.sqlite"_s), [] {});
        for (const auto& [key, value] : settings)
            store.setSetting(key, value);
    }

    // Builds a state, runs its start to the end and returns it. The reference holds until the
    // state is reset or replaced. A failed start also comes back from here, so the caller has to
    // look at startError where that matters.
    AppState& start(bool coreLater = true, QDateTime now = QDateTime::currentDateTimeUtc())
    {
        // The start may ask the data site (first-run pages, update check): a local folder stands in.
        if (!QFileInfo(root() + u"/user.sqlite"_s).isDir()) {
            // Skipped when a folder lies at this path: the open would then fail here in the
            // fixture and not in the start, where one test wants to see it.
            UserStore store(SqlDatabase::openReadWrite(root() + u"/user.sqlite"_s), [] {});
            // A value the test stored itself is kept.
            if (!store.setting(u"data_base"_s))
                store.setSetting(u"data_base"_s, m_dir.path(u"site"_s));
        }
        AppState::Options options;
        // The time is copied into the clock, so it stands still for the whole run and stamps can
        // be compared to the millisecond.
        options.clock = [now] { return now; };
        // Reports success without registering a font.
        options.fontRegistrar = [](const QByteArray&) { return true; };
        // Work put off to a quiet moment runs on the next turn of the event loop. The context
        // object ties the timer to its owner: if that is destroyed first, the work is dropped.
        options.lull = [](QObject* context, std::function<void()> then) {
            QTimer::singleShot(0, context, std::move(then));
        };
        // The new state is built before the assignment lets go of the old one. Tests that start
        // more than once therefore reset the state first, so that two never hold the same user
        // database.
        m_state = std::make_unique<AppState>(std::make_unique<test::FakePlatform>(root()), m_dir.path(u"assets"_s),
                                             std::move(options));
        bool done = false;
        // On an empty device the start waits for the first-run pages: the reader picks English.
        QObject::connect(&m_state->packs(), &Packs::firstRunChanged, m_state.get(), [this] {
            // Connected before init because the pages can come up while the start is running. The
            // signal may be raised again after the choice, and the answer check keeps the pages
            // from being answered twice.
            if (m_state->packs().inFirstRun() && !m_state->packs().firstRunModel().answer()) {
                FirstRun& pages = m_state->packs().firstRunModel();
                pages.choose(u"en"_s);
                pages.start();
            }
        });
        // One flag feeds both arguments. True leaves the core database for after the first page
        // and allows the first-run pages; false opens the core during the start and shows no
        // pages, as for a start by link.
        m_state->start().init(coreLater, coreLater, [&done] { done = true; });
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. After
        // five seconds the test is marked failed and goes on.
        EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 5000));
        return *m_state;
    }

    // Declared before the state and so destroyed after it: the folder is still there while the
    // state closes its files.
    test::TempDir m_dir;
    std::unique_ptr<AppState> m_state;
};

TEST_F(AppStateTest, EmptyDataRootStartsReadyInEnglishAndNotesTheOpen)
{
    // The time has milliseconds, so the comparison with last_open below also checks that they are
    // stored.
    const QDateTime now = QDateTime::fromString(u"2026-12-19T03:00:00.250Z"_s, Qt::ISODateWithMs);
    AppState& state = start(true, now);
    EXPECT_TRUE(state.ready());
    EXPECT_FALSE(state.startError());
    EXPECT_EQ(state.primary(), u"en"_s);
    // The reader's pick of English brings no pack here, so the state is ready and in English but
    // without data.
    EXPECT_FALSE(state.databases().hasData());
    EXPECT_TRUE(state.databases().datasetsClosed());
    EXPECT_FALSE(state.returnStart());
    EXPECT_TRUE(state.firstRunPagesAllowed());
    // With no stored place and no pack, reading begins at book 43, chapter 1.
    EXPECT_EQ(state.reading().book(), 43);
    EXPECT_EQ(state.reading().chapter(), 1);
    EXPECT_EQ(state.settings().setting(u"last_open"_s), u"2026-12-19T03:00:00.250Z"_s);
    EXPECT_EQ(state.errorPlace(), u"reader (no datasets)"_s);
    // The error place follows the tab that is showing, and adds that there are no datasets.
    state.view().setTab(Tab::Search);
    EXPECT_EQ(state.errorPlace(), u"search (no datasets)"_s);
}

TEST_F(AppStateTest, ErrorPlaceIsStartBeforeTheStartEnds)
{
    // Built but never started: until the start has ended, the place is "start" whatever the state
    // holds.
    AppState state(std::make_unique<test::FakePlatform>(root()), {});
    EXPECT_EQ(state.errorPlace(), u"start"_s);
    EXPECT_FALSE(state.ready());
}

TEST_F(AppStateTest, ReturnStartsLeaveLastOpenAlone)
{
    const QDateTime now = QDateTime::fromString(u"2026-12-19T12:00:00.000Z"_s, Qt::ISODateWithMs);
    struct Case
    {
        const char* name;
        QList<std::pair<QString, QString>> settings;
        bool returnStart;
    };
    // Measured from noon on 19 December: a sign of life ten minutes ago or an opening 20 hours ago
    // makes this a return, an opening 25 hours ago does not. The first row has no last_open at
    // all, and the start must not add one.
    const Case cases[] = {
        {"alive 10 minutes ago", {{u"last_alive"_s, u"2026-12-19T11:50:00.000Z"_s}}, true},
        {"opened 20 hours ago", {{u"last_open"_s, u"2026-12-18T16:00:00.000Z"_s}}, true},
        {"opened 25 hours ago", {{u"last_open"_s, u"2026-12-18T11:00:00.000Z"_s}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous round stored. This works because that round reset its state at
        // the end.
        QFile::remove(root() + u"/user.sqlite"_s);
        presetSettings(c.settings);
        AppState& state = start(true, now);
        EXPECT_EQ(state.returnStart(), c.returnStart);
        const std::optional<QString> lastOpen = state.settings().setting(u"last_open"_s);
        if (c.returnStart) {
            // A return must leave last_open as it was: the preset value if the row set that key,
            // otherwise nothing. Looking at the first entry is enough, since the rows hold one
            // setting each.
            const std::optional<QString> before =
                c.settings.first().first == u"last_open"_s ? std::optional(c.settings.first().second) : std::nullopt;
            EXPECT_EQ(lastOpen, before);
        } else {
            EXPECT_EQ(lastOpen, u"2026-12-19T12:00:00.000Z"_s);
        }
        m_state.reset();
    }
}

TEST_F(AppStateTest, UnopenableUserDatabaseEndsTheStartWithItsErrorAndLaterDutiesStayHarmless)
{
    QDir().mkpath(root() + u"/user.sqlite"_s); // a folder where the database should be
    AppState& state = start();
    // Ready means that the start has ended, not that it went well; the error is asked for
    // separately.
    EXPECT_TRUE(state.ready());
    ASSERT_TRUE(state.startError());
    EXPECT_FALSE(state.startError()->isEmpty());
    ASSERT_TRUE(state.startFailure());
    EXPECT_EQ(state.startFailure()->kind, StartFailure::Kind::UserStore);
    // There is no user store, yet the language and the place have their defaults, so the reader
    // view still has something to go by.
    EXPECT_EQ(state.user(), nullptr);
    EXPECT_EQ(state.primary(), u"en"_s);
    EXPECT_EQ(state.reading().book(), 43);
    // What the lifecycle does after such a start must not touch the missing stores.
    state.lifecycle().resume();
    state.lifecycle().aliveTick();
    state.lifecycle().away();
    state.lifecycle().saveUserData(true);
    state.lifecycle().recordAlive();
    // Without a store the change is dropped quietly: no exception, and nothing to read back
    // afterwards.
    state.settings().setSetting(u"theme"_s, u"dark"_s);
    EXPECT_FALSE(state.settings().setting(u"theme"_s));
    EXPECT_EQ(state.errorPlace(), u"reader (no datasets)"_s);
}

TEST_F(AppStateTest, AwayBeforeTheStartEndsWritesNoAliveStamp)
{
    presetSettings({{u"data_base"_s, m_dir.path(u"site"_s)}});
    AppState::Options options;
    options.fontRegistrar = [](const QByteArray&) { return true; };
    AppState state(std::make_unique<test::FakePlatform>(root()), m_dir.path(u"assets"_s), std::move(options));
    // Unanswered first-run pages hold the start after the user store opened. The website list is
    // read from a missing folder meanwhile; its end is awaited so no read outlives the state.
    state.start().init(true, true, [] {});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return state.packs().inFirstRun() && state.packs().firstRunModel().listFailed(); }, 5000));
    // These two checks set the scene: the start is still held, but the user store is open. A stamp
    // could therefore be written now, which is what makes its absence below mean something.
    ASSERT_FALSE(state.ready());
    ASSERT_TRUE(state.user());

    // Neither the tick nor leaving the front may write a stamp before the start has ended.
    state.lifecycle().aliveTick();
    state.lifecycle().away();
    EXPECT_FALSE(state.user()->setting(u"last_alive"_s));
}

TEST_F(AppStateTest, AliveTickWritesOnlyWhileInFront)
{
    const QDateTime now = QDateTime::fromString(u"2026-12-19T12:00:00.000Z"_s, Qt::ISODateWithMs);
    AppState& state = start(true, now);
    state.lifecycle().away();
    // Going away writes a stamp of its own. It is cleared so that one found after the tick could
    // only come from the tick.
    state.settings().clearSetting(Setting::LastAlive);
    state.lifecycle().aliveTick();
    EXPECT_FALSE(state.settings().setting(u"last_alive"_s));
    // Back in front, the same tick writes the time of the fixed clock.
    state.lifecycle().resume();
    state.lifecycle().aliveTick();
    EXPECT_EQ(state.settings().setting(u"last_alive"_s), u"2026-12-19T12:00:00.000Z"_s);
}

TEST_F(AppStateTest, LifecycleStatesMoveTheStateInAndOutOfFront)
{
    const QDateTime now = QDateTime::fromString(u"2026-12-19T12:00:00.000Z"_s, Qt::ISODateWithMs);
    AppState& state = start(true, now);
    state.lifecycle().onApplicationState(Qt::ApplicationActive);
    EXPECT_TRUE(state.lifecycle().inFront());
    for (Qt::ApplicationState away : {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationSuspended}) {
        // Cleared in each round, so the stamp found below was written by this change of state and
        // not by the one before.
        state.settings().clearSetting(Setting::LastAlive);
        state.lifecycle().onApplicationState(away);
        EXPECT_FALSE(state.lifecycle().inFront());
        EXPECT_EQ(state.settings().setting(u"last_alive"_s), u"2026-12-19T12:00:00.000Z"_s) << away;
        // Back to the front, so that the next state in the list is again a real departure.
        state.lifecycle().onApplicationState(Qt::ApplicationActive);
    }
    // Being shown without focus is not yet being in front: the tick writes nothing.
    state.lifecycle().away();
    // The call to away() has just written a stamp, which would hide one written by the tick.
    state.settings().clearSetting(Setting::LastAlive);
    state.lifecycle().shown();
    state.lifecycle().aliveTick();
    EXPECT_FALSE(state.settings().setting(u"last_alive"_s));
}

TEST_F(AppStateTest, StartMirrorKeepsTheFourteenKeysInOrderAndFollowsChanges)
{
    // Stored in another order than the mirror lists them, to show that its order is its own and
    // not that of the store.
    presetSettings({{u"char_forms"_s, u"trad"_s},
                    {u"theme"_s, u"dark"_s},
                    {u"last_loc"_s, u"19.23"_s},
                    {u"offline_mode"_s, u"on"_s}});
    AppState& state = start();
    ASSERT_TRUE(state.settings().mirrorText());
    // The language appears although no primary was preset, and offline_mode is left out because it
    // is not among the mirrored keys.
    EXPECT_EQ(*state.settings().mirrorText(),
              uR"({"v":1,"s":{"primary":"en","last_loc":"19.23","theme":"dark","char_forms":"trad"}})"_s);
    state.settings().setSetting(u"theme"_s, u"light"_s);
    EXPECT_EQ(*state.settings().mirrorText(),
              uR"({"v":1,"s":{"primary":"en","last_loc":"19.23","theme":"light","char_forms":"trad"}})"_s);
    // No German pack is installed; setSetting stores the text as given, and the mirror follows it.
    state.settings().setSetting(u"primary"_s, u"de"_s);
    const QString withPrimary = *state.settings().mirrorText();
    EXPECT_TRUE(withPrimary.contains(uR"("primary":"de")"_s));
    // Clearing the primary leaves the mirror as it is, still with "de" in it.
    state.settings().clearSetting(Setting::Primary);
    EXPECT_EQ(*state.settings().mirrorText(), withPrimary);
    // This key is not mirrored, so storing it must not change the text.
    state.settings().setSetting(u"history_on"_s, u"off"_s);
    EXPECT_EQ(*state.settings().mirrorText(), withPrimary);
}

TEST_F(AppStateTest, ReadsTheSettingsIntoTheMirrorFields)
{
    // Most of these values are not accepted, and each of those must give the default and not the
    // nearest guess. "no" does not turn tag marks off and "yes" does not turn paragraph mode on,
    // since the switches are written "on" and "off". 14 is not an offered number of days, so 7 is
    // used.
    presetSettings({{u"problem_keep_days"_s, u"14"_s},
                    {u"check_on_start"_s, u"maybe"_s},
                    {u"text_scale"_s, u"big"_s},
                    {u"tag_marks"_s, u"no"_s},
                    {u"paragraph_mode"_s, u"yes"_s},
                    {u"char_forms"_s, u"other"_s},
                    {u"offline_mode"_s, u"on"_s},
                    {u"theme"_s, u"dark"_s}});
    AppState& state = start();
    EXPECT_EQ(state.problemKeepDays(), 7);
    EXPECT_TRUE(state.checkOnStart());
    EXPECT_EQ(state.textScale(), 1.0);
    EXPECT_TRUE(state.tagMarks());
    EXPECT_FALSE(state.prose());
    EXPECT_EQ(state.charForms(), CharForms::Print);
    // The accepted values in the same store still count: one bad setting does not spoil the
    // others.
    EXPECT_TRUE(state.offline());
    EXPECT_TRUE(NetGate::instance().offline());
    EXPECT_EQ(state.themeMode(), AppState::Theme::Dark);
    EXPECT_TRUE(state.problemRecordOn());
    // The preset turned the shared gate offline; it is put back for whatever runs next.
    NetGate::instance().resetForTests();
}

TEST_F(AppStateTest, LastPlaceIsReadFromItsParts)
{
    struct Case
    {
        const char* stored;
        int book;
        int chapter;
        std::optional<int> verse;
    };
    // A place is book, chapter and an optional verse, parted by dots. A book without a chapter is
    // no place, so "19" gives the default 43, 1. An unreadable book is replaced by itself: "x.5"
    // becomes book 43 and keeps chapter 5. No pack is installed, so 19.23 is taken without being
    // fitted to an edition.
    const Case cases[] = {
        {"19.23", 19, 23, std::nullopt},
        {"19.23.4", 19, 23, 4},
        {"19", 43, 1, std::nullopt},
        {"x.5", 43, 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Starts each row from a store that holds only its own place; the state of the previous
        // row is already gone.
        QFile::remove(root() + u"/user.sqlite"_s);
        presetSettings({{u"last_loc"_s, QString::fromLatin1(c.stored)}});
        AppState& state = start();
        EXPECT_EQ(state.reading().book(), c.book);
        EXPECT_EQ(state.reading().chapter(), c.chapter);
        EXPECT_EQ(state.reading().verse(), c.verse);
        m_state.reset();
    }
}

TEST_F(AppStateTest, OpensThePrimaryAtStartAndPutsTheCoreBehindTheFirstPage)
{
    installEnglish();
    installSwedish();
    installCore();
    AppState& state = start(true);
    EXPECT_TRUE(state.databases().hasData());
    // The start opened the primary language only: the core waits for the first page, and Swedish
    // stays closed.
    EXPECT_TRUE(state.databases().coreDeferred());
    EXPECT_EQ(state.databases().openLangs(), QStringList{u"en"_s});
    EXPECT_EQ(state.databases().closedLangs(), QStringList{u"sv"_s});
    EXPECT_EQ(state.errorPlace(), u"reader en 43 3"_s); // no slugs before the core opens; John 1 is not in the pack
    // Set up before the next step, so that signals raised inside it are counted too.
    QSignalSpy spy(&state.packs(), &Packs::packsChanged);
    // Stands for the moment the first page is on screen. The core is open when the call returns,
    // and the book now has its short name.
    state.start().afterFirstPage();
    EXPECT_FALSE(state.databases().coreDeferred());
    ASSERT_NE(state.databases().core(), nullptr);
    EXPECT_EQ(state.errorPlace(), u"reader en john 3"_s);
    // A short summary of the core is stored, which lets a later start name the books before the
    // core is open.
    EXPECT_TRUE(
        state.settings().setting(u"core_small"_s)->startsWith(uR"({"built_at":"2026-11-01T10:00:00Z","books":[[1,)"_s));
    // A second later, the remaining language opens at a quiet moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() >= 2; }, 5000));
    EXPECT_TRUE(state.databases().closedLangs().isEmpty());
    EXPECT_EQ(state.databases().openLangs(), (QStringList{u"en"_s, u"sv"_s}));
    // The names read from the newly opened pack are stored as well.
    EXPECT_TRUE(state.settings().setting(u"lang_names"_s)->contains(uR"("sv":[)"_s));
}

TEST_F(AppStateTest, LinkStartShowsNoFirstRunPagesAndOpensTheCoreDuringInit)
{
    installEnglish();
    installCore();
    // Passing false also rules out the first-run pages, so an arriving link is not held up by
    // them.
    AppState& state = start(false);
    EXPECT_FALSE(state.firstRunPagesAllowed());
    EXPECT_FALSE(state.databases().coreDeferred());
    EXPECT_NE(state.databases().core(), nullptr);
}

TEST_F(AppStateTest, CachedCoreSummaryGivesSlugsWhileTheCoreWaits)
{
    installEnglish();
    installCore();
    // This run opens the core during its start and leaves the summary in the user database. The
    // state is then dropped, so the second run can only know the book names from there.
    start(false);
    m_state.reset();
    AppState& state = start(true);
    EXPECT_TRUE(state.databases().coreDeferred());
    // "john" and not 43, although the core is still waiting.
    EXPECT_EQ(state.errorPlace(), u"reader en john 3"_s);
}

TEST_F(AppStateTest, PrimaryFallsBackToAnOpenEditionAndParallelKeepsOpenOnes)
{
    installEnglish();
    installSwedish();
    installCore();
    // French is not installed. Of the parallel list only "sv" can remain: the empty entry means
    // nothing, "en" has become the primary, and "fr" cannot be opened.
    presetSettings({{u"primary"_s, u"fr"_s}, {u"parallel"_s, u"sv,,en,fr"_s}});
    AppState& state = start(true);
    EXPECT_EQ(state.primary(), u"en"_s);
    EXPECT_EQ(state.parallel(), QStringList{u"sv"_s});
    // The fallback is for this run only. The stored choice stays, so French comes back once its
    // pack does; taking in an import, by contrast, writes the replacement to the store.
    EXPECT_EQ(state.settings().setting(u"primary"_s), u"fr"_s);
}

TEST_F(AppStateTest, EnsureOpenOpensOnlyInstalledLanguages)
{
    installEnglish();
    installSwedish();
    installCore();
    AppState& state = start(true);
    EXPECT_FALSE(state.packs().ensureOpen(u"xx"_s));
    EXPECT_TRUE(state.packs().ensureOpen(u"sv"_s));
    // Asking for a language that is already open is no failure and answers true again.
    EXPECT_TRUE(state.packs().ensureOpen(u"sv"_s));
    EXPECT_TRUE(state.databases().closedLangs().isEmpty());
}

TEST_F(AppStateTest, BrokenLanguagePackIsDroppedAndTheOthersOpen)
{
    installEnglish();
    installCore();
    QFile broken(datasets() + u"/lang_de.sqlite"_s);
    // The name makes this file count as a German pack, but its text is no database, so the pack is
    // found and then fails to open.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a database");
    broken.close();
    presetSettings({{u"primary"_s, u"de"_s}});
    AppState& state = start(true);
    EXPECT_FALSE(state.startError());
    EXPECT_EQ(state.databases().openLangs(), QStringList{u"en"_s});
    EXPECT_EQ(state.primary(), u"en"_s);
    // The file is still named like an installed pack, yet the language must not be offered as one
    // that can be opened.
    EXPECT_FALSE(state.packs().ensureOpen(u"de"_s));
}

TEST_F(AppStateTest, TextsComeFromTheTablesWithPlaceholdersFilled)
{
    AppState& state = start();
    struct Case
    {
        const char* name;
        QString key;
        TextParams params;
        QString expected;
    };
    // Where something is missing, the text stays visible: an unknown key comes back as itself, and
    // a placeholder without a value is left standing. The last row gives a value that looks like
    // the placeholder; it is put in once and not filled again.
    const Case cases[] = {
        {"result count", u"app.results_n"_s, {{u"n"_s, 5}}, u"Results: 5"_s},
        {"named value", u"app.opening_lang"_s, {{u"name"_s, u"Deutsch"_s}}, u"Opening Deutsch\u2026"_s},
        {"no values", u"app.opening_lang"_s, {}, u"Opening {name}\u2026"_s},
        {"unknown key", u"app.no.such.key"_s, {}, u"app.no.such.key"_s},
        {"own placeholder in a value", u"app.opening_lang"_s, {{u"name"_s, u"{name}"_s}}, u"Opening {name}\u2026"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(state.t(c.key, c.params), c.expected);
    }
    EXPECT_EQ(state.t(u"app.name"_s), u"Quillfold"_s);
}

TEST_F(AppStateTest, OpenClampsThePlaceAndStoresItAsLastLoc)
{
    installEnglish();
    installCore();
    AppState& state = start(false);

    state.reading().open(43, 3, 16);
    // Stored as book, chapter and verse with dots, the same form the start reads back.
    EXPECT_EQ(state.settings().setting(u"last_loc"_s), u"43.3.16"_s);
    EXPECT_EQ(state.reading().verse(), 16);

    // John has chapters 3 and 4 here: a missing chapter lands on the first, dropping the verse.
    state.reading().open(43, 30, 2);
    EXPECT_EQ(std::pair(state.reading().book(), state.reading().chapter()), std::pair(43, 3));
    EXPECT_EQ(state.reading().verse(), std::nullopt);
    EXPECT_EQ(state.settings().setting(u"last_loc"_s), u"43.3"_s);
}

TEST_F(AppStateTest, SteppingCrossesBookEndsAndStopsAtTheEdges)
{
    installEnglish();
    installSwedish();
    installCore();
    AppState& state = start(false);
    ASSERT_TRUE(state.reading().setPrimary(u"sv"_s, false));

    // In this edition book 19 ends with chapter 4 and the next book it has is 43, so one step
    // forward skips the numbers between. The step back lands on the last chapter of the earlier
    // book, not on its first.
    state.reading().open(19, 4);
    EXPECT_TRUE(state.reading().canStep(1));
    state.reading().stepChapter(1);
    EXPECT_EQ(std::pair(state.reading().book(), state.reading().chapter()), std::pair(43, 1));
    EXPECT_EQ(state.settings().setting(u"last_loc"_s), u"43.1"_s);
    state.reading().stepChapter(-1);
    EXPECT_EQ(std::pair(state.reading().book(), state.reading().chapter()), std::pair(19, 4));

    state.reading().open(43, 5);
    // Chapter 5 is the last of the last book: canStep says so, and a step taken anyway changes
    // nothing.
    EXPECT_FALSE(state.reading().canStep(1));
    state.reading().stepChapter(1);
    EXPECT_EQ(std::pair(state.reading().book(), state.reading().chapter()), std::pair(43, 5));
}

TEST_F(AppStateTest, PrimarySwitchOffersTheFormerLanguageForThirtySeconds)
{
    installEnglish();
    installSwedish();
    installCore();
    // The undo has a clock of its own, in milliseconds. It is captured by reference below, so
    // adding to this variable lets time pass without waiting.
    qint64 clock = 1000;
    AppState::Options options;
    options.clock = [] { return QDateTime::currentDateTimeUtc(); };
    options.undoClock = [&clock] { return clock; };
    options.fontRegistrar = [](const QByteArray&) { return true; };
    options.lull = [](QObject* context, std::function<void()> then) {
        QTimer::singleShot(0, context, std::move(then));
    };
    // Built here and not through start(), which has no way to pass the undo clock.
    m_state = std::make_unique<AppState>(std::make_unique<test::FakePlatform>(root()), m_dir.path(u"assets"_s),
                                         std::move(options));
    bool done = false;
    m_state->start().init(false, false, [&done] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 5000));
    AppState& state = *m_state;
    state.reading().toggleParallel(u"sv"_s);
    ASSERT_EQ(state.parallel(), QStringList{u"sv"_s});

    // Swedish is open as a parallel and becomes the primary. It leaves the parallel list and
    // English takes its place, so no language shows twice. Passing true asks for the offer to go
    // back.
    ASSERT_TRUE(state.reading().setPrimary(u"sv"_s, true));
    EXPECT_EQ(state.primary(), u"sv"_s);
    EXPECT_EQ(state.parallel(), QStringList{u"en"_s});
    EXPECT_EQ(state.settings().setting(u"primary"_s), u"sv"_s);
    EXPECT_EQ(state.settings().setting(u"parallel"_s), u"en"_s);
    EXPECT_EQ(state.reading().offeredLanguage(), u"en"_s);

    // 29 seconds after the switch the offer still stands, and taking it up restores the parallel
    // list along with the primary.
    clock += 29000;
    EXPECT_FALSE(state.reading().endLangUndoIfDue());
    ASSERT_TRUE(state.reading().undoPrimary());
    EXPECT_EQ(state.primary(), u"en"_s);
    EXPECT_EQ(state.parallel(), QStringList{u"sv"_s});
    EXPECT_EQ(state.reading().offeredLanguage(), std::nullopt);

    ASSERT_TRUE(state.reading().setPrimary(u"sv"_s, true));
    // The time counts from the latest switch: 30,001 milliseconds after it the offer has run out.
    // Ending it answers true, and an undo after that does nothing.
    clock += 30001;
    EXPECT_TRUE(state.reading().endLangUndoIfDue());
    EXPECT_FALSE(state.reading().undoPrimary());
    EXPECT_EQ(state.primary(), u"sv"_s);
}

TEST_F(AppStateTest, LocationCodesApplyAndARefusedOneChangesNothing)
{
    installEnglish();
    installSwedish();
    installCore();
    AppState& state = start(false);

    // Holds every part at once: primary, book, chapter, verse, parallel language and layout. The
    // code built from the resulting state must be the same text again.
    const QString code = u"qf:sv/john/3/16?with=en&layout=columns"_s;
    ASSERT_TRUE(state.reading().applyLocationCode(code).isOk());
    EXPECT_EQ(state.primary(), u"sv"_s);
    EXPECT_EQ(state.parallel(), QStringList{u"en"_s});
    EXPECT_EQ(state.layout(), ParallelLayout::Columns);
    EXPECT_EQ(state.reading().verse(), 16);
    EXPECT_EQ(state.view().tab(), Tab::Reader);
    EXPECT_EQ(state.reading().locationCode(), code);
    EXPECT_TRUE(state.reading().locationLink().endsWith(code));

    // An unknown book, a chapter that is no number, and text that is no code. The first two name
    // English while Swedish is the primary, so a code applied halfway before being refused would
    // show in the checks.
    for (const QString& refused : {u"qf:en/nosuchbook/3"_s, u"qf:en/john/x"_s, u"hello"_s}) {
        EXPECT_FALSE(state.reading().applyLocationCode(refused).isOk()) << refused.toStdString();
        EXPECT_EQ(state.primary(), u"sv"_s);
        EXPECT_EQ(state.parallel(), QStringList{u"en"_s});
        EXPECT_EQ(state.layout(), ParallelLayout::Columns);
        EXPECT_EQ(state.settings().setting(u"primary"_s), u"sv"_s);
    }

    // The search text is percent-encoded UTF-8: %25 stands for the percent sign itself and the
    // last six bytes for three Cyrillic letters. Decoding twice, or byte by byte, would give
    // another text.
    ASSERT_TRUE(state.reading().applyLocationCode(u"qf:q/en/love%20%25%20%D0%BB%D1%8E%D0%B1?mode=phrase"_s).isOk());
    EXPECT_EQ(state.view().tab(), Tab::Search);
    EXPECT_EQ(state.search().searchQuery, u"love % люб"_s);
    EXPECT_EQ(state.search().searchMode, MatchMode::Phrase);
}

TEST_F(AppStateTest, LinksArrivingLaterWaitForTheStartAndTheLastOneOpens)
{
    installEnglish();
    installCore();
    AppState& state = start(true);
    // The state has ended its start already; for the arrivals, the start goes on until startEnded
    // is called. The last argument tells them whether the start failed.
    LinkArrivals arrivals(state.packs(), state.reading(), [&state] { return state.startError().has_value(); });
    QSignalSpy applied(&arrivals, &LinkArrivals::applied);
    // During the start: held, and a later link replaces the one held.
    arrivals.arrive({u"quillfold"_s, u"qf:en/john/3/16"_s});
    arrivals.arrive({u"quillfold"_s, u"qf:en/genesis/1/2"_s});
    arrivals.arrive({u"quillfold"_s}); // a plain second start: nothing to open
    EXPECT_EQ(applied.count(), 0);
    EXPECT_EQ(state.reading().book(), 43);
    arrivals.startEnded();
    // Three arrivals give one signal, because only the last link held is applied. It comes through
    // the event loop, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.count() == 1; }, 2000));
    // The signal carries whether the link could be opened.
    EXPECT_TRUE(applied.at(0).at(0).toBool());
    EXPECT_EQ(state.reading().book(), 1);
    EXPECT_EQ(state.reading().verse(), 2);

    // After the start: at once; a web link of a site, or a search, as a start link would.
    arrivals.arrive({u"quillfold"_s, u"https://example.org/app/#qf:en/john/3/16"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.count() == 2; }, 2000));
    EXPECT_EQ(state.reading().book(), 43);
    EXPECT_EQ(state.reading().chapter(), 3);
    arrivals.arrive({u"quillfold"_s, u"qf:q/en/love"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.count() == 3; }, 2000));
    EXPECT_EQ(state.view().tab(), Tab::Search);
    EXPECT_EQ(state.search().searchQuery, u"love"_s);

    // A code for no book, or no code at all: nothing changes and nothing false is said.
    arrivals.arrive({u"quillfold"_s, u"qf:en/nosuchbook/3"_s});
    // A well-formed code for an unknown book still raises the signal, with false in it; plain text
    // below raises none, so the count stays at four.
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.count() == 4; }, 2000));
    EXPECT_FALSE(applied.at(3).at(0).toBool());
    arrivals.arrive({u"quillfold"_s, u"hello"_s});
    EXPECT_EQ(applied.count(), 4);
    EXPECT_EQ(state.reading().book(), 43);
    EXPECT_EQ(state.reading().chapter(), 3);
}

TEST_F(AppStateTest, RowsForLinesUpTheOpenParallels)
{
    installEnglish();
    installSwedish();
    installCore();
    AppState& state = start(false);
    // Rows exist without a parallel too; the check below is about what the parallel adds to them.
    EXPECT_TRUE(state.reading().rowsFor(43, 3).size() > 0);
    state.reading().toggleParallel(u"sv"_s);
    const QList<AlignedRow> rows = state.reading().rowsFor(43, 3);
    ASSERT_FALSE(rows.isEmpty());
    // The editions number their verses differently, but every row must have an entry for the open
    // parallel.
    for (const AlignedRow& row : rows)
        EXPECT_TRUE(row.parallels.contains(u"sv"_s));
}

TEST_F(AppStateTest, SettersStoreTheirFormatsAndThenTheField)
{
    installEnglish();
    AppState& state = start(false);

    state.settings().setTextScale(1.5);
    // 14 is not among the offered numbers of days: the setter stores 7, and the field shows the
    // same 7 and not the number passed in.
    state.settings().setProblemKeepDays(14);
    state.settings().setTheme(AppState::Theme::Dark);
    state.settings().setSwitch(Setting::TagMarks, false);
    state.settings().setLayout(ParallelLayout::Stacked);
    // The scale is stored with two decimals, so 1.5 becomes "1.50".
    EXPECT_EQ(state.settings().setting(u"text_scale"_s), u"1.50"_s);
    EXPECT_EQ(state.textScale(), 1.5);
    EXPECT_EQ(state.settings().setting(u"problem_keep_days"_s), u"7"_s);
    EXPECT_EQ(state.problemKeepDays(), 7);
    EXPECT_EQ(state.settings().setting(u"theme"_s), u"dark"_s);
    EXPECT_EQ(state.settings().setting(u"tag_marks"_s), u"off"_s);
    EXPECT_FALSE(state.tagMarks());
    EXPECT_EQ(state.settings().setting(u"layout"_s), u"stacked"_s);

    // Zero is no usable scale and is turned into 1 before it is stored.
    state.settings().setTextScale(0.0);
    EXPECT_EQ(state.settings().setting(u"text_scale"_s), u"1.00"_s);
}

// A store the database refuses throws out of the setter and leaves the field, the stored setting
// and the start mirror as they were; once the store works again the same change goes through.
TEST_F(AppStateTest, RefusedStoreLeavesTheSettingAndItsFieldAsTheyWere)
{
    installEnglish();
    AppState& state = start(false);
    // Gives three settings a stored value other than the default, so that falling back to the
    // default after a refusal would be noticed.
    state.settings().setLayout(ParallelLayout::Stacked);
    state.settings().setTextScale(1.25);
    state.settings().setCharForms(CharForms::Trad);

    SqlDatabase side = SqlDatabase::openReadWrite(root() + u"/user.sqlite"_s);
    // The trigger asks a table which keys to refuse, so the loop can move from one setting to the
    // next by changing rows. It sits in the database and so also meets writes from the state's
    // connection.
    side.exec(uR"sql(
        CREATE TABLE refused(key TEXT PRIMARY KEY);
        CREATE TRIGGER refuse_setting BEFORE INSERT ON setting WHEN NEW.key IN (SELECT key FROM refused)
        BEGIN SELECT RAISE(ABORT, 'refused for the test'); END;
    )sql"_s);

    struct Case
    {
        // The change must lead to another value whenever it is called, since the loop calls it
        // once refused and once accepted. The field is given as text, so that one comparison
        // serves every type.
        QString key;
        std::function<void(AppState&)> change;
        std::function<QString(const AppState&)> field;
    };
    const auto onOff = [](const char* key, Setting set, bool (AppState::*get)() const) {
        // Flips whatever the getter reports now, so the row works for switches that start on as
        // well as for those that start off.
        return Case{QString::fromLatin1(key), [set, get](AppState& s) { s.settings().setSwitch(set, !(s.*get)()); },
                    [get](const AppState& s) { return QString::number((s.*get)()); }};
    };
    const Case cases[] = {
        {u"layout"_s,
         [](AppState& s) {
             s.settings().setLayout(s.layout() == ParallelLayout::Stacked ? ParallelLayout::Columns
                                                                          : ParallelLayout::Stacked);
         },
         [](const AppState& s) { return layoutText(s.layout()); }},
        {u"text_scale"_s, [](AppState& s) { s.settings().setTextScale(s.textScale() + 0.5); },
         [](const AppState& s) { return QString::number(s.textScale()); }},
        {u"theme"_s,
         [](AppState& s) {
             s.settings().setTheme(s.themeMode() == AppState::Theme::Dark ? AppState::Theme::Light
                                                                          : AppState::Theme::Dark);
         },
         [](const AppState& s) { return QString::number(int(s.themeMode())); }},
        {u"problem_keep_days"_s,
         [](AppState& s) { s.settings().setProblemKeepDays(s.problemKeepDays() == 30 ? 1 : 30); },
         [](const AppState& s) { return QString::number(s.problemKeepDays()); }},
        {u"char_forms"_s,
         [](AppState& s) {
             s.settings().setCharForms(s.charForms() == CharForms::Trad ? CharForms::Simp : CharForms::Trad);
         },
         [](const AppState& s) { return charFormsText(s.charForms()); }},
        onOff("offline_mode", Setting::OfflineMode, &AppState::offline),
        onOff("keep_langs_open", Setting::KeepLangsOpen, &AppState::keepLangsOpen),
        onOff("tag_marks", Setting::TagMarks, &AppState::tagMarks),
        onOff("heat_map", Setting::HeatMap, &AppState::heatMap),
        onOff("help_icons", Setting::HelpIcons, &AppState::helpIcons),
        onOff("paragraph_mode", Setting::ParagraphMode, &AppState::prose),
        onOff("bar_autohide", Setting::BarAutohide, &AppState::barAutoHide),
        onOff("time_utc", Setting::TimeUtc, &AppState::timesInUtc),
        onOff("feedback_mode", Setting::FeedbackMode, &AppState::feedbackMode),
        onOff("check_on_start", Setting::CheckOnStart, &AppState::checkOnStart),
        onOff("red_letters", Setting::RedLetters, &AppState::redLetters),
        onOff("problem_record_on", Setting::ProblemRecordOn, &AppState::problemRecordOn),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // Emptied first, so that the setting under test is the only one refused.
        side.run(u"DELETE FROM refused"_s);
        side.run(u"INSERT INTO refused(key) VALUES (?)"_s, c.key);
        // The three places a setting lives in: the field, the user database and the start mirror.
        // They are noted just before the refused change; the stored value may well be missing, and
        // must then stay missing.
        const QString field = c.field(state);
        const std::optional<QString> stored = state.settings().setting(c.key);
        const std::optional<QString> mirror = state.settings().mirrorText();

        // The exception has to reach the caller, which is how the interface learns that nothing
        // was stored.
        EXPECT_THROW(c.change(state), QfError);
        EXPECT_EQ(c.field(state), field);
        EXPECT_EQ(state.settings().setting(c.key), stored);
        EXPECT_EQ(state.settings().mirrorText(), mirror);

        side.run(u"DELETE FROM refused"_s);
        // The same change again, now allowed. It must go through, which shows that the refusal
        // left nothing behind to block it.
        EXPECT_NO_THROW(c.change(state));
        EXPECT_NE(c.field(state), field);
        EXPECT_NE(state.settings().setting(c.key), stored);
    }
    // The accepted round for offline_mode left the shared gate closed to the network.
    NetGate::instance().resetForTests();
}

} // namespace
} // namespace qf
