// The side effects of the settings operations and the view switches, and taking in an import.

#include <QSignalSpy>

#include "AppStateFixture.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "platform/Errors.h"
#include "state/view/ViewState.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// Adds to the wired fixture a way to make storing one setting fail, so a test can check what the
// state does when the database says no.
class AppStateSettings : public test::AppStateWiring
{
protected:
    // From here on the user database refuses to store the key.
    void refuse(const QString& key)
    {
        // This is a second connection to the file the state already has open. The trigger belongs
        // to the database, not to a connection, so it also stops writes made through the state's
        // own connection.
        SqlDatabase side = SqlDatabase::openReadWrite(root() + u"/user.sqlite"_s);
        // The trigger looks the key up in a table, so refusing another key takes only another row.
        // IF NOT EXISTS lets a test call this again for a different key; the same key twice would
        // break the primary key. ABORT undoes the insert, so the old value stays stored.
        side.exec(uR"sql(
            CREATE TABLE IF NOT EXISTS refused(key TEXT PRIMARY KEY);
            CREATE TRIGGER IF NOT EXISTS refuse_setting BEFORE INSERT ON setting
            WHEN NEW.key IN (SELECT key FROM refused)
            BEGIN SELECT RAISE(ABORT, 'refused for the test'); END;
        )sql"_s);
        side.run(u"INSERT INTO refused VALUES (?)"_s, key);
    }
};

TEST_F(AppStateSettings, OfflineTurnsTheGateAndARefusedStoreTurnsItBack)
{
    install(u"lang_en.sqlite"_s, english());
    AppState& state = start(false);
    state.settings().setSwitch(Setting::OfflineMode, true);
    EXPECT_TRUE(NetGate::instance().offline());
    EXPECT_EQ(state.settings().setting(u"offline_mode"_s), u"on"_s);

    // Refused only after "on" was stored, so there is an earlier value that the failed change has
    // to leave in place.
    refuse(u"offline_mode"_s);
    EXPECT_THROW(state.settings().setSwitch(Setting::OfflineMode, false), QfError);
    EXPECT_TRUE(NetGate::instance().offline()) << "gate, field and setting keep agreeing";
    EXPECT_TRUE(state.offline());
}

TEST_F(AppStateSettings, AnEmptyStoreGivesEverySettingItsDefault)
{
    install(u"lang_en.sqlite"_s, english());
    // The fixture owns the state that start() returns, so this reference outlives the statement.
    const MirrorFields& fields = start(false).fields();
    const struct
    {
        const char* key;
        bool value;
    } switches[] = {
        {"offline_mode", false}, {"keep_langs_open", false}, {"tag_marks", true},     {"heat_map", true},
        {"help_icons", true},    {"paragraph_mode", false},  {"bar_autohide", false}, {"time_utc", false},
        {"feedback_mode", true}, {"check_on_start", true},   {"red_letters", true},   {"problem_record_on", true},
    };
    // Every switch with a mirror field is read, and reads its default.
    const auto hasSwitchField = [](const SettingRow& row) {
        // The mirror of a row is a variant of member pointers; the bool alternative marks the row
        // as a switch with a field.
        return std::holds_alternative<bool MirrorFields::*>(row.mirror);
    };
    // Guards the table above against falling behind: a new switch row with a mirror field makes
    // the count differ from the 12 listed here. The signed size matches the signed result of
    // count_if.
    EXPECT_EQ(std::ranges::count_if(settingRows(), hasSwitchField), std::ssize(switches));
    for (const auto& row : switches) {
        SCOPED_TRACE(row.key);
        const SettingRow* setting = settingRow(QString::fromLatin1(row.key));
        ASSERT_NE(setting, nullptr);
        ASSERT_TRUE(hasSwitchField(*setting));
        // The member pointer from the settings table picks the field, so this also checks that the
        // key is tied to the right one.
        EXPECT_EQ(fields.*std::get<bool MirrorFields::*>(setting->mirror), row.value);
    }
    EXPECT_EQ(fields.primary, u"en"_s);
    EXPECT_TRUE(fields.parallel.isEmpty());
    EXPECT_EQ(fields.layout, ParallelLayout::Auto);
    EXPECT_EQ(fields.textScale, 1.0);
    EXPECT_EQ(fields.charForms, CharForms::Print);
    EXPECT_EQ(fields.problemKeepDays, 7);
    EXPECT_EQ(fields.theme, ThemeMode::System);
}

