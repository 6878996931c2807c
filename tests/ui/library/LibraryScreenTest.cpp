#include "ui/library/LibraryScreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "data/user/SettingsTable.h"
#include "main/pages/library/LibraryScreenOpener.h"
#include "platform/Json.h"
#include "state/AppStateFixture.h"
#include "support/EventDrain.h"
#include "ui/library/StorageSection.h"
#include "ui/library/WindowRoot.h"
#include "ui/shell/Messenger.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// A name passes only as a whole: core.sqlite or a lower-case language pack, with no path in front.
// An audio entry is judged by its set as well, so other.zip is refused for a set that is not
// known.
TEST(LibraryNames, OnlyPackNamesAndTheThreeAudioSetsReachTheDisk)
{
    // The kind is a language pack unless given. Without a set the field stays empty, as it does
    // for the databases.
    auto entry = [](const char* name, DatasetKind kind = DatasetKind::Lang, const char* set = nullptr) {
        DatasetInfo info;
        info.name = QString::fromUtf8(name);
        info.kind = kind;
        if (set)
            info.set = QString::fromUtf8(set);
        return info;
    };
    const struct
    {
        const char* name;
        DatasetInfo entry;
        bool accepted;
    } cases[] = {
        {"language pack", entry("lang_de.sqlite"), true},
        {"core", entry("core.sqlite", DatasetKind::Core), true},
        {"a path", entry("../lang_de.sqlite"), false},
        {"another file", entry("user.sqlite"), false},
        {"upper case", entry("lang_DE.sqlite"), false},
        {"audio set", entry("strongs.m4a.zip", DatasetKind::Audio, "strongs"), true},
        {"unknown audio set", entry("other.zip", DatasetKind::Audio, "other"), false},
        {"audio path", entry("../x.zip", DatasetKind::Audio, "modern"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(libraryAcceptsName(c.entry), c.accepted);
    }
}

// Writes one pack to the setting's text and reads it back. The text comes from storage, so both a
// missing value and one that is not JSON must read as an empty list and not as an error.
TEST(LibraryNames, RememberedAudioPacksReadBackAndABadSettingGivesNone)
{
    DatasetInfo pack;
    pack.name = u"strongs.zip"_s;
    pack.kind = DatasetKind::Audio;
    pack.set = u"strongs"_s;
    pack.format = u"m4a"_s;
    pack.bytes = 1234;
    pack.builtAt = u"2026-01-01T00:00:00Z"_s;
    pack.credit = u"Read by a volunteer"_s;
    const QList<DatasetInfo> back = rememberedPacksOf(rememberedPacksText({pack}));
    // Fatal, because the lines below index the first entry.
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].set, pack.set);
    EXPECT_EQ(back[0].bytes, 1234);
    EXPECT_EQ(back[0].credit, pack.credit);
    EXPECT_TRUE(rememberedPacksOf(u"not json"_s).isEmpty());
    EXPECT_TRUE(rememberedPacksOf(std::nullopt).isEmpty());
    EXPECT_EQ(libraryIntroKey(true), u"app.offline_ok"_s);
    EXPECT_EQ(libraryIntroKey(false), u"app.need_data"_s);
}

