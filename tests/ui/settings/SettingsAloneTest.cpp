// The settings page built from its parts alone: each facet over an in-memory user store with a
// host that asks nothing of the rest, the built-in English texts and openers that only record.

#include <memory>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "state/StateOptions.h"
#include "state/UserData.h"
#include "state/chores/Chores.h"
#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/PackFonts.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"
#include "state/settings/Settings.h"
#include "state/texts/EditionLabels.h"
#include "state/view/ViewState.h"
#include "support/FakeFilePicker.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "ui/RecordingOpeners.h"
#include "ui/info/InfoTexts.h"
#include "ui/settings/SettingsScreen.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// Every part the page takes, made without the program.
struct SettingsParts
{
    // Members are built in the order they are declared below, whatever the order of this list. The
    // label hooks read settings through its pointer, which stays null until the body has run, so
    // nothing may ask labels for a setting during construction.
    SettingsParts()
        : platform(dir.path()), keeper(platform, {}), store(SqlDatabase::openMemory(), [] {}),
          labels(keeper, EditionLabels::Hooks{[this](const QString& key) { return settings->setting(key); },
                                              [](const QString&, const QString&) {},
                                              [this](const QString& key) { return texts.t(key); }}),
          reading(keeper, fields, ReadingHost{}), history(reading, HistoryHost{}), view(search, ViewHost{}),
          userData(UserDataHost{}), chores(keeper, fields, ChoresHost{}), notes(keeper, fields, NotesHost{}),
          packs(platform, keeper, fonts, fields, downloads, options, dir.path(), PacksHost{})
    {
        SettingsHost host;
        host.t = [this](const QString& key) { return texts.t(key); };
        host.notify = [] {};
        host.library = [] { return nullptr; };
        host.prune = [] {};
        settings = std::make_unique<Settings>(fields, keeper, std::move(host));
        // The settings work on the in-memory store from here on. The store is declared before
        // settings, so it is destroyed after it.
        settings->attach(store);
    }

    // Ties the page to this object's own parts, so the object has to outlive any screen made from
    // it. The initializers must keep the order in which SettingsScreenSources declares its fields.
    // The clock is the real one, and the library callback answers null, which the page has to cope
    // with.
    SettingsScreenSources sources()
    {
        return SettingsScreenSources{.settings = *settings,
                                     .reading = reading,
                                     .notes = notes,
                                     .chores = chores,
                                     .history = history,
                                     .view = view,
                                     .userData = userData,
                                     .packs = packs,
                                     .databases = keeper,
                                     .labels = labels,
                                     .fonts = fonts,
                                     .texts = texts,
                                     .fields = fields,
                                     .openers = openers,
                                     .picker = picker,
                                     .now = [] { return QDateTime::currentDateTimeUtc(); },
                                     .library = []() -> const Library* { return nullptr; },
                                     .followStart = {}};
    }

    // The folder stands first because platform and packs are built from its path; it is also
    // destroyed last, after the parts that were given that path.
    test::TempDir dir;
    test::FakePlatform platform;
    DatabaseKeeper keeper;
    UserStore store;
    MirrorFields fields;
    test::EnglishTextsOnly texts;
    test::RecordingOpeners openers;
    FakeFilePicker picker;
    PackFonts fonts;
    SearchHandOver search;
    DatasetDownloads downloads;
    StateOptions options;
    // Filled in the constructor body, once its host has been put together. It is declared before
    // labels, so labels and its hook that reads the settings go first on destruction.
    std::unique_ptr<Settings> settings;
    EditionLabels labels;
    Reading reading;
    History history;
    ViewState view;
    UserData userData;
    Chores chores;
    Notes notes;
    Packs packs;
};

// GoogleTest makes a new fixture object for each test, so a setting changed in one test is back at
// its default in the next.
class SettingsAloneTest : public ::testing::Test
{
protected:
    // The screen and the layout get host as their parent, so host deletes them and the raw screen
    // pointer only borrows.
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        screen = new SettingsScreen(parts.sources(), {}, host.get());
        layout->addWidget(screen);
        host->resize(1280, 800);
        host->show();
    }

    // The switch's box carries the row's key.
    QCheckBox* heatSwitch() const { return screen->findChild<QCheckBox*>(u"heat-map"_s); }

    // Declared before host, so the widgets are destroyed while the parts they read still exist.
    SettingsParts parts;
    std::unique_ptr<QWidget> host;
    SettingsScreen* screen = nullptr;
};

TEST_F(SettingsAloneTest, ASwitchChangesTheSettingThroughTheFacet)
{
    QCheckBox* heat = heatSwitch();
    ASSERT_TRUE(heat);
    ASSERT_TRUE(heat->isChecked());
    // Collects what the facet announces, so the test can tell a change that went out as a signal
    // from one that merely reached the field. Other keys may be told as well; the check asks just
    // for this one.
    QList<Setting> told;
    QObject::connect(parts.settings.get(), &Settings::settingChanged, [&told](Setting key) { told.append(key); });

    heat->click();

    EXPECT_FALSE(parts.fields.heatMap);
    EXPECT_EQ(parts.settings->setting(Setting::HeatMap), u"off"_s);
    EXPECT_TRUE(told.contains(Setting::HeatMap));
    EXPECT_FALSE(heat->isChecked());
}

// Goes the other way from the test above: the facet changes first and the row has to follow, to
// off and back to on. No events are processed in between, so the row must be updated before
// setSwitch returns.
TEST_F(SettingsAloneTest, AChangeToldByTheFacetUpdatesTheRow)
{
    QCheckBox* heat = heatSwitch();
    ASSERT_TRUE(heat);
    parts.settings->setSwitch(Setting::HeatMap, false);
    EXPECT_FALSE(heat->isChecked());
    parts.settings->setSwitch(Setting::HeatMap, true);
    EXPECT_TRUE(heat->isChecked());
}

TEST_F(SettingsAloneTest, TheHelpAndCreditsRowsAskTheOpeners)
{
    auto* help = screen->findChild<QPushButton*>(u"settings-help"_s);
    ASSERT_TRUE(help);
    help->click();
    auto* credits = screen->findChild<QWidget*>(u"settings-credits"_s);
    ASSERT_TRUE(credits);
    // The credits row is looked up as a plain widget, which has no click() of its own, so it gets
    // a real press and release at its centre.
    QTest::mouseClick(credits, Qt::LeftButton);
    // The recorder keeps its calls in order, so the whole list is compared: a second request from
    // one click, or a request for something else, would fail here too.
    EXPECT_EQ(parts.openers.calls(), (QStringList{u"help settings"_s, u"credits"_s}));
}

} // namespace
} // namespace qf
