#pragma once
// The chores that run without the user asking: the tidying of the problem record and the session
// log (5 s after the start, then hourly, pruning in 300 ms steps), the visit-count catch-up in
// 300 ms steps, and the daily update check with its catalogue, release query and website contact.
// The daily stamps are taken before the network is used, at most once per 24 h and never while
// Offline. Every chore catches its own failures. All on the interface thread.
//
// The chores facet builds on it; the start calls tidyProblemRecordLater() when init ends and
// countHeatLater() once the user store is open; keepDataFresh()/checkUpdatesNow() at start and on resume (after
// coreReady when the core is deferred); takeDailyNotes() from its daily notes check; noteContact() after a screen's own
// contact. It forwards changed() to its listeners and reads the result fields.

#include <functional>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "data/packs/DatasetInfo.h"
#include "platform/UtcTime.h"
#include "state/settings/SettingsAccess.h"

namespace qf {

class Library;
class SessionLog;

class BackgroundChores : public QObject
{
    Q_OBJECT

public:
    // Timer lengths; tests shorten them or call the step operations directly.
    struct Intervals
    {
        int tidyDelayMs = 5000;
        int tidyEveryMs = 3600 * 1000;
        int pruneStepMs = 300;
        int heatDelayMs = 2000;
        int heatStepMs = 300;
    };

    // What the chores need of the rest of the program; empty functions do nothing (or answer
    // false, 0 or nothing).
    struct Hooks
    {
        std::function<int()> problemKeepDays;     // the "problem_keep_days" value, 0 = keep all
        std::function<void()> tidyCommunityQueue; // the community engine's queue tidy
        std::function<void()> prepareCommunity;   // the community store's preparations
        std::function<bool()> heatOwed;           // UserStore::heatOwed
        std::function<bool()> heatFillStep;       // UserStore::heatFillStep; may throw
        // The newest release query of this channel; calls back once with (build or nothing, url).
        std::function<void(std::function<void(std::optional<QString>, QString)>)> askLatestApp;
    };

    // Whether the data checks may run at all (AppState's checkOnStart and hasData).
    struct Allowed
    {
        bool checkOnStart = true;
        bool hasData = true;
        bool dailyNotesPull = false;
    };

    // `log` is the session log to prune (the process-wide one when null); the problem record is the
    // installed one at each prune.
    BackgroundChores(SettingsAccess settings, Hooks hooks, Clock clock = systemNow, SessionLog* log = nullptr,
                     QObject* parent = nullptr);

    void setIntervals(Intervals intervals) { m_intervals = intervals; }

    // --- Tidying ---

    // (Re)starts the 5 s wait before the tidying; a second call within the wait restarts it.
    void tidyProblemRecordLater();
    // The tidying itself (what the 5 s timer runs): deletes the obsolete settings "errors_waiting",
    // "error_reports", "diag_sent_until" and "diag_range", tidies the community queue, prepares the
    // community store, prunes, and starts the hourly prune. Failures end their step quietly.
    void tidyNow();
    // One pruning by age: the session log forgets what is older than the keep days; one problem-
    // record step, and the 300 ms step timer when entries remain. Quiet on failure.
    void prune();
    // One 300 ms step of the problem-record pruning; stops the step timer when it answers false.
    void pruneTick();

    // --- Visit counts ---

    // Starts the catch-up when counts are owed and none runs: 2 s, then a fill step every 300 ms.
    void countHeatLater();
    // One fill step; stops the timer when no more are owed or the step fails (reported as "data",
    // "count history for the picker").
    void heatTick();

    // --- Daily checks ---

    // Whether the daily update check is due; stamps "update_check_last" when it is. False while
    // Offline, when not allowed, within 24 h of a stamp not in the future, or when the stamp cannot
    // be stored.
    bool takeDailyCheck(const Allowed& allowed);
    // As takeDailyCheck with dailyNotesPull and "notes_daily_last".
    bool takeDailyNotes(const Allowed& allowed);
    // The daily update check when due (never without a data site): fetches the catalogue into siteDatasets
    // (checkingUpdates while it runs), records the contact, keeps the error in updateError, then asks for the newest
    // release. `done` runs once at the end (also when nothing was due); emits changed().
    void checkUpdatesNow(const Allowed& allowed, Library& library, std::function<void()> done = {});
    // The release query alone: keeps its answer through noteLatestApp, then emits changed().
    void askAppVersion(std::function<void()> done = {});
    void noteLatestApp(const std::optional<QString>& build, const QString& url);
    // Installed packs whose build differs from a non-empty catalogue build; 0 without a catalogue.
    int updatesWaiting(const QHash<QString, QString>& installedBuilds) const;
    // The stored "update_check_last"; nothing when unset or unreadable.
    std::optional<QDateTime> lastUpdateCheck() const;
    // Records a website contact and emits changed(); contact() records it quietly.
    void noteContact(bool ok);
    void contact(bool ok);

    // --- Results ---
    const std::optional<QDateTime>& contactAt() const { return m_contactAt; } // local time
    bool contactOk() const { return m_contactOk; }
    const std::optional<QList<DatasetInfo>>& siteDatasets() const { return m_siteDatasets; }
    // The library screen keeps its own fetch here too.
    void setSiteDatasets(QList<DatasetInfo> list) { m_siteDatasets = std::move(list); }
    const std::optional<QString>& updateError() const { return m_updateError; }
    bool checkingUpdates() const { return m_checkingUpdates; }
    const std::optional<QString>& latestAppBuild() const { return m_latestAppBuild; }
    const std::optional<QString>& latestAppUrl() const { return m_latestAppUrl; }

    bool tidyRunning() const { return m_tidyTimer.isActive(); }
    // Milliseconds until the tidying timer fires next; -1 when it does not run.
    int tidyRemainingMs() const { return m_tidyTimer.remainingTime(); }
    bool pruneRunning() const { return m_pruneTimer.isActive(); }
    bool heatRunning() const { return m_heatTimer.isActive(); }

Q_SIGNALS:
    void changed();

private:
    bool takeDaily(const QString& key);
    void stopPrune();
    void stopHeat();

    SettingsAccess m_settings;
    Hooks m_hooks;
    Clock m_clock;
    SessionLog* m_log;
    Intervals m_intervals;
    QTimer m_tidyTimer;
    QTimer m_pruneTimer;
    QTimer m_heatTimer;
    bool m_tidyPeriodic = false;
    bool m_heatPeriodic = false;
    std::optional<QDateTime> m_contactAt;
    bool m_contactOk = false;
    std::optional<QList<DatasetInfo>> m_siteDatasets;
    std::optional<QString> m_updateError;
    bool m_checkingUpdates = false;
    std::optional<QString> m_latestAppBuild;
    std::optional<QString> m_latestAppUrl;
};

// The settings' time form: UTC with three digits of milliseconds and "Z".
QString settingTime(const QDateTime& time);

} // namespace qf
