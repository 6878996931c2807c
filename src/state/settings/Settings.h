#pragma once
// The settings facet of the application state: reading and writing user settings, the settings
// operations behind the mirror fields, the problem record's switches and the start mirror. Each
// setter stores first and changes its field only once stored, so a refused store leaves both as
// they were and goes to the caller.
//
// The facet lives as long as the state; until the start gives it the user store every read answers
// nothing and every write is ignored. What it needs of the other facets comes through its host.

#include <functional>
#include <optional>

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include "data/quote/CopyFormat.h"
#include "data/user/SettingsTable.h"
#include "data/user/StartMirror.h"
#include "state/settings/SettingValues.h"

namespace qf {

class DatabaseKeeper;
class Library;
struct MirrorFields;
class UserStore;

// What the settings reach of the rest of the state, all on the interface thread.
struct SettingsHost
{
    // The interface text of a key.
    std::function<QString(const QString& key)> t;
    // The store moved under the other facets: they tell their listeners.
    std::function<void()> notify;
    // The pack library; null before the start made it.
    std::function<Library*()> library;
    // Opens the closed languages one after another.
    std::function<void()> openRemainingSoon;
    // Shows the hidden bar again.
    std::function<void()> showBar;
    // Prunes the problem record and the session log to their keep days.
    std::function<void()> prune;
    // Settles the bookmarks before imported settings are taken in.
    std::function<void()> settleBookmarks;
    // Switches to an imported primary language.
    std::function<void(const QString& code)> setPrimary;
    // The community engine reads the imported keys it keeps again.
    std::function<void(const QSet<QString>& keys)> settingsImported;
    // The community site to use (nothing: the built-in one); false, changing nothing, before the
    // community engine exists.
    std::function<bool(const std::optional<QString>& site)> useSite;
};

class Settings : public QObject, public CopyFormatHost
{
    Q_OBJECT

public:
    Settings(MirrorFields& fields, const DatabaseKeeper& keeper, SettingsHost host);

    // Takes the new user store, which outlives the facet. Run once at start.
    void attach(UserStore& user);

    // Nothing before the user store exists.
    std::optional<QString> setting(const QString& key) const override;
    std::optional<QString> setting(Setting key) const { return setting(settingKey(key)); }
    // Ignored before the user store exists.
    void setSetting(const QString& key, const QString& value) override;
    void setSetting(Setting key, const QString& value) { setSetting(settingKey(key), value); }
    void clearSetting(Setting key);
    // Stores a setting and tells settingChanged(); ignored before the user store exists.
    void change(Setting key, const QString& value);
    // Every stored setting by key, for the problem report; empty before the user store exists.
    QMap<QString, QString> storedSettings() const;
    // "on" true, "off" false, anything else the default.
    bool onOff(Setting key, bool fallback) const;
    // A switch or a flag as stored, its table default when unset.
    bool storedSwitch(Setting key) const;
    // A setting with a mirror field, read as stored into that field.
    void readMirror(Setting key);
    QString t(const QString& key) const override;

    void setLayout(ParallelLayout layout);
    void setTextScale(double scale);
    void setTheme(ThemeMode theme);
    void setProblemKeepDays(int days);
    void setCharForms(CharForms forms);
    // Stores a switch ("on"/"off") or a flag ("1"/"0"), puts it into its mirror field and does the
    // switch's side effect:
    // "offline_mode" turns the process-wide Offline gate first (cutting running transfers when on);
    // "keep_langs_open" turned on opens the closed languages one after another, 30 ms apart;
    // "bar_autohide" turned off shows the hidden bar again; "problem_record_on" wires the session
    // log and the problem record to it again. Tells settingChanged.
    void setSwitch(Setting key, bool on);

    // Words of Jesus in red: always in English, elsewhere as the switch says.
    bool redFor(const QString& lang) const;
    // Empties the problem record, the session log and the stored record.
    void deleteProblemRecord();
    // After a settings import: settles the bookmarks, then takes in what the import wrote.
    void applyImportedSettings();

    // Where data packs come from: the library's base is `base` as given (already checked), stored
    // in "data_base"; notifies. Nothing before the library exists.
    void setDataBase(const QString& base);
    // The community site (the engine trims it and empties the comment cache when it changes);
    // notifies. Nothing before the engine exists.
    void setCommunitySite(const QString& site);
    // The internal settings back to a first start's: keeping every language open off, "keep_langs_open",
    // "data_base" and "community_site" deleted, the library's base and the community site the
    // built-in ones (the comment cache emptied when the site was another); no other setting
    // changes. Notifies.
    void resetInternalSettings();

    // The start mirror text last written; nothing before the mirror started.
    const std::optional<QString>& mirrorText() const { return m_mirrorText; }

    // --- For the start ---

    // Fills the mirror from the store and follows every later change of its keys.
    void startMirror();
    // Layout, text scale and the view switches.
    void readShowChoices();
    // The daily check, letters, the problem record and its keep days, and the theme.
    void readRecordChoices();

Q_SIGNALS:
    // A setting of the table was changed through this facet (stored, its field changed).
    void settingChanged(Setting key);

private:
    // Tells settingChanged() for every setting a backup may carry.
    void announceCarried();

    void storeSwitch(Setting key, bool on);
    void readLetterChoices();
    void readThemeChoice();
    void wireProblemRecord();
    void onSetting(const QString& key, const QString& value);
    void writeMirror();

    MirrorFields& m_fields;
    const DatabaseKeeper& m_keeper;
    SettingsHost m_host;
    UserStore* m_user = nullptr;
    StartMirror m_mirror;
    std::optional<QString> m_mirrorText;
};

} // namespace qf
