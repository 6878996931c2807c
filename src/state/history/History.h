#pragma once
// The history facet of the application state: the one reading visit (the "read" line that stands
// for the reader's stay in a chapter) and where in it the reader left off, read lines for selected
// verses, replaying a line, which line one history step back or forward opens, whether the device
// back steps back in history, the keeping choice, and the lines as pages. Lines are written through
// UserStore, which decides whether a visit refreshes the newest line or adds one.
//
// The facet lives as long as the state; until the start gives it the user store every operation
// does nothing or answers empty. Store errors pass to the caller, except in the cut. Reading ends
// the visit at an arrival (endVisit) and records the new one (recordVisit(true)); selecting a verse
// records a visit at the verse (recordVisit(false)); the start seeds the first visit (seedVisit).

#include <functional>
#include <optional>

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"
#include "state/history/HistoryKeep.h"
#include "state/reading/PlaceSource.h"
#include "state/reading/ReadingPlace.h"
#include "state/view/Tabs.h"

namespace qf {

class UserStore;

// What the history reads of the application state beside the place, all on the interface thread.
struct HistoryHost
{
    std::function<Tab()> tab;
    std::function<void(qint64 seq)> seen; // Reading::noteRestingUnit
    std::function<void()> notify;         // listeners
    std::function<qint64()> clock;        // ms since the epoch
    std::function<void()> countHeatLater; // the chore that counts visits step by step
};

// The pending left-off place of a visit.
struct LeftOff
{
    qint64 visitId = 0;
    Ref kjv;
    Ref native;

    friend bool operator==(const LeftOff&, const LeftOff&) = default;
};

class History : public QObject
{
    Q_OBJECT

public:
    History(PlaceSource& places, HistoryHost host, QObject* parent = nullptr);
    ~History() override;

    // Takes the new user store: sets the back floor to the highest line id and installs the store's
    // line hooks (removed again when the facet goes). Run once at start.
    void attach(UserStore& user);

    // --- The visit ---

    // Writes or refreshes the read line of the current place (the selected verse's unit, else the
    // chapter's first) and makes it the visit. Nothing without units, for a unit covering no King
    // James verse, or while history is not recorded.
    void recordVisit(bool newPage = true);
    // At an arrival while no visit is current (the place shown since the start was never recorded,
    // as on a fresh device): records that place first, with where the reader rests in it, so that
    // the arrival is one history step from it like every later one. Nothing while a visit is current.
    void recordUnrecordedPlace();
    // Ends the visit at an arrival, writing its pending place, and forgets where the reader rested.
    void endVisit();
    // Seeds the visit from the newest line when it is a read line of the primary language in the
    // current chapter (its place or its left-off place).
    void seedVisit();
    // The reader rests on a unit: its pending left-off place; starts the reading run. A unit
    // covering no King James verse is ignored.
    void notePlace(const Unit& unit);
    // Writes the pending left-off place into the visit's line.
    void flushPlace();
    // A selected verse read in a language; the line id, nothing for a unit covering no King James
    // verse or while history is not recorded. Notifies when a line was written.
    std::optional<qint64> recordVerse(const QString& lang, const Unit& unit);
    // Reopens a read line (its fresh copy when still the same place) and continues that visit.
    void replayRead(const HistoryEntry& entry, const QString& lang);

    std::optional<qint64> visitId() const { return m_visitId; }
    const std::optional<LeftOff>& leftOff() const { return m_leftOff; }
    // The unit the reader last came to rest on (notePlace); nothing since an arrival.
    const std::optional<Unit>& restUnit() const { return m_restUnit; }

    // --- Stepping ---

    // The line one history step back (direction < 0) or forward would open; nothing when there is none.
    std::optional<HistoryEntry> histTarget(int direction);
    // History stepping opened the line. Notifies.
    void histMoved(const HistoryEntry& entry);
    void forgetBackSteps(bool cleared = false);
    // Whether the screen shows what the line stands for.
    bool viewIs(const HistoryEntry& entry) const;
    // The line history stepping moved to; nothing at the newest line.
    std::optional<qint64> historyPos() const { return m_historyPos; }
    // Whether the device back steps back in history; follows each change one queued task later.
    bool deviceBack() const { return m_deviceBack; }
    // The search screen's trimmed query, for viewIs of search lines.
    void setSearchShown(const QString& query) { m_searchShown = query.trimmed(); }
    // The search tab's way to record the search it shows (a query typed that reads as no verse
    // reference); stepping back from that tab runs it first. Empty: nothing to record.
    void setShownSearchRecorder(std::function<void()> recorder) { m_recordShownSearch = std::move(recorder); }
    void recordShownSearch() const;

