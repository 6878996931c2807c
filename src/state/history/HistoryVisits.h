#pragma once
// The history side of reading: the one reading visit (the "read" line that stands for the reader's
// stay in a chapter) and where in it the reader left off, read lines for selected verses, replaying a
// line, which line one history step back or forward opens, whether the device back steps back in
// history, and the keeping choice. Lines are written through UserStore, which decides whether a
// visit refreshes the newest line or adds one. Store errors pass to the caller, except in the cut.
//
// The history facet owns one, made right after the user store. Reading::apply ends the visit
// (endVisit), then records the new one (recordVisit(true)); Reading::selectVerse records a visit
// at the verse (recordVisit(false)); StartSequence seeds the first visit (seedVisit); the search
// screen says which query it shows (setSearchShown). The rest is called through History one to one.

#include <functional>
#include <optional>

#include <QObject>
#include <QString>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"
#include "state/history/HistoryKeep.h"
#include "state/reading/PlaceSource.h"
#include "state/reading/ReadingPlace.h"
#include "state/view/Tabs.h"

namespace qf {

class LangDb;
class UserStore;

// What the visits read of the application state beside the place, all on the interface thread.
struct HistoryHost
{
    std::function<Tab()> tab;
    std::function<void(qint64 seq)> seen; // ReadingRun::seen with the current placeVersion
    std::function<void()> notify;         // listeners
    std::function<qint64()> clock;        // ms since the epoch
};

// The pending left-off place of a visit.
struct LeftOff
{
    qint64 visitId = 0;
    Ref kjv;
    Ref native;

    friend bool operator==(const LeftOff&, const LeftOff&) = default;
};

class HistoryVisits : public QObject
{
    Q_OBJECT

public:
    HistoryVisits(UserStore& store, PlaceSource& places, HistoryHost host, QObject* parent = nullptr);

    // Sets backFloor to the highest line id and installs the store's line hooks, which call into
    // this object: the store must write no line after it is gone. Run once at start.
    void start();

    // Writes or refreshes the read line of the current place (the selected verse's unit, else the
    // chapter's first) and makes it the visit. Nothing without units, for a unit covering no King
    // James verse, or while history is not recorded.
    void recordVisit(bool newPage = true);
    // At an arrival while no visit is current (the place shown since the start was never recorded,
    // as on a fresh device): records that place first, with where the reader rests in it, so that
    // the arrival is one history step from it like every later one. Nothing while a visit is current.
    void recordUnrecordedPlace();
    // Makes the line the current visit, writing the former visit's pending place first.
    void setReading(std::optional<qint64> id, const QString& lang);
    // Ends the visit at an arrival.
    void endVisit() { setReading(std::nullopt, QString()); }
    void clearRestUnit() { m_restUnit.reset(); }
    // The reader rests on a unit. A unit covering no King James verse is ignored.
    void notePlace(const Unit& unit);
    // Writes the pending left-off place into its line.
    void flushPlace();
    // A selected verse read in a language; nothing for a unit covering no King James verse or while
    // history is not recorded. Notifies when a line was written.
    std::optional<qint64> recordVerse(const QString& lang, const Unit& unit);
    // Reopens a read line (its fresh copy when still the same place) and continues that visit.
    void replayRead(const HistoryEntry& entry, const QString& lang);
    // The line one step back (direction < 0) or forward would open; nothing when there is none.
    std::optional<HistoryEntry> histTarget(int direction);
    // History stepping opened the line. Notifies.
    void histMoved(const HistoryEntry& entry);
    void forgetBackSteps(bool cleared = false);
    // Whether the screen shows what the line stands for.
    bool viewIs(const HistoryEntry& entry) const;
    // Seeds the visit from the newest line when it is a read line of the primary language in the
    // current chapter (its place or its left-off place).
    void seedVisit();

    // The keeping choice as the settings hold it now.
    HistoryKeep historyKeep() const;
    // Stores the choice, cuts once at once, notifies.
    void setHistoryKeep(const HistoryKeep& keep);
    // Lines and spans a cut by `keep` would remove now.
    int historyCutCount(const HistoryKeep& keep) const;
    // The keeping rule, once per run (again after setHistoryKeep). Errors are reported; 0 then.
    int cutHistoryOnce();
    // Every line and span, and the resume point; the visit fields stay and nothing is notified.
    void clearHistory();

    std::optional<qint64> visitId() const { return m_visitId; }
    const QString& visitLang() const { return m_visitLang; }
    const std::optional<LeftOff>& leftOff() const { return m_leftOff; }
    const std::optional<Unit>& restUnit() const { return m_restUnit; }
    std::optional<qint64> historyPos() const { return m_historyPos; }
    qint64 backFloor() const { return m_backFloor; }
    bool newSinceFloor() const { return m_newSinceFloor; }
    // Whether the device back action steps back in history; follows each change one queued task later.
    bool deviceBack() const { return m_deviceBack; }
    bool historyCutDone() const { return m_historyCutDone; }
    const QString& searchShown() const { return m_searchShown; }
    void setSearchShown(const QString& query) { m_searchShown = query.trimmed(); }

Q_SIGNALS:
    void deviceBackChanged(bool deviceBack);

private:
    // Steps 4 and 5 of recording: the line becomes the visit and, when it is another line than before
    // and not a new page, gets the place the reader rests on.
    void moveVisit(qint64 id, bool newPage);
    void syncDeviceBack();

    UserStore& m_store;
    PlaceSource& m_places;
    HistoryHost m_host;
    std::optional<qint64> m_visitId;
    QString m_visitLang;
    std::optional<LeftOff> m_leftOff;
    std::optional<Unit> m_restUnit;
    std::optional<qint64> m_historyPos;
    qint64 m_backFloor = 0;
    bool m_newSinceFloor = false;
    bool m_deviceBack = false;
    bool m_historyCutDone = false;
    QString m_searchShown;
};

} // namespace qf
