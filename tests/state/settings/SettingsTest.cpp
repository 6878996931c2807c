// The settings facet on its own: a user store in memory, a pack keeper over an empty folder and a
// host that records what the facet asks of the rest of the state.

#include "state/settings/Settings.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "platform/net/NetGate.h"
#include "platform/sql/SqlDatabase.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// Builds the facet without attaching the store, so each test decides when attach() happens.
// Members are initialised in declaration order: the folder has to exist before the platform takes
// its path, and the fields and the keeper before m_settings receives them. Destruction runs the
// other way, so m_settings goes before the store it may be attached to.
class SettingsAlone : public ::testing::Test
{
protected:
    SettingsAlone()
        : m_platform(m_dir.path()), m_keeper(m_platform, {}), m_store(SqlDatabase::openMemory(), [] {}),
          m_settings(m_fields, m_keeper, host())
    {
        // The gate is one instance for the whole process, so state left by an earlier test would
        // otherwise reach this one.
        NetGate::instance().resetForTests();
        QObject::connect(&m_settings, &Settings::settingChanged, [this](Setting key) { m_told.append(key); });
    }

    // Called while m_settings is being initialised, when m_calls, m_told and m_siteTaken do not
    // exist yet. The callbacks capture only the fixture pointer and look the members up when they
    // run, so they must not run before the fixture is complete.
    SettingsHost host()
    {
        SettingsHost host;
        // Makes a callback that appends its own name to m_calls, which lets the tests compare both
        // which requests were made and in what order.
        const auto record = [this](const char* name) {
            return [this, name] { m_calls.append(QString::fromLatin1(name)); };
        };
        host.t = [](const QString& key) { return u"text of "_s + key; };
        host.notify = record("notify");
        // The state has no library in these tests; the setDataBase() check at the end depends on
        // that.
        host.library = [] { return nullptr; };
        host.openRemainingSoon = record("openRemainingSoon");
        host.showBar = record("showBar");
        host.prune = record("prune");
        host.settleBookmarks = record("settleBookmarks");
        host.setPrimary = [this](const QString& code) { m_calls.append(u"setPrimary "_s + code); };
        host.settingsImported = [this](const QSet<QString>&) { m_calls.append(u"settingsImported"_s); };
        // Records the request even when it is refused, with a dash for no site. The answer comes
        // from m_siteTaken, which a test can flip between calls.
        host.useSite = [this](const std::optional<QString>& site) {
            m_calls.append(u"useSite "_s + site.value_or(u"-"_s));
            return m_siteTaken;
        };
        return host;
    }

    test::TempDir m_dir;
    test::FakePlatform m_platform;
    DatabaseKeeper m_keeper;
    UserStore m_store;
    MirrorFields m_fields;
    Settings m_settings;
    QStringList m_calls;
    QList<Setting> m_told;
    bool m_siteTaken = true;
};

TEST_F(SettingsAlone, BeforeTheStoreReadsAnswerNothingAndWritesAreIgnored)
{
    // Written straight to the store before the facet is attached, so the nullopt on the next line
    // shows that the facet is not reading this store yet, not that the value is absent.
    m_store.setSetting(u"heat_map"_s, u"off"_s);
    EXPECT_EQ(m_settings.setting(Setting::HeatMap), std::nullopt);
    EXPECT_TRUE(m_settings.storedSettings().isEmpty());
    EXPECT_TRUE(m_settings.storedSwitch(Setting::HeatMap)) << "the table's default";
    m_settings.change(Setting::TagMarks, u"off"_s);
    m_settings.setSetting(Setting::TimeUtc, u"on"_s);
    m_settings.applyImportedSettings();
    EXPECT_TRUE(m_told.isEmpty());
    EXPECT_TRUE(m_calls.isEmpty()) << m_calls.join(u", "_s).toStdString();
    EXPECT_EQ(m_store.setting(u"tag_marks"_s), std::nullopt);
    EXPECT_EQ(m_store.setting(u"time_utc"_s), std::nullopt);

    // From here the same calls take effect. The heat_map text put in earlier becomes visible, and
    // the tag_marks write that was ignored before now reaches the store, with one signal and one
    // notify.
    m_settings.attach(m_store);
    EXPECT_EQ(m_settings.setting(Setting::HeatMap), u"off"_s);
    EXPECT_FALSE(m_settings.storedSwitch(Setting::HeatMap));
    m_settings.change(Setting::TagMarks, u"off"_s);
    EXPECT_EQ(m_store.setting(u"tag_marks"_s), u"off"_s);
    EXPECT_EQ(m_told, QList<Setting>{Setting::TagMarks});
    EXPECT_EQ(m_calls, QStringList{u"notify"_s});
}