    // --- Other lines ---

    // A topic page opened from a list: a "topic" line of "source|name" in the language (only the
    // newest line's time when it is the same). Nothing while history is not recorded.
    void recordTopic(const QString& lang, const QString& source, const QString& name);
    // A word study of Strong's numbers ("G25;G26") opened for the edition `lang`: a "strongs" line.
    // Nothing while history is not recorded.
    void recordStrongs(const QString& lang, const QString& numbers);
    // How often the user read each verse, for ranking examples; empty before the user store exists.
    QHash<Ref, int> ownVerseScores() const;
    // An original-language chapter place ("book.chapter.verse" of the original numbering) read beside
    // the edition `lang`; `notify` tells the listeners. The line's id; nothing while history is not
    // recorded.
    std::optional<qint64> recordOriginal(const QString& lang, const QString& extra, bool notify);
    // Moves that line on, telling the listeners; false when the line is gone.
    bool moveOriginal(qint64 id, const QString& extra);

    // --- Keeping and counting ---

    // The keeping choice as the settings hold it now.
    HistoryKeep historyKeep() const;
    // Stores the choice, cuts once at once and notifies.
    void setHistoryKeep(const HistoryKeep& keep);
    // Lines and spans a cut by `keep` would remove now.
    int historyCutCount(const HistoryKeep& keep) const;
    // The keeping rule, once per run (again after setHistoryKeep). Errors are reported; 0 then.
    int cutHistoryOnce();
    // Every line and span, and the resume point; the visit fields stay and nothing is notified.
    void clearHistory();
    // Empties the visit counts and counts the whole history again, step by step on timers.
    void recountHeat();
    // Empties the visit counts; only history written from now on counts. The history stays. Notifies.
    void startHeatFresh();
    // Empties the visit counts and counts the history from `sinceMs` on again, step by step on
    // timers. Notifies.
    void recountHeatFrom(qint64 sinceMs);
    // The visit counts per book, per chapter of a book and per verse of a chapter; empty before the
    // user store exists.
    QMap<int, int> heatBooks() const;
    QMap<int, int> heatChapters(int book) const;
    QMap<int, int> heatVerses(int book, int chapter) const;

    // --- The lines as pages, for lists that read them lazily ---

    // The next page of lines (or of trail spans) after the cursor of the previous page, within an
    // optional time range (ms); an empty last page before the user store exists.
    HistoryPageOf linesPage(std::optional<qint64> beforeId, std::optional<qint64> beforeTime,
                            std::optional<qint64> fromMs, std::optional<qint64> toMs) const;
    HistoryPageOf trailPage(std::optional<qint64> beforeId, std::optional<qint64> beforeTime,
                            std::optional<qint64> fromMs, std::optional<qint64> toMs) const;
    // Raised whenever the lines change; 0 before the user store exists.
    qint64 linesVersion() const;
    // Spans of the reading trail; 0 before the user store exists.
    int trailCount() const;
    // Neither a line nor a span (also before the user store exists).
    bool historyEmpty() const;
    // The earliest line time or span end; nothing when there is neither.
    std::optional<QDateTime> oldestTime() const;
    // The lines from `time` on (all without one), for the problem report; empty while not open.
    QList<HistoryEntry> linesSince(const std::optional<QDateTime>& time) const;
    // Deletes one line, or the span a negative id names; raises linesVersion. Notifies nothing.
    void removeLine(qint64 id);
    // While off, opening a line writes no new one (a replay); on again however the replay ends.
    void setRecording(bool on);

    // Sends linesChanged() when the stored lines moved since it last did.
    void announceLineMoves();

Q_SIGNALS:
    void deviceBackChanged(bool deviceBack);
    // History lines were written, removed or kept differently.
    void linesChanged();
    // The place in history moved (a step back or forward, or the steps were forgotten).
    void positionChanged();
    // The keeping choice changed.
    void keepChanged();

private:
    // Makes the line the current visit, writing the former visit's pending place first.
    void setReading(std::optional<qint64> id, const QString& lang);
    // The line becomes the visit and, when it is another line than before and not a new page, gets
    // the place the reader rests on.
    void moveVisit(qint64 id, bool newPage);
    void syncDeviceBack();

    PlaceSource& m_places;
    HistoryHost m_host;
    UserStore* m_store = nullptr;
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
    std::function<void()> m_recordShownSearch;
    qint64 m_announcedLines = 0;
};

} // namespace qf