TEST_F(AppStateSettings, TheBarHidesOnlyWhileAutoHideIsOnAndShowsWhenLeft)
{
    install(u"lang_en.sqlite"_s, english());
    AppState& state = start(false);
    QSignalSpy changes(&state.view(), &ViewState::barChanged);

    // With auto-hide off the request is dropped: the bar stays and no signal goes out.
    state.view().setBarHidden(true);
    EXPECT_FALSE(state.view().barHidden()) << "auto-hide is off";
    EXPECT_EQ(changes.count(), 0);

    state.settings().setSwitch(Setting::BarAutohide, true);
    state.view().setBarHidden(true);
    EXPECT_TRUE(state.view().barHidden());
    state.settings().setSwitch(Setting::BarAutohide, false);
    EXPECT_FALSE(state.view().barHidden()) << "turning auto-hide off shows the bar";

    // The bar must really be hidden before immersive reading ends, or the last expectation would
    // hold without anything being shown again.
    state.settings().setSwitch(Setting::BarAutohide, true);
    state.view().setImmersive(true);
    state.view().setBarHidden(true);
    // Counted after the set-up, so only the repeated call to setImmersive is measured.
    const int before = changes.count();
    state.view().setImmersive(true);
    EXPECT_EQ(changes.count(), before) << "unchanged: nothing";
    state.view().setImmersive(false);
    EXPECT_FALSE(state.view().immersive());
    EXPECT_FALSE(state.view().barHidden()) << "leaving immersive reading shows the bar";
}

TEST_F(AppStateSettings, RedLettersStayInEnglishWhateverTheSwitch)
{
    install(u"lang_en.sqlite"_s, english());
    AppState& state = start(false);
    // With the switch off, English still answers true while Swedish answers false; only Swedish
    // follows the switch back on.
    state.settings().setSwitch(Setting::RedLetters, false);
    EXPECT_TRUE(state.settings().redFor(u"en"_s));
    EXPECT_FALSE(state.settings().redFor(u"sv"_s));
    state.settings().setSwitch(Setting::RedLetters, true);
    EXPECT_TRUE(state.settings().redFor(u"sv"_s));
}

TEST_F(AppStateSettings, KeepingLanguagesOpenOpensTheClosedOnes)
{
    install(u"lang_en.sqlite"_s, english());
    install(u"lang_sv.sqlite"_s, swedish());
    AppState& state = start(false);
    // Swedish has to start out closed, or finding it open below would prove nothing.
    ASSERT_EQ(state.databases().closedLangs(), QStringList{u"sv"_s});

    state.settings().setSwitch(Setting::KeepLangsOpen, true);
    // The language need not be open when the setter returns, so the test polls for up to two
    // seconds.
    EXPECT_TRUE(waitFor([&state] { return state.databases().lang(u"sv"_s) != nullptr; }, 2000));
    EXPECT_TRUE(state.databases().closedLangs().isEmpty());
}

TEST_F(AppStateSettings, DeletingTheProblemRecordEmptiesTheStoredRecord)
{
    install(u"lang_en.sqlite"_s, english());
    AppState& state = start(false);
    state.settings().setSetting(u"problem_record"_s, u"[{\"kind\":\"data\"}]"_s);
    state.settings().deleteProblemRecord();
    // The key must still be there with an empty value: a missing setting is an empty optional,
    // which does not equal QString().
    EXPECT_EQ(state.settings().setting(u"problem_record"_s), QString());
}

TEST_F(AppStateSettings, AnImportNamingALanguageNotInstalledKeepsThePrimary)
{
    install(u"lang_en.sqlite"_s, english());
    AppState& state = start(false);
    // With no primary stored beforehand, the "en" found at the end can only have been written
    // while the import was taken in.
    ASSERT_FALSE(state.settings().setting(u"primary"_s));

    // Only English is installed, so "fr", "sv" and "de" name nothing that can open, while the
    // theme and the switch hold usable values.
    const QString backup = uR"({"format": "quillfold-user-1",
        "settings": {"primary": "fr", "parallel": "sv,de", "theme": "dark", "check_on_start": "off"}})"_s;
    state.user()->importJson(backup);
    ASSERT_TRUE(state.user()->importedKeys().contains(u"primary"_s));
    // The import fills the user store first; this call then brings the running state in line with
    // it, so it has to come second.
    state.settings().applyImportedSettings();

    // The two language settings are treated differently: a primary that is not installed is
    // replaced and stored anew, while the parallel list stays stored as imported and merely shows
    // nothing.
    EXPECT_EQ(state.primary(), u"en"_s);
    EXPECT_EQ(state.settings().setting(u"primary"_s), u"en"_s) << "written back";
    EXPECT_EQ(state.settings().setting(u"parallel"_s), u"sv,de"_s) << "the imported list stays stored";
    EXPECT_TRUE(state.parallel().isEmpty()) << "none of them is open";
    EXPECT_EQ(state.themeMode(), AppState::Theme::Dark);
    EXPECT_FALSE(state.checkOnStart());
}

} // namespace
} // namespace qf