class LibraryScreenTest : public test::AppStateWiring
{
protected:
    void TearDown() override
    {
        // The window goes first, while the state whose services the screen was given is still
        // there; the base class has its turn after that.
        scope.reset();
        AppStateWiring::TearDown();
    }
    // English and an old core on the device; the site offers a newer core, Swedish and Hebrew.
    AppState& startWithSite()
    {
        install(u"lang_en.sqlite"_s, english());
        // The older stamp makes the site's core an update. With equal stamps the core tile would
        // have no install button to test.
        install(u"core.sqlite"_s, core(QString::fromLatin1(kOldCore)));
        site.add(u"core.sqlite"_s, core());
        site.add(u"lang_sv.sqlite"_s, swedish());
        site.add(u"lang_he.sqlite"_s, hebrew());
        site.publish();
        return start(false);
    }
    // Returns at once, before a catalogue has come, which lets a test look at a screen that never
    // gets one.
    LibraryScreen& mount(AppState& state)
    {
        screen = new LibraryScreen(libraryScreenSources(state), state.datasetDownloads());
        scope = test::windowRoot(screen);
        scope->resize(480, 800);
        scope->show();
        return *screen;
    }
    template <class T> T* find(const QString& key)
    {
        T* found = scope->findChild<T*>(key);
        // A missing widget is recorded as a failure, but the null is still returned to the caller.
        EXPECT_NE(found, nullptr) << key.toStdString();
        return found;
    }
    bool has(const QString& key) { return scope->findChild<QWidget*>(key) != nullptr; }
    QString message() { return scope->findChild<Messenger*>()->text(); }
    // Presses Yes in the removal dialog now showing. A closed dialog can still be in the tree, so
    // hidden ones are passed over; if none is visible the test fails here.
    void answerYes()
    {
        for (QDialog* dialog : scope->findChildren<QDialog*>(u"remove-dialog"_s))
            if (dialog->isVisible()) {
                QTest::mouseClick(dialog->findChild<QPushButton*>(u"remove-yes"_s), Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no removal dialog";
    }

    std::unique_ptr<QWidget> scope;
    LibraryScreen* screen = nullptr;
};

// Goes the usual way from the first catalogue to installed languages, and checks at each stage
// which controls a tile may show.
TEST_F(LibraryScreenTest, TheCatalogueGivesTilesAndTheTickedLanguagesInstall)
{
    AppState& state = startWithSite();
    LibraryScreen& library = mount(state);
    ASSERT_TRUE(waitFor([&] { return library.catalogue().has_value(); }));
    test::drainEvents();
    // English is not on the site; it has its tile because it is installed.
    for (const QString& name : {u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_he.sqlite"_s, u"lang_sv.sqlite"_s})
        EXPECT_TRUE(has(u"dataset-"_s + name)) << name.toStdString();
    EXPECT_TRUE(has(u"library-why"_s));
    EXPECT_EQ(find<QLabel>(u"library-intro"_s)->text(), u"Everything installed works with no connection."_s);
    // The core is installed and older: Update, no tick box; the languages can be ticked.
    EXPECT_EQ(find<QPushButton>(u"install-core.sqlite"_s)->text(), u"Update"_s);
    EXPECT_FALSE(has(u"pick-core.sqlite"_s));
    EXPECT_FALSE(has(u"pick-lang_en.sqlite"_s));
    EXPECT_FALSE(has(u"reading-language"_s)) << "one readable language";
    // English is the only readable language so far, so it cannot be removed. Swedish gets its
    // remove button below, once there are others.
    EXPECT_FALSE(has(u"remove-lang_en.sqlite"_s));

    find<QCheckBox>(u"pick-lang_sv.sqlite"_s)->click();
    find<QCheckBox>(u"pick-lang_he.sqlite"_s)->click();
    // Only the start is compared, since the size in the brackets follows from the test packs.
    EXPECT_TRUE(find<QPushButton>(u"download-selected"_s)->text().startsWith(u"Download 2 selected ("_s));
    QSignalSpy done(&library, &LibraryScreen::downloadsDone);
    find<QPushButton>(u"download-selected"_s)->click();
    ASSERT_TRUE(done.wait(20000));
    EXPECT_TRUE(state.databases().readableLangs().contains(u"sv"_s));
    EXPECT_TRUE(state.databases().readableLangs().contains(u"he"_s));
    EXPECT_TRUE(library.ticks().isEmpty());
    test::drainEvents();
    EXPECT_TRUE(has(u"reading-language"_s)) << "three readable languages";
    // Scrolling the list past the drop-down does not change the reading language.
    const auto wheel = [](QWidget* target) {
        QWheelEvent event(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    const QString primary = state.primary();
    wheel(find<QComboBox>(u"reading-language"_s));
    EXPECT_EQ(state.primary(), primary);
    EXPECT_TRUE(has(u"remove-lang_sv.sqlite"_s));
    EXPECT_TRUE(state.packs().unfinishedDownloads().isEmpty());
}

// Compares the left edges of the storage lines with those of the tiles, in window coordinates,
// because the two sit under different parents.
TEST_F(LibraryScreenTest, TheOpenedStorageLinesStandOnTheEdgeOfTheLibrarysRows)
{
    AppState& state = startWithSite();
    LibraryScreen& library = mount(state);
    ASSERT_TRUE(waitFor([&] { return library.catalogue().has_value(); }));
    test::drainEvents();
    auto* storage = scope->findChild<StorageSection*>();
    ASSERT_TRUE(storage);
    // The lines with sizes come only after the measuring is done, so the test waits for that
    // signal and not just for the click.
    QSignalSpy measured(storage, &StorageSection::measured);
    QTest::mouseClick(find<QAbstractButton>(u"storage"_s), Qt::LeftButton);
    ASSERT_TRUE(measured.wait(5000));
    test::drainEvents();
    const auto left = [this](const QString& key) {
        QWidget* row = find<QWidget>(key);
        return row ? row->mapTo(scope.get(), QPoint(0, 0)).x() : -1;
    };
    EXPECT_EQ(left(u"storage-core.sqlite"_s), left(u"dataset-core.sqlite"_s));
    EXPECT_EQ(left(u"storage-user"_s), left(u"dataset-lang_en.sqlite"_s));
}

// The click on the tile only opens the question; the pack goes after Yes. The site still lists
// Swedish, so its tile must then offer it with a tick box.
TEST_F(LibraryScreenTest, RemovingALanguageAsksFirst)
{
    AppState& state = startWithSite();
    install(u"lang_sv.sqlite"_s, swedish());
    // The file was added after the state had started, so the state has to be told to look at the
    // folder again.
    state.packs().reloadDatasets();
    LibraryScreen& library = mount(state);
    ASSERT_TRUE(waitFor([&] { return library.catalogue().has_value(); }));
    test::drainEvents();
    find<QToolButton>(u"remove-lang_sv.sqlite"_s)->click();
    answerYes();
    ASSERT_TRUE(waitFor([&] { return !state.databases().readableLangs().contains(u"sv"_s); }));
    test::drainEvents();
    EXPECT_TRUE(has(u"pick-lang_sv.sqlite"_s)) << "offered again";
}

// A queue left by an earlier run ticks its packs when the catalogue comes. The stored queue is
// emptied at that point, so the same packs do not come back at each start.
TEST_F(LibraryScreenTest, UnfinishedDownloadsAreTickedAgainOnce)
{
    // The queue is a JSON list of pack names and must be stored before the state starts.
    preset({{u"download_queue"_s, u"[\"lang_sv.sqlite\"]"_s}});
    AppState& state = startWithSite();
    LibraryScreen& library = mount(state);
    ASSERT_TRUE(waitFor([&] { return library.catalogue().has_value(); }));
    test::drainEvents();
    EXPECT_TRUE(library.ticks().contains(u"lang_sv.sqlite"_s));
    EXPECT_EQ(find<QLabel>(u"downloads-resumed"_s)->text(),
              u"1 downloads did not finish last time. They are ticked again."_s);
    EXPECT_TRUE(state.packs().unfinishedDownloads().isEmpty());
    EXPECT_TRUE(find<QCheckBox>(u"pick-lang_sv.sqlite"_s)->isChecked());
    // Select none, then Select all ticks the offered languages only.
    find<QPushButton>(u"pick-all"_s)->click();
    test::drainEvents();
    EXPECT_EQ(find<QPushButton>(u"pick-all"_s)->text(), u"Select none"_s);
    find<QPushButton>(u"pick-all"_s)->click();
    test::drainEvents();
    EXPECT_TRUE(library.ticks().isEmpty());
    find<QPushButton>(u"pick-all"_s)->click();
    EXPECT_EQ(library.ticks(), (QSet<QString>{u"lang_sv.sqlite"_s, u"lang_he.sqlite"_s}));
}

TEST_F(LibraryScreenTest, OfflineShowsTheBannerAndRefusesBeforeAnythingStarts)
{
    AppState& state = startWithSite();
    LibraryScreen& library = mount(state);
    ASSERT_TRUE(waitFor([&] { return library.catalogue().has_value(); }));
    // One tick brings up the download bar, so there is a button that the Offline setting can
    // disable.
    find<QCheckBox>(u"pick-lang_sv.sqlite"_s)->click();
    state.settings().setSwitch(Setting::OfflineMode, true);
    test::drainEvents();
    EXPECT_TRUE(has(u"offline-banner"_s));
    EXPECT_FALSE(find<QPushButton>(u"download-selected"_s)->isEnabled());
    EXPECT_TRUE(has(u"download-selected-offline"_s));
    find<QPushButton>(u"offline-turn-off"_s)->click();
    // Checked with no events drained in between: the banner's button changes the setting within
    // the click itself.
    EXPECT_FALSE(state.offline());
}

TEST_F(LibraryScreenTest, WithoutADataSiteTheLibrarySaysSoAndSendsNothing)
{
    // Must be set before start, so that the state comes up with no site address.
    noSites = true;
    install(u"lang_en.sqlite"_s, english());
    install(u"core.sqlite"_s, core());
    AppState& state = start(false);
    LibraryScreen& library = mount(state);
    test::drainEvents();
    QSignalSpy loaded(&library, &LibraryScreen::loaded);
    find<QPushButton>(u"show-languages"_s)->click();
    // With no site to ask, the answer may come inside the click, and a signal that has already
    // come would not end wait().
    ASSERT_TRUE(loaded.size() > 0 || loaded.wait(5000));
    test::drainEvents();
    EXPECT_EQ(find<QLabel>(u"library-message"_s)->text(), u"No data site is set"_s);
    // The refusal must leave the catalogue unset, not set to an empty list.
    EXPECT_FALSE(library.catalogue());
}

// Publishes one catalogue after another to the same screen, so each case also shows what is kept
// from the one before.
TEST_F(LibraryScreenTest, CatalogueCasesOnTheSite)
{
    AppState& state = startWithSite();
    LibraryScreen& library = mount(state);
    ASSERT_TRUE(waitFor([&] { return library.catalogue().has_value(); }));

    // A failed reload keeps the tiles of the catalogue held and says the list could not come.
    server.route(u"/appdata/v1/manifest.json"_s, 200, "not json");
    QSignalSpy loaded(&library, &LibraryScreen::loaded);
    find<QPushButton>(u"check-updates"_s)->click();
    ASSERT_TRUE(loaded.wait(10000));
    test::drainEvents();
    EXPECT_TRUE(has(u"dataset-lang_sv.sqlite"_s));
    EXPECT_EQ(find<QLabel>(u"library-message"_s)->text(), state.t(u"app.no_list"_s));

    // A newer schema: the app-too-old text, and nothing reported.
    reports.clear();
    site.publish(2);
    find<QPushButton>(u"check-updates"_s)->click();
    ASSERT_TRUE(loaded.wait(10000));
    test::drainEvents();
    EXPECT_EQ(find<QLabel>(u"library-message"_s)->text(), state.t(u"app.app_too_old"_s));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u", "_s).toStdString();

    // A catalogue entry without a build stamp is never newer than what is installed.
    site.files = Json::array();
    site.add(u"core.sqlite"_s, core(), QString());
    site.add(u"lang_sv.sqlite"_s, swedish());
    site.publish();
    find<QPushButton>(u"check-updates"_s)->click();
    ASSERT_TRUE(loaded.wait(10000));
    test::drainEvents();
    // The same core was offered as an update while it had a stamp; with an empty one the button is
    // gone.
    EXPECT_FALSE(has(u"install-core.sqlite"_s));
    // English is installed and no longer listed: its tile stays.
    EXPECT_TRUE(has(u"dataset-lang_en.sqlite"_s));
    EXPECT_FALSE(has(u"dataset-lang_he.sqlite"_s));
}

// The user's own setting ends the download here, so it counts as a refusal and not as a fault: a
// message is shown, nothing is reported, and the tick stays for another try.
TEST_F(LibraryScreenTest, OfflineTurnedOnDuringADownloadEndsItWithTheOfflineTextAndNoReport)
{
    AppState& state = startWithSite();
    LibraryScreen& library = mount(state);
    ASSERT_TRUE(waitFor([&] { return library.catalogue().has_value(); }));
    find<QCheckBox>(u"pick-lang_sv.sqlite"_s)->click();
    reports.clear();
    QSignalSpy done(&library, &LibraryScreen::downloadsDone);
    find<QPushButton>(u"download-selected"_s)->click();
    // Set straight after the click, with no turn of the event loop between, so that the switch
    // meets a download still under way.
    state.settings().setSwitch(Setting::OfflineMode, true);
    // The count is watched and not the next signal, so an end that has already come is seen too.
    // The result is kept so that a timeout can print what was still running.
    const bool ended = waitFor([&] { return done.count() > 0; }, 20000);
    ASSERT_TRUE(ended) << "running: " << state.datasetDownloads().name().toStdString() << " says "
                       << message().toStdString() << " reports " << reports.join(u", "_s).toStdString();
    EXPECT_FALSE(state.databases().readableLangs().contains(u"sv"_s));
    EXPECT_EQ(message(), u"The Offline setting is on, so nothing is downloaded or sent."_s);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u", "_s).toStdString();
    EXPECT_TRUE(library.ticks().contains(u"lang_sv.sqlite"_s)) << "a failed pack stays ticked";
}

} // namespace
} // namespace qf
