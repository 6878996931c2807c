#pragma once
// The record of the current run, rewritten whole into its store after every change, so that the next
// start can tell a run that stopped while on the screen (a crash or a kill) and show how it looked:
// start, build, place, the last 20 events and the last error. Every event text is scrubbed first.
// Nothing here fails outward. One instance per process: sessionLog().

#include <memory>
#include <optional>

#include <QDateTime>
#include <QString>

#include "platform/Json.h"
#include "platform/UtcTime.h"

namespace qf {

class SessionLogStore;

class SessionLog
{
public:
    // buildStamp: twelve digits, year to minute in UTC; defaults to the stamp of this build.
    explicit SessionLog(Clock clock = systemNow, QString buildStamp = {});

    // The build stamp compiled into this program.
    static QString builtStamp();

    // Starts this run's record over what the store held: an earlier run found "front" becomes the
    // last stop. Events noted before begin are kept after the start event.
    void begin(std::shared_ptr<SessionLogStore> store, const QString& platform);

    // Adds an event (a navigation event when nav) and writes.
    void note(const QString& text, bool nav = false);
    // A new place text: remembered; unless recording is off, stored with the event "at " + text.
    void place(const QString& text);
    // The application came to the front (true) or went away; only a change is recorded.
    void front(bool inFront);
    // Stamps "seen" unless recording is off.
    void alive();
    // The last error (message cut to 200 characters) and its event.
    void error(const QString& kind, const QString& message);
    // Recording on or off. Off while on writes "state" "off" once; off at start shows the earlier
    // record and leaves the file as it is; on after off starts a record that keeps events and error.
    void setKeep(bool on);
    // Whether setKeep was called in this run.
    bool keepDecided() const { return m_keep != Keep::Undecided; }
    // Drops events, the error and the last stop older than the UTC time text; true when something
    // was dropped (and then written). Does nothing while recording is not decided.
    bool forgetBefore(const QString& cutoff);
    // Empties the record; with recording off the store is emptied too.
    void clear();
    // Forgets the last stop and writes.
    void clearLastStop();

    // A copy of the record (without "last_stop").
    Json current() const { return m_record; }
    // How an earlier run stopped on the screen: {"at", "record"}; nothing when none.
    const std::optional<Json>& lastStop() const { return m_lastStop; }
    // The last place text given ("" at first).
    const QString& placeText() const { return m_place; }

    // The English sentence of how a stop ended; an unparseable "at" counts as now.
    QString stopLineOf(const Json& stop) const;
    // The sentence for a stopped record and the time the next run started.
    static QString stopLine(const Json& record, const QDateTime& nextStart);

private:
    enum class Keep
    {
        Undecided,
        On,
        Off,
    };

    QString now() const;
    QString stateText() const;
    void addEvent(const QString& text, bool nav);
    void write(bool forced = false);
    void showEarlier();
    void resume();

    Clock m_clock;
    QString m_build;
    QString m_platform;
    std::shared_ptr<SessionLogStore> m_store;
    Json m_record;
    std::optional<Json> m_lastStop;
    std::optional<Json> m_earlierStop;
    std::optional<Json> m_earlierRecord;
    Keep m_keep = Keep::Undecided;
    bool m_fresh = true;
    bool m_stoppedOnScreen = false;
    bool m_front = true;
    QString m_place;
};

// The process-wide session log, made on first use.
SessionLog& sessionLog();
// Tests only: replaces the process-wide log with a fresh one.
void resetSessionLog(Clock clock = systemNow, QString buildStamp = {});

// Notes page, dialog and sheet openings above the first page and every closing.
class SessionLogObserver
{
public:
    enum class RouteKind
    {
        Page,
        Dialog,
        Popup, // bottom sheets, menus, drop-down lists
        Other,
    };

    explicit SessionLogObserver(SessionLog& log) : m_log(log) {}

    void pushed(const QString& name, RouteKind kind);
    void popped(const QString& name, RouteKind kind);
    int depth() const { return m_depth; }

private:
    static QString nameOf(const QString& name, RouteKind kind);

    SessionLog& m_log;
    int m_depth = 0;
};

} // namespace qf
