#include "state/settings/Settings.h"

#include <exception>

#include <QSet>

#include "community/Community.h"
#include "community/Hiding.h"
#include "data/packs/Library.h"
#include "data/user/UserStore.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/NetGate.h"
#include "state/AppState.h"
#include "state/BackgroundChores.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/chores/Chores.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/MirrorFields.h"
#include "state/settings/SwitchSettings.h"
#include "state/view/ViewState.h"

using namespace Qt::StringLiterals;

namespace qf {

Settings::Settings(AppState& state, MirrorFields& fields) : m_state(state), m_fields(fields) {}

std::optional<QString> Settings::setting(const QString& key) const
{
    UserStore* user = m_state.user();
    if (!user)
        return std::nullopt;
    return user->setting(key);
}

void Settings::setSetting(const QString& key, const QString& value)
{
    if (UserStore* user = m_state.user())
        user->setSetting(key, value);
}

void Settings::clearSetting(const QString& key)
{
    if (UserStore* user = m_state.user())
        user->clearSetting(key);
}

bool Settings::onOff(const QString& key, bool fallback) const
{
    return qf::onOff(setting(key), fallback);
}

bool Settings::storedSwitch(QStringView key) const
{
    const SwitchSetting* row = switchSetting(key);
    Q_ASSERT(row);
    return qf::onOff(setting(key.toString()), row->fallback);
}

bool Settings::readSwitch(QStringView key)
{
    const bool on = storedSwitch(key);
    m_fields.*(switchSetting(key)->field) = on;
    return on;
}

QString Settings::t(const QString& key) const
{
    return m_state.t(key);
}

// --- Reading the choices ---

void Settings::readShowChoices()
{
    m_fields.layout = setting(u"layout"_s).value_or(u"auto"_s);
    // A stored scale of 0, below 0 or not a number reads as 1.0.
    m_fields.textScale = readTextScale(setting(u"text_scale"_s));
    for (const QStringView key :
         {u"tag_marks", u"heat_map", u"help_icons", u"paragraph_mode", u"bar_autohide", u"time_utc"})
        readSwitch(key);
}

void Settings::readRecordChoices()
{
    readSwitch(u"check_on_start");
    readLetterChoices();
    readSwitch(u"problem_record_on");
    m_fields.problemKeepDays = readKeepDays(setting(u"problem_keep_days"_s));
    wireProblemRecord();
    readThemeChoice();
}

void Settings::readLetterChoices()
{
    readSwitch(u"red_letters");
    m_fields.charForms = readCharForms(setting(u"char_forms"_s));
}

void Settings::readThemeChoice()
{
    m_fields.theme = readTheme(setting(u"theme"_s));
}

void Settings::wireProblemRecord()
{
    sessionLog().setKeep(m_fields.problemRecordOn);
    ProblemRecord* record = installedProblemRecord();
    if (!record)
        return;
    record->setKeepDays(m_fields.problemKeepDays);
    record->setOn(m_fields.problemRecordOn);
    UserStore* user = m_state.user();
    record->attachStore([user] { return user->setting(u"problem_record"_s); },
                        [user](const QString& text) { user->setSetting(u"problem_record"_s, text); });
}

// --- Start mirror ---

void Settings::startMirror()
{
    try {
        UserStore* user = m_state.user();
        m_mirror = StartMirror();
        const QMap<QString, QString> stored = user->settingsOf(StartMirror::keys());
        for (auto it = stored.begin(); it != stored.end(); ++it)
            m_mirror.set(it.key(), it.value());
        user->onSetting = [this](const QString& key, const QString& value) { onSetting(key, value); };
        writeMirror();
    } catch (const std::exception&) {
        // The mirror only speeds a start on platforms that keep it.
    }
}

void Settings::onSetting(const QString& key, const QString& value)
{
    if (m_mirror.set(key, value))
        writeMirror();
}

void Settings::writeMirror()
{
    StartMirror copy = m_mirror;
    if (!copy.value(u"primary"_s))
        copy.set(u"primary"_s, m_fields.primary);
    const QString text = copy.encode();
    // This platform's mirror store keeps nothing; the text is only remembered.
    if (m_mirrorText != text)
        m_mirrorText = text;
}

// --- Setters ---

void Settings::storeSwitch(QStringView key, bool on)
{
    setSetting(key.toString(), onOffText(on));
    m_fields.*(switchSetting(key)->field) = on;
    Q_EMIT m_state.settingChanged(key.toString());
    m_state.notifyListeners();
}

void Settings::setLayout(const QString& layout)
{
    setSetting(u"layout"_s, layout);
    m_fields.layout = layout;
    m_state.notifyListeners();
}

void Settings::setTextScale(double scale)
{
    const double usable = usableTextScale(scale);
    setSetting(u"text_scale"_s, textScaleText(usable));
    m_fields.textScale = usable;
    m_state.notifyListeners();
}

void Settings::setTheme(ThemeMode theme)
{
    setSetting(u"theme"_s, themeText(theme));
    m_fields.theme = theme;
    m_state.notifyListeners();
}

void Settings::setProblemKeepDays(int days)
{
    const int kept = normalKeepDays(days);
    setSetting(u"problem_keep_days"_s, keepDaysText(kept));
    m_fields.problemKeepDays = kept;
    if (ProblemRecord* record = installedProblemRecord())
        record->setKeepDays(kept);
    m_state.chores().prune();
    m_state.notifyListeners();
}

void Settings::setCharForms(const QString& forms)
{
    const QString kept = readCharForms(forms);
    setSetting(u"char_forms"_s, kept);
    m_fields.charForms = kept;
    m_state.notifyListeners();
}

void Settings::setOfflineMode(bool on)
{
    // The gate turns first, so transfers stop before anything is written; a refused store turns it
    // back, so gate, field and setting still agree.
    NetGate& gate = NetGate::instance();
    const bool before = gate.offline();
    gate.setOffline(on);
    try {
        storeSwitch(u"offline_mode", on);
    } catch (...) {
        // The gate goes back to what the store holds; the caller still sees the error.
        gate.setOffline(before);
        throw;
    }
}

void Settings::setKeepLangsOpen(bool on)
{
    storeSwitch(u"keep_langs_open", on);
    if (on && !m_state.databases().closedLangs().isEmpty())
        m_state.packs().openRemainingSoon();
}

void Settings::setTagMarks(bool on)
{
    storeSwitch(u"tag_marks", on);
}

void Settings::setHeatMap(bool on)
{
    storeSwitch(u"heat_map", on);
}

void Settings::setHelpIcons(bool on)
{
    storeSwitch(u"help_icons", on);
}

void Settings::setProse(bool on)
{
    storeSwitch(u"paragraph_mode", on);
}

void Settings::setBarAutoHide(bool on)
{
    storeSwitch(u"bar_autohide", on);
    if (!on) {
        m_state.view().showBar();
        m_state.notifyListeners();
    }
}

void Settings::setTimesInUtc(bool on)
{
    storeSwitch(u"time_utc", on);
}

void Settings::setFeedbackMode(bool on)
{
    storeSwitch(u"feedback_mode", on);
}

void Settings::setCheckOnStart(bool on)
{
    storeSwitch(u"check_on_start", on);
}

void Settings::setRedLetters(bool on)
{
    storeSwitch(u"red_letters", on);
}

void Settings::setProblemRecord(bool on)
{
    setSetting(u"problem_record_on"_s, onOffText(on));
    m_fields.problemRecordOn = on;
    wireProblemRecord();
    m_state.notifyListeners();
}

bool Settings::redFor(const QString& lang) const
{
    return qf::redFor(lang, m_fields.redLetters);
}

// --- The problem record and imports ---

void Settings::deleteProblemRecord()
{
    if (ProblemRecord* record = installedProblemRecord())
        record->clear();
    sessionLog().clear();
    if (!setting(u"problem_record"_s).value_or(QString()).isEmpty())
        setSetting(u"problem_record"_s, QString());
    m_state.notifyListeners();
}

void Settings::applyImportedSettings()
{
    UserStore* user = m_state.user();
    if (!user)
        return;
    m_state.bookmarks().settleBookmarks();
    const QSet<QString> imported = user->importedKeys();
    if (imported.isEmpty())
        return;
    const DatabaseKeeper& keeper = m_state.databases();
    const QString parallelStored = setting(u"parallel"_s).value_or(QString());
    if (imported.contains(u"primary"_s)) {
        const QString wanted = setting(u"primary"_s).value_or(m_fields.primary);
        if (keeper.lang(wanted)) {
            if (wanted != m_fields.primary)
                m_state.reading().setPrimary(wanted);
        } else {
            setSetting(u"primary"_s, m_fields.primary);
        }
    }
    if (imported.contains(u"parallel"_s) || imported.contains(u"primary"_s)) {
        // The imported list, even after the primary switch rewrote it.
        setSetting(u"parallel"_s, parallelStored);
        QStringList parallel = readParallel(parallelStored, m_fields.primary);
        parallel.removeIf([&keeper](const QString& code) { return !keeper.lang(code); });
        m_fields.parallel = parallel;
    }
    readShowChoices();
    readLetterChoices();
    readThemeChoice();
    startMirror();
    if (imported.contains(u"feedback_mode"_s))
        setFeedbackMode(storedSwitch(u"feedback_mode"));
    if (imported.contains(u"check_on_start"_s))
        setCheckOnStart(storedSwitch(u"check_on_start"));
    if (imported.contains(u"show_others_notes"_s))
        if (Community* community = m_state.notes().community())
            community->hiding().forgetShowOthers();
    if (imported.contains(u"problem_keep_days"_s)) {
        bool isNumber = false;
        const int days = setting(u"problem_keep_days"_s).value_or(QString()).toInt(&isNumber);
        if (isNumber)
            setProblemKeepDays(days);
    }
    m_state.notifyListeners();
}

} // namespace qf

namespace qf {

// --- The internal settings ---

void Settings::setDataBase(const QString& base)
{
    Library* library = m_state.library();
    if (!library)
        return;
    setSetting(u"data_base"_s, base);
    library->setBase(base);
    m_state.notifyListeners();
}

void Settings::setCommunitySite(const QString& site)
{
    Community* community = m_state.notes().community();
    if (!community)
        return;
    community->setSite(site);
    m_state.notifyListeners();
}

void Settings::resetInternalSettings()
{
    if (m_fields.keepLangsOpen)
        setKeepLangsOpen(false);
    clearSetting(u"keep_langs_open"_s);
    clearSetting(u"data_base"_s);
    if (Library* library = m_state.library())
        library->setBase(Library::siteBase(Library::defaultBase()));
    if (Community* community = m_state.notes().community())
        community->resetSite();
    clearSetting(u"community_site"_s);
    m_state.notifyListeners();
}

} // namespace qf