TEST_F(SettingsAlone, SwitchesStoreTheirFieldAndAskTheirSideEffect)
{
    m_settings.attach(m_store);
    // The rows run in order against one store and one set of fields, so the checks after the loop
    // see the last value given to each key: bar autohide ends off because its second row turned it
    // off. Turning it off also asks for showBar between two notify calls, yet settingChanged is
    // still emitted once. OlGloss is stored as 0 and not as off, so the stored form depends on the
    // key.
    const struct
    {
        Setting key;
        bool on;
        const char* stored;
        QStringList calls;
    } cases[] = {
        {Setting::BarAutohide, true, "on", {u"notify"_s}},
        {Setting::BarAutohide, false, "off", {u"notify"_s, u"showBar"_s, u"notify"_s}},
        // Nothing is closed, so nothing is left to open.
        {Setting::KeepLangsOpen, true, "on", {u"notify"_s}},
        {Setting::HeatMap, false, "off", {u"notify"_s}},
        {Setting::OlGloss, false, "0", {u"notify"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(settingKey(c.key).toStdString() + (c.on ? " on" : " off"));
        m_calls.clear();
        m_told.clear();
        m_settings.setSwitch(c.key, c.on);
        EXPECT_EQ(m_store.setting(settingKey(c.key)), QString::fromLatin1(c.stored));
        EXPECT_EQ(m_settings.storedSwitch(c.key), c.on);
        EXPECT_EQ(m_calls, c.calls);
        EXPECT_EQ(m_told, QList<Setting>{c.key});
    }
    EXPECT_FALSE(m_fields.barAutoHide);
    EXPECT_TRUE(m_fields.keepLangsOpen);
    EXPECT_FALSE(m_fields.heatMap);
}

TEST_F(SettingsAlone, KeepDaysPruneAndTheSiteTellsOnlyWhenTaken)
{
    m_settings.attach(m_store);
    m_settings.setProblemKeepDays(30);
    EXPECT_EQ(m_fields.problemKeepDays, 30);
    EXPECT_EQ(m_settings.setting(Setting::ProblemKeepDays), u"30"_s);
    // The order is part of the check: pruning is asked for before the rest of the state is
    // notified.
    EXPECT_EQ(m_calls, (QStringList{u"prune"_s, u"notify"_s}));

    m_calls.clear();
    m_told.clear();
    // With the site refused, the host is still asked, but neither the signal nor notify follows.
    // The same address is tried again below with the answer flipped, so the difference comes from
    // the host's answer alone.
    m_siteTaken = false;
    m_settings.setCommunitySite(u"https://example.org"_s);
    EXPECT_TRUE(m_told.isEmpty());
    EXPECT_EQ(m_calls, QStringList{u"useSite https://example.org"_s});

    m_calls.clear();
    m_siteTaken = true;
    m_settings.setCommunitySite(u"https://example.org"_s);
    EXPECT_EQ(m_told, QList<Setting>{Setting::CommunitySite});
    EXPECT_EQ(m_calls, (QStringList{u"useSite https://example.org"_s, u"notify"_s}));

    // No library yet: the base is neither stored nor told.
    m_calls.clear();
    m_settings.setDataBase(u"https://packs.example.org"_s);
    EXPECT_EQ(m_settings.setting(Setting::DataBase), std::nullopt);
    EXPECT_TRUE(m_calls.isEmpty());
    EXPECT_EQ(m_settings.t(u"ok"_s), u"text of ok"_s);
}

} // namespace
} // namespace qf
