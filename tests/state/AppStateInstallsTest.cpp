// Carried packs, website installs, removals and the first run as AppState runs them.
#include <QFile>
#include <QRegularExpression>

#include "AppStateFixture.h"
#include "state/packs/FirstRun.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using test::AppStateWiring;

// Adds to the fixture what the first-run pages need: a start that is answered while it is still
// running.
class AppStateInstallsTest : public AppStateWiring
{
protected:
    // Packs are downloaded under their name with .gz and stored in the datasets folder without it.
    QString gzPath(const QString& name) const { return u"/appdata/v1/"_s + name + u".gz"_s; }
    bool installed(const QString& name) const { return QFileInfo::exists(datasets() + u'/' + name); }

    // Waits for the first-run pages and the website list, then answers with `chosen`.
    void answerPages(AppState& state, const QString& chosen)
    {
        // Either outcome of the website list will do, arrived or failed. Before that the pages do
        // not know yet what the website offers.
        ASSERT_TRUE(waitFor([&] {
            return state.packs().inFirstRun() &&
                   (state.packs().firstRunModel().websiteList() || state.packs().firstRunModel().listFailed());
        }));
        FirstRun& pages = state.packs().firstRunModel();
        pages.choose(chosen);
        ASSERT_EQ(pages.chosen(), chosen);
        pages.start();
    }

    // Starts with the first-run pages allowed and answers them.
    AppState& startWithPages(const QString& chosen)
    {
        // The fixture's start() cannot be used here: it waits for the end of init(), which does
        // not come until the pages are answered.
        AppState& state = make();
        bool done = false;
        state.start().init(true, true, [&done] { done = true; });
        answerPages(state, chosen);
        EXPECT_TRUE(waitFor([&done] { return done; }));
        EXPECT_FALSE(state.startError());
        return state;
    }
};

TEST_F(AppStateInstallsTest, CarriedPacksInstallAtStartAndTheCoreGoesBehindOnlyWhenAllowed)
{
    struct Case
    {
        const char* name;
        bool coreLater;
    };
    for (const Case& c : {Case{"an ordinary start", true}, Case{"a link start", false}}) {
        SCOPED_TRACE(c.name);
        // restart() keeps the packs, so the folder is emptied by hand. Otherwise the second case
        // would find the first one's packs and have nothing to install. The session log is reset
        // for the same reason, as its notes are counted below.
        QDir(datasets()).removeRecursively();
        QDir().mkpath(datasets());
        restart();
        resetSessionLog();
        carry({{u"core.sqlite"_s, core()}, {u"lang_en.sqlite"_s, english()}});
        AppState& state = start(c.coreLater);
        EXPECT_TRUE(installed(u"lang_en.sqlite"_s));
        EXPECT_TRUE(state.databases().hasData());
        EXPECT_EQ(state.databases().openLangs(), QStringList{u"en"_s});
        EXPECT_FALSE(state.packs().carriedInstall().installing);
        EXPECT_FALSE(state.packs().carriedInstall().failure);
        const QStringList front = notes(u"base data: installed"_s);
        ASSERT_FALSE(front.isEmpty());
        // With the core put off, the note in front names the language alone. Otherwise it names
        // both, the language first, although carry() was given the core first.
        const QString carried = c.coreLater ? u"lang_en.sqlite"_s : u"lang_en.sqlite core.sqlite"_s;
        EXPECT_TRUE(QRegularExpression(u"^base data: installed "_s + carried + u" of set-1 in \\d+ ms$"_s)
                        .match(front.first())
                        .hasMatch())
            << front.first().toStdString();
        EXPECT_EQ(state.databases().coreDeferred(), c.coreLater);
        // Called in both cases. In the second the core is already open, so the wait ends at once
        // and no note of an install behind the first page is written.
        state.start().afterFirstPage();
        ASSERT_TRUE(waitFor([&] { return state.databases().core() != nullptr; }));
        EXPECT_EQ(state.databases().core()->builtAt(), QString::fromLatin1(kSiteBuild));
        EXPECT_EQ(notes(u"base data: installed core.sqlite behind the first page"_s).size(), c.coreLater ? 1 : 0);
        EXPECT_EQ(state.user()->installedBuilds().value(u"core.sqlite"_s), QString::fromLatin1(kSiteBuild));
    }
}

