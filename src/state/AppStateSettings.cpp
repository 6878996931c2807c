// AppState's settings operations and view switches: each stores its setting first and changes its
// field only once stored, so a refused store leaves both as they were and goes to the caller.

#include <QSet>

#include "community/Community.h"
#include "data/user/UserStore.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/NetGate.h"
#include "state/AppState.h"
#include "state/bookmarks/BookmarkState.h"
#include "state/settings/SettingValues.h"

using namespace Qt::StringLiterals;

namespace qf {

// The field comes in by reference, so one routine serves all plain switches. An exception from
// setSetting() skips the change and the notice, and also whatever the caller does afterwards.
void AppState::storeSwitch(const QString& key, bool on, bool& field)
{
    setSetting(key, onOffText(on));
    field = on;
    notifyListeners();
}

void AppState::setLayout(const QString& layout)
{
    setSetting(u"layout"_s, layout);
    m_layout = layout;
    notifyListeners();
}

void AppState::setTextScale(double scale)
{
    // Brought to a usable scale first, so that setting and field hold the same number and not the
    // raw request.
    const double usable = usableTextScale(scale);
    setSetting(u"text_scale"_s, textScaleText(usable));
    m_textScale = usable;
    notifyListeners();
}

void AppState::setTheme(Theme theme)
{
    // Any value other than Light or Dark is stored as System.
    const ThemeMode mode = theme == Theme::Light  ? ThemeMode::Light
                           : theme == Theme::Dark ? ThemeMode::Dark
                                                  : ThemeMode::System;
    setSetting(u"theme"_s, themeText(mode));
    m_theme = theme;
    notifyListeners();
}

void AppState::setProblemKeepDays(int days)
{
    // One normalised number goes to the setting, the field and the installed record, so the three
    // cannot differ.
    const int kept = normalKeepDays(days);
    setSetting(u"problem_keep_days"_s, keepDaysText(kept));
    m_problemKeepDays = kept;
    if (ProblemRecord* record = installedProblemRecord())
        record->setKeepDays(kept);
    // Runs after the new number is in place, so a shorter time takes effect at once and not at the
    // next periodic prune.
    m_chores.prune();
    notifyListeners();
}

void AppState::setCharForms(const QString& forms)
{
    const QString kept = readCharForms(forms);
    setSetting(u"char_forms"_s, kept);
    m_charForms = kept;
    notifyListeners();
}

void AppState::setOfflineMode(bool on)
{
    // The gate turns first, so transfers stop before anything is written; a refused store turns it
    // back, so gate, field and setting still agree.
    NetGate& gate = NetGate::instance();
    // The former state is remembered and not assumed to be the opposite of the request: if the
    // gate was already offline and offline is asked for again, a refused store must leave it
    // offline.
    const bool before = gate.offline();
    gate.setOffline(on);
    try {
        storeSwitch(u"offline_mode"_s, on, m_offline);
    } catch (...) {
        gate.setOffline(before);
        // Passed on, so the caller still learns that the store refused.
        throw;
    }
}
void AppState::setKeepLangsOpen(bool on)
{
    storeSwitch(u"keep_langs_open"_s, on, m_keepLangsOpen);
    // Switching on opens the languages that are still closed; switching off closes nothing here.
    if (on && !m_keeper.closedLangs().isEmpty())
        openRemainingSoon();
}
void AppState::setTagMarks(bool on)
{
    storeSwitch(u"tag_marks"_s, on, m_tagMarks);
}
void AppState::setHeatMap(bool on)
{
    storeSwitch(u"heat_map"_s, on, m_heatMap);
}
void AppState::setHelpIcons(bool on)
{
    storeSwitch(u"help_icons"_s, on, m_helpIcons);
}
void AppState::setProse(bool on)
{
    storeSwitch(u"paragraph_mode"_s, on, m_prose);
}
void AppState::setBarAutoHide(bool on)
{
    setSetting(u"bar_autohide"_s, onOffText(on));
    m_barAutoHide = on;
    // setBarHidden() lets the bar hide only while auto-hide is on, so switching it off has to
    // bring a hidden bar back. This must precede the notice, which is why storeSwitch() is not
    // used.
    if (!on)
        m_barHidden = false;
    notifyListeners();
}
void AppState::setTimesInUtc(bool on)
{
    storeSwitch(u"time_utc"_s, on, m_timesInUtc);
}
void AppState::setFeedbackMode(bool on)
{
    storeSwitch(u"feedback_mode"_s, on, m_feedbackMode);
}
void AppState::setCheckOnStart(bool on)
{
    storeSwitch(u"check_on_start"_s, on, m_checkOnStart);
}
void AppState::setRedLetters(bool on)
{
    storeSwitch(u"red_letters"_s, on, m_redLetters);
}
void AppState::setShowOthersNotes(bool on)
{
    // The community part keeps this choice, so there is no field here and nothing happens without
    // that part; showOthersNotes() then answers true.
    if (!m_community)
        return;
    m_community->setShowOthers(on);
    notifyListeners();
}

bool AppState::showOthersNotes() const
{
    return m_community ? m_community->showOthers() : true;
}

void AppState::setProblemRecord(bool on)
{
    setSetting(u"problem_record_on"_s, onOffText(on));
    m_problemRecordOn = on;
    // Wired only after the store has accepted the choice and the field holds it.
    wireProblemRecord();
    notifyListeners();
}

// --- View switches ---

void AppState::setImmersive(bool on)
{
    // A view state with no setting behind it. An unchanged value returns early, so listeners hear
    // only of real changes.
    if (on == m_immersive)
        return;
    m_immersive = on;
    // Leaving the immersive view also shows a bar that was hidden during it.
    if (!on)
        m_barHidden = false;
    // Full screen is the window's own choice on this desktop; nothing to ask for.
    notifyListeners();
}

void AppState::setBarHidden(bool hidden)
{
    // Hiding is refused while auto-hide is off; showing is possible in either case.
    if ((hidden && !m_barAutoHide) || hidden == m_barHidden)
        return;
    m_barHidden = hidden;
    notifyListeners();
}

bool AppState::redFor(const QString& lang) const
{
    return qf::redFor(lang, m_redLetters);
}

// --- The problem record and imports ---

void AppState::deleteProblemRecord()
{
    if (ProblemRecord* record = installedProblemRecord())
        record->clear();
    sessionLog().clear();
    // Written only when something is stored, which spares a write when the setting is already
    // empty.
    if (!setting(u"problem_record"_s).value_or(QString()).isEmpty())
        setSetting(u"problem_record"_s, QString());
    notifyListeners();
}

void AppState::applyImportedSettings()
{
    if (!m_user)
        return;
    // Done even when no setting was imported, hence ahead of the test for imported keys.
    if (m_bookmarks)
        m_bookmarks->settleBookmarks();
    const QSet<QString> imported = m_user->importedKeys();
    if (imported.isEmpty())
        return;
    // Read before setPrimary() can rewrite the parallel setting; afterwards the imported list
    // would be lost.
    const QString parallelStored = setting(u"parallel"_s).value_or(QString());
    if (imported.contains(u"primary"_s)) {
        const QString wanted = setting(u"primary"_s).value_or(m_primary);
        if (m_keeper.lang(wanted)) {
            if (wanted != m_primary)
                setPrimary(wanted);
        } else {
            // The imported primary is not open here, so the setting goes back to the current one
            // and agrees with the field again.
            setSetting(u"primary"_s, m_primary);
        }
    }
    if (imported.contains(u"parallel"_s) || imported.contains(u"primary"_s)) {
        // The imported list, even after the primary switch rewrote it.
        setSetting(u"parallel"_s, parallelStored);
        QStringList parallel;
        // The field takes only open languages, once each and without the primary, while the
        // setting keeps the full list. Stored "a,b,b,c" with primary a and c not open gives just
        // b.
        for (const QString& code : parallelStored.split(u',', Qt::SkipEmptyParts))
            if (code != m_primary && m_keeper.lang(code) && !parallel.contains(code))
                parallel.append(code);
        m_parallel = parallel;
    }
    readShowChoices();
    readLetterChoices();
    readTheme();
    startMirror();
    // Goes through the setter, so that field and listeners follow the imported value.
    if (imported.contains(u"feedback_mode"_s))
        setFeedbackMode(onOff(u"feedback_mode"_s, true));
    if (imported.contains(u"check_on_start"_s))
        setCheckOnStart(readCheckOnStart());
    // The community part holds this choice itself, so it is told to drop what it remembers.
    if (imported.contains(u"show_others_notes"_s) && m_community)
        m_community->forgetShowOthers();
    if (imported.contains(u"problem_keep_days"_s)) {
        bool isNumber = false;
        const int days = setting(u"problem_keep_days"_s).value_or(QString()).toInt(&isNumber);
        // Text that is not a number leaves the current days alone; "30" goes through the setter,
        // which normalises it and prunes.
        if (isNumber)
            setProblemKeepDays(days);
    }
    notifyListeners();
}

} // namespace qf
