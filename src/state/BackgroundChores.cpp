/*
 * Runs the chores that must not hold up the reader: tidying and pruning the problem records,
 * counting history in steps, and asking once a day for updates. Timers drive the first two kinds
 * of work, each beginning after a delay and then repeating, with long jobs cut into steps that
 * stop once a step reports nothing left. The daily check passes a gate that writes its time stamp
 * first, then fetches the manifest, then asks for the latest app version, and announces the
 * outcome through changed(). Settings and outside work are reached only through the functions
 * handed in, several of which may be left empty.
 */
#include "state/BackgroundChores.h"

#include <exception>

#include "data/packs/Library.h"
#include "platform/ErrorReport.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/NetGate.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// Kept in 64 bits because 25 days already exceed a 32-bit int: 25 × 86,400,000 = 2,160,000,000.
constexpr qint64 kDayMs = 24LL * 3600 * 1000;

} // namespace

// Written in UTC, so a stored stamp does not shift with the time zone; takeDaily() reads it back
// with parseIsoTime().
QString settingTime(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

BackgroundChores::BackgroundChores(SettingsAccess settings, Hooks hooks, Clock clock, SessionLog* log, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_hooks(std::move(hooks)), m_clock(std::move(clock)), m_log(log)
{
    m_tidyTimer.setSingleShot(true);
    connect(&m_tidyTimer, &QTimer::timeout, this, [this] {
        // One timer plays two parts: its first, single shot runs tidyNow(), which turns it into
        // the repeating timer that only prunes.
        if (m_tidyPeriodic)
            prune();
        else
            tidyNow();
    });
    connect(&m_pruneTimer, &QTimer::timeout, this, &BackgroundChores::pruneTick);
    m_heatTimer.setSingleShot(true);
    connect(&m_heatTimer, &QTimer::timeout, this, [this] {
        if (!m_heatPeriodic) {
            // The first tick after the 2 s wait turns into the periodic one.
            m_heatPeriodic = true;
            m_heatTimer.setSingleShot(false);
            m_heatTimer.start(m_intervals.heatStepMs);
        }
        // Must follow the restart above: if this first step finds nothing more to do, it stops the
        // timer, and a later start would set it going again.
        heatTick();
    });
}

void BackgroundChores::tidyProblemRecordLater()
{
    // A repeated call begins the wait anew and makes the next shot a full tidy again, even if
    // periodic pruning had already begun.
    m_tidyTimer.stop();
    m_tidyPeriodic = false;
    m_tidyTimer.setSingleShot(true);
    m_tidyTimer.start(m_intervals.tidyDelayMs);
}

void BackgroundChores::tidyNow()
{
    try {
        for (const QString& key : {u"errors_waiting"_s, u"error_reports"_s, u"diag_sent_until"_s, u"diag_range"_s})
            if (m_settings.read && m_settings.read(key).has_value() && m_settings.clear)
                m_settings.clear(key);
        if (m_hooks.tidyCommunityQueue)
            m_hooks.tidyCommunityQueue();
    } catch (...) {
        // Tidying is best effort; the next start tries again.
    }
    // A block of its own, so that a failure while tidying does not keep the community from being
    // prepared.
    try {
        if (m_hooks.prepareCommunity)
            m_hooks.prepareCommunity();
    } catch (const std::exception& error) {
        reportException(error, u"prepare community"_s);
    }
    prune();
    m_tidyTimer.stop();
    m_tidyPeriodic = true;
    m_tidyTimer.setSingleShot(false);
    m_tidyTimer.start(m_intervals.tidyEveryMs);
}

void BackgroundChores::prune()
{
    try {
        // Seven days when no hook supplies a number. Zero or less leaves the session log uncut.
        const int days = m_hooks.problemKeepDays ? m_hooks.problemKeepDays() : 7;
        if (days > 0) {
            SessionLog& log = m_log ? *m_log : sessionLog();
            log.forgetBefore(utcIso(m_clock().addMSecs(-qint64(days) * kDayMs)));
        }
        // An active timer means that pruneTick() is still working through the record, so no second
        // run is begun.
        if (m_pruneTimer.isActive())
            return;
        ProblemRecord* record = installedProblemRecord();
        // The first step is taken at once; the timer starts only if pruneStep() says that more is
        // left.
        if (record && record->pruneStep())
            m_pruneTimer.start(m_intervals.pruneStepMs);
    } catch (...) {
        // Pruning cannot report into the record it prunes; the next start prunes again.
    }
}

void BackgroundChores::pruneTick()
{
    bool more = false;
    try {
        ProblemRecord* record = installedProblemRecord();
        more = record && record->pruneStep();
    } catch (...) {
        // Pruning cannot report into the record it prunes; the next start prunes again.
        more = false;
    }
    if (!more)
        stopPrune();
}

void BackgroundChores::stopPrune()
{
    m_pruneTimer.stop();
}

void BackgroundChores::countHeatLater()
{
    // A wait or a count is already under way, and restarting the timer would put it off.
    if (m_heatTimer.isActive())
        return;
    bool owed = false;
    try {
        // A missing hook or a failed question both leave owed false, so no counting starts.
        owed = m_hooks.heatOwed && m_hooks.heatOwed();
    } catch (const std::exception& error) {
        reportException(error, u"count history for the picker"_s);
    }
    if (!owed)
        return;
    m_heatPeriodic = false;
    m_heatTimer.setSingleShot(true);
    m_heatTimer.start(m_intervals.heatDelayMs);
}

void BackgroundChores::heatTick()
{
    bool more = false;
    try {
        more = m_hooks.heatFillStep && m_hooks.heatFillStep();
    } catch (const std::exception& error) {
        reportException(error, u"count history for the picker"_s);
        more = false;
    }
    // A failed step ends the count as a finished one does, so the same error is not reported at
    // every tick.
    if (!more)
        stopHeat();
}

void BackgroundChores::stopHeat()
{
    m_heatTimer.stop();
    m_heatPeriodic = false;
}

// Answers whether the daily task may run now, and claims the day by writing the stamp before the
// work starts. A check that fails afterwards therefore still uses up its day. If the stamp cannot
// be written the answer is false, since otherwise every call would find the task due.
bool BackgroundChores::takeDaily(const QString& key)
{
    const QDateTime now = m_clock().toUTC();
    try {
        const std::optional<QString> stored = m_settings.read ? m_settings.read(key) : std::nullopt;
        if (stored) {
            // A stamp that cannot be parsed counts as none. With a stamp from Monday 10:00,
            // Tuesday 09:59 is too early and Tuesday 10:00 is due.
            const std::optional<QDateTime> last = parseIsoTime(*stored);
            // A stamp in the future (a clock set back) makes the check due at once.
            if (last && now >= *last && last->msecsTo(now) < kDayMs)
                return false;
        }
        if (!m_settings.write)
            return false;
        m_settings.write(key, settingTime(now));
    } catch (const std::exception& error) {
        reportException(error, u"daily check stamp"_s);
        return false;
    }
    return true;
}

bool BackgroundChores::takeDailyCheck(const Allowed& allowed)
{
    // Tested before takeDaily(), because that writes the stamp: a check that is not allowed must
    // not use up the day.
    if (!allowed.checkOnStart || NetGate::instance().offline() || !allowed.hasData)
        return false;
    return takeDaily(u"update_check_last"_s);
}

bool BackgroundChores::takeDailyNotes(const Allowed& allowed)
{
    if (!allowed.dailyNotesPull || NetGate::instance().offline() || !allowed.hasData)
        return false;
    return takeDaily(u"notes_daily_last"_s);
}

void BackgroundChores::checkUpdatesNow(const Allowed& allowed, Library& library, std::function<void()> done)
{
    // Without a data site there is nothing to ask: no stamp, no contact, no error.
    if (!library.hasSite() || !takeDailyCheck(allowed)) {
        // Called on this path too, so the caller can count on it whether or not a check took
        // place.
        if (done)
            done();
        return;
    }
    m_checkingUpdates = true;
    Q_EMIT changed();
    library.fetchManifest(this, [this, done](Result<QList<DatasetInfo>> list) {
        if (list.isOk()) {
            m_siteDatasets = list.value();
            m_updateError.reset();
            contact(true);
        } else {
            const Error& error = list.error();
            // The site did answer, so the contact counts as good. The dataset list from an earlier
            // check stays in place here and in the failures below.
            if (error.kind == ErrorKind::AppTooOld) {
                m_updateError = u"app.app_too_old"_s;
                contact(true);
            } else if (error.kind == ErrorKind::Offline) {
                // Being offline is not reported, and an earlier m_updateError stays as it was.
                contact(false);
            } else {
                m_updateError = error.key;
                contact(false);
                reportError(failureKind(error.kind), error.toString(), u"daily update check"_s);
            }
        }
        m_checkingUpdates = false;
        // Asked whatever the manifest brought. The changed() that follows it also announces the
        // end of m_checkingUpdates.
        askAppVersion(done);
    });
}

void BackgroundChores::askAppVersion(std::function<void()> done)
{
    if (!m_hooks.askLatestApp) {
        Q_EMIT changed();
        if (done)
            done();
        return;
    }
    m_hooks.askLatestApp([this, done](std::optional<QString> build, QString url) {
        noteLatestApp(build, build ? url : QString());
        if (done)
            done();
    });
}

// Keeps build and address together: without a build there is no address either, whatever was
// passed.
void BackgroundChores::noteLatestApp(const std::optional<QString>& build, const QString& url)
{
    m_latestAppBuild = build;
    m_latestAppUrl = build ? std::optional<QString>(url) : std::nullopt;
    Q_EMIT changed();
}

// Counts installed datasets whose build on the site differs from the local one, in either
// direction; entries without a build time are skipped. With a at 1 and b at 2 installed, a site
// offering a at 1, b at 3 and c at 4 gives 1. Zero also stands for no list fetched yet.
int BackgroundChores::updatesWaiting(const QHash<QString, QString>& installedBuilds) const
{
    if (!m_siteDatasets)
        return 0;
    int count = 0;
    for (const DatasetInfo& entry : *m_siteDatasets) {
        const auto installed = installedBuilds.constFind(entry.name);
        if (installed != installedBuilds.cend() && !entry.builtAt.isEmpty() && entry.builtAt != *installed)
            ++count;
    }
    return count;
}

// Gives the stamp that takeDaily() wrote, so it is the time the last check began and says nothing
// of its success.
std::optional<QDateTime> BackgroundChores::lastUpdateCheck() const
{
    try {
        const std::optional<QString> stored = m_settings.read ? m_settings.read(u"update_check_last"_s) : std::nullopt;
        return stored ? parseIsoTime(*stored) : std::nullopt;
    } catch (const std::exception& error) {
        reportException(error, u"last update check"_s);
        return std::nullopt;
    }
}

// Sends no signal, because checkUpdatesNow() has more to change before listeners should look;
// noteContact() is the form that announces at once.
void BackgroundChores::contact(bool ok)
{
    m_contactAt = m_clock().toLocalTime();
    m_contactOk = ok;
}

void BackgroundChores::noteContact(bool ok)
{
    contact(ok);
    Q_EMIT changed();
}

} // namespace qf