TEST_F(AppStateInstallsTest, AStartRemovesWhatCutOffInstallsLeftAndKeepsThePacks)
{
    install(u"lang_en.sqlite"_s, english());
    install(u"core.sqlite"_s, core());
    // The sizes add up to 1000 + 24 = 1024, the number the note must give. lang_de has no
    // installed pack beside it, so its leftover must go on its own account.
    for (const auto& [name, size] :
         {std::pair{u"lang_en.sqlite.part"_s, 1000}, std::pair{u"lang_de.sqlite.part"_s, 24}}) {
        QFile part(datasets() + u'/' + name);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(QByteArray(size, 'x'));
    }
    resetSessionLog();
    AppState& state = start(true);
    EXPECT_FALSE(installed(u"lang_en.sqlite.part"_s));
    EXPECT_FALSE(installed(u"lang_de.sqlite.part"_s));
    EXPECT_TRUE(installed(u"lang_en.sqlite"_s));
    EXPECT_EQ(state.databases().openLangs(), QStringList{u"en"_s});
    EXPECT_EQ(notes(u"stale part files"_s), QStringList{u"stale part files removed: 2, 1024 bytes freed"_s});
}

TEST_F(AppStateInstallsTest, ABatchWithAnOutdatedCoreFetchesTheCoreOnceAndReopensEverything)
{
    install(u"lang_en.sqlite"_s, english());
    // Built on 1 January, while the site has the core of 1 February. The batch below names only
    // the two languages, yet the newer core must come with them.
    install(u"core.sqlite"_s, core(QString::fromLatin1(kOldCore)));
    const DatasetInfo siteCore = site.add(u"core.sqlite"_s, core());
    const DatasetInfo sv = site.add(u"lang_sv.sqlite"_s, swedish());
    const DatasetInfo he = site.add(u"lang_he.sqlite"_s, hebrew());
    site.publish();
    AppState& state = start(false);

    QList<double> overall;
    QObject::connect(&state.datasetDownloads(), &DatasetDownloads::changed, &state,
                     [&] { overall << state.datasetDownloads().overall(); });
    QStringList done;
    QStringList queuedAfterFirst;
    bool finished = false;
    // The first list is what to install, the second is what the site offers, where the outdated
    // core finds its replacement. Then come the callbacks for a finished pack, a failed pack and
    // the end of the batch.
    ASSERT_TRUE(state.packs().installDatasets(
        {sv, he}, {siteCore, sv, he},
        [&](const DatasetInfo& entry) {
            // Taken before the first name is added to done, so it happens once: lang_sv has just
            // finished and lang_he is what remains.
            if (done.isEmpty())
                queuedAfterFirst = state.packs().unfinishedDownloads();
            done << entry.name;
        },
        [&](const DatasetInfo& entry, const Error& error) {
            ADD_FAILURE() << entry.name.toStdString() << ": " << error.toString().toStdString();
        },
        [&] { finished = true; }));
    // The progress comes while the event loop turns, before the batch has ended.
    EXPECT_FALSE(finished);
    ASSERT_TRUE(waitFor([&] { return finished; }));

    // The core is fetched without being reported as finished, since it was not among the packs
    // asked for.
    EXPECT_EQ(done, (QStringList{u"lang_sv.sqlite"_s, u"lang_he.sqlite"_s}));
    EXPECT_EQ(server.requestCount(gzPath(u"core.sqlite"_s)), 1);
    EXPECT_EQ(server.requestCount(gzPath(u"lang_sv.sqlite"_s)), 1);
    EXPECT_EQ(server.requestCount(gzPath(u"lang_he.sqlite"_s)), 1);
    // At least one step must lie strictly between 0 and 1; a jump straight from nothing to
    // finished would not do.
    EXPECT_TRUE(std::any_of(overall.begin(), overall.end(), [](double f) { return f > 0 && f < 1; }));
    EXPECT_FALSE(state.datasetDownloads().busy());
    EXPECT_EQ(queuedAfterFirst, QStringList{u"lang_he.sqlite"_s});
    EXPECT_TRUE(state.packs().unfinishedDownloads().isEmpty());
    ASSERT_NE(state.databases().core(), nullptr);
    EXPECT_EQ(state.databases().core()->builtAt(), QString::fromLatin1(kSiteBuild));
    EXPECT_EQ(state.databases().readableLangs(), (QStringList{u"en"_s, u"he"_s, u"sv"_s}));
    // English was open when the core was replaced. An empty list here shows that no language was
    // left closed afterwards.
    EXPECT_TRUE(state.databases().closedLangs().isEmpty());
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u", "_s).toStdString();
}

TEST_F(AppStateInstallsTest, RemovingKeepsTheLastLanguageAndTheCoreAndRecordsWhatWasRemoved)
{
    install(u"lang_en.sqlite"_s, english());
    install(u"core.sqlite"_s, core());
    AppState& state = start(false);
    // Waits for the answer and returns it. A missing answer fails the test through the EXPECT and
    // is then treated as a refusal.
    auto remove = [&](const QString& name) {
        std::optional<bool> answer;
        state.packs().removeDataset(name, [&](bool ok) { answer = ok; });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
        return answer.value_or(false);
    };
    // Refused for different reasons: the only language on the device, the core, and a name that is
    // not a pack.
    for (const char* name : {"lang_en.sqlite", "core.sqlite", "notes.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(remove(QString::fromLatin1(name)));
    }
    EXPECT_TRUE(installed(u"lang_en.sqlite"_s));
    EXPECT_TRUE(installed(u"core.sqlite"_s));
    EXPECT_TRUE(state.packs().removedOnPurpose().isEmpty());
    EXPECT_EQ(state.databases().openLangs(), QStringList{u"en"_s});

    // With a second language the first one can go; a carried copy is then not put back.
    install(u"lang_sv.sqlite"_s, swedish());
    // The file was put into the folder behind the state's back, so the state has to read the
    // folder again before it counts a second language.
    state.packs().reloadDatasets();
    EXPECT_TRUE(remove(u"lang_en.sqlite"_s));
    EXPECT_FALSE(installed(u"lang_en.sqlite"_s));
    EXPECT_EQ(state.packs().removedOnPurpose(), QSet<QString>{u"lang_en.sqlite"_s});
    EXPECT_EQ(state.databases().readableLangs(), QStringList{u"sv"_s});
    // The reading language went with its pack, so the remaining one takes its place.
    EXPECT_EQ(state.primary(), u"sv"_s);
}

TEST_F(AppStateInstallsTest, AnsweredPagesMakeThePendingLanguageTheReadingLanguageOnceItArrives)
{
    carry({{u"core.sqlite"_s, core()}, {u"lang_en.sqlite"_s, english()}});
    site.add(u"lang_sv.sqlite"_s, swedish());
    site.publish();
    AppState& state = startWithPages(u"sv"_s);

    EXPECT_FALSE(state.packs().inFirstRun());
    // The answer is stored as a record with the language still to come, which lasts until the
    // download is done.
    EXPECT_EQ(state.settings().setting(u"first_run"_s), u"pending:sv"_s);
    EXPECT_EQ(state.packs().firstRunRecord(), u"pending:sv"_s);
    // The setting holds the choice at once, while primary() gives the language that can be shown
    // now, so the two differ until Swedish arrives.
    EXPECT_EQ(state.settings().setting(u"primary"_s), u"sv"_s);
    // English, carried with the build, is shown until the chosen language arrives.
    EXPECT_EQ(state.primary(), u"en"_s);
    EXPECT_TRUE(state.databases().hasData());

    // The pending language is fetched behind the first page; its arrival changes the reading
    // language and turns the record to done.
    state.start().afterFirstPage();
    ASSERT_TRUE(waitFor([&] { return state.primary() == u"sv"_s; }));
    EXPECT_EQ(state.packs().firstRunRecord(), u"done"_s);
    EXPECT_EQ(state.settings().setting(u"first_run"_s), u"done"_s);
    EXPECT_TRUE(installed(u"lang_sv.sqlite"_s));
    // The list fetched while the pages showed served the download too.
    EXPECT_EQ(server.requestCount(u"/appdata/v1/manifest.json"_s), 1);
    EXPECT_EQ(state.reading().offeredLanguage(), u"en"_s);
}

TEST_F(AppStateInstallsTest, AStartThatShowedThePagesAndEndsWithoutDataOffersThemAgain)
{
    // No pack was added to the site and none is carried, so the chosen language cannot be
    // installed.
    site.publish();
    AppState& state = startWithPages(u"en"_s);
    EXPECT_FALSE(state.databases().hasData());
    // Neither the answer nor the language is kept. A record left here would stop the next start
    // from showing the pages.
    EXPECT_FALSE(state.settings().setting(u"first_run"_s));
    EXPECT_FALSE(state.settings().setting(u"primary"_s));
    EXPECT_FALSE(state.packs().firstRunRecord());

    // A device that was used before is not asked at all.
    restart();
    install(u"lang_en.sqlite"_s, english());
    install(u"core.sqlite"_s, core());
    // The pages are allowed by the second argument but not shown, because packs are on the device.
    // The record "before" notes this.
    AppState& used = start(true, true);
    EXPECT_FALSE(used.packs().inFirstRun());
    EXPECT_EQ(used.settings().setting(u"first_run"_s), u"before"_s);
}

TEST_F(AppStateInstallsTest, RemovingAPendingFirstRunLanguageDropsItAndThePrimaryFallsBack)
{
    install(u"lang_en.sqlite"_s, english());
    install(u"lang_sv.sqlite"_s, swedish());
    install(u"core.sqlite"_s, core());
    // Swedish is still named as pending although its pack is installed, and one try is noted for
    // it, so the removal has traces to clear in three settings.
    preset({{u"first_run"_s, u"pending:sv,he"_s}, {u"primary"_s, u"sv"_s}, {u"first_run_tries"_s, u"sv:1"_s}});
    AppState& state = start(false, true);
    ASSERT_EQ(state.primary(), u"sv"_s);
    std::optional<bool> answer;
    state.packs().removeDataset(u"lang_sv.sqlite"_s, [&](bool ok) { answer = ok; });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    // Only the removed language leaves the record; Hebrew is still awaited. The tries held nothing
    // but Swedish, so that setting disappears altogether.
    EXPECT_EQ(state.packs().firstRunRecord(), u"pending:he"_s);
    EXPECT_FALSE(state.settings().setting(u"first_run_tries"_s));
    EXPECT_EQ(state.primary(), u"en"_s);

    // Stopping ends the first run even though Hebrew has not come.
    state.packs().stopFirstRunDownloads();
    EXPECT_EQ(state.settings().setting(u"first_run"_s), u"done"_s);
}

TEST_F(AppStateInstallsTest, FirstRunTextsSpeakThePrimaryLanguageBeforeAnyPackIsOpen)
{
    preset({{u"primary"_s, u"de"_s}});
    AppState& state = start(false);
    EXPECT_FALSE(state.databases().hasData());
    // No pack is open that could supply the text, so the stored primary language alone leads to
    // the German wording.
    EXPECT_EQ(state.t(u"app.first_run_continue"_s), u"Weiter"_s);
}

TEST_F(AppStateInstallsTest, AnAnswerThatCannotBeStoredFailsTheStartWithoutLeavingThePages)
{
    carry({{u"lang_en.sqlite"_s, english()}, {u"core.sqlite"_s, core()}});
    site.publish();
    // Started by hand, because the pages must stay unanswered until the trigger below is in place.
    AppState& state = make();
    bool done = false;
    state.start().init(true, true, [&done] { done = true; });
    ASSERT_TRUE(waitFor([&] { return state.packs().inFirstRun(); }));

    // A second connection to the state's own database. The trigger aborts an insert of the key
    // primary and lets the other settings through, so storing the answer is what fails.
    SqlDatabase side = SqlDatabase::openReadWrite(root() + u"/user.sqlite"_s);
    side.exec(uR"sql(CREATE TRIGGER refuse_primary BEFORE INSERT ON setting WHEN NEW.key = 'primary'
                     BEGIN SELECT RAISE(ABORT, 'refused for the test'); END;)sql"_s);
    state.packs().firstRunModel().start();
    // A start that fails still reports its end, so whoever waits for it is not left hanging.
    ASSERT_TRUE(waitFor([&done] { return done; }));

    EXPECT_TRUE(state.startError());
    EXPECT_FALSE(state.packs().inFirstRun()) << "the home shows the error, not the pages";
}

} // namespace
} // namespace qf
