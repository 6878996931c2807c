#pragma once
// The history facet of the application state: the reading visit and its left-off place, read
// lines, replaying, stepping back and forward, the device back and the keeping choice. Before the
// start made the user store every operation does nothing or answers empty; store errors pass to the
// caller.

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"
#include "state/history/HistoryKeep.h"

namespace qf {

class AppState;
class HistoryVisits;
class UserStore;

class History
{
public:
    explicit History(AppState& state);
    ~History();

    // The reader rests on a unit: its pending left-off place; starts the reading run.
    void notePlace(const Unit& unit);
    // Writes the pending left-off place into the visit's line.
    void flushPlace();
    // A selected verse read in a language; the line id, nothing while history is not recorded.
    std::optional<qint64> recordVerse(const QString& lang, const Unit& unit);
    // Reopens a read line in a language and continues that visit.
    void replayRead(const HistoryEntry& entry, const QString& lang);
    // The line one history step back (direction < 0) or forward would open.
    std::optional<HistoryEntry> histTarget(int direction);
    // History stepping opened the line. Notifies.
    void histMoved(const HistoryEntry& entry);
    void forgetBackSteps(bool cleared = false);
    // Whether the screen shows what the line stands for.
    bool viewIs(const HistoryEntry& entry) const;
    HistoryKeep historyKeep() const;
    // Stores the choice, cuts once at once and notifies.
    void setHistoryKeep(const HistoryKeep& keep);
    // Lines and spans a cut by `keep` would remove now.
    int historyCutCount(const HistoryKeep& keep) const;
    // The keeping rule, once per run; the number of lines and spans removed.
    int cutHistoryOnce();
    // Every line and span; the visit fields stay and nothing is notified.
    void clearHistory();
    // Empties the visit counts and counts the whole history again, step by step on timers.
    void recountHeat();
    // Empties the visit counts; only history written from now on counts. The history stays. Notifies.
    void startHeatFresh();
    // Empties the visit counts and counts the history from `sinceMs` on again, step by step on
    // timers. Notifies.
    void recountHeatFrom(qint64 sinceMs);
    // The line history stepping moved to; nothing at the newest line.
    std::optional<qint64> historyPos() const;
    std::optional<qint64> visitId() const;
    // The unit the reader last came to rest on (notePlace); nothing since an arrival.
    std::optional<Unit> restUnit() const;
    // Whether the device back steps back in history; AppState::deviceBackChanged follows it.
    bool deviceBack() const;
    // A topic page opened from a list: a "topic" line of "source|name" in the language (only the
    // newest line's time when it is the same). Nothing while history is not recorded; store errors
    // pass to the caller.
    void recordTopic(const QString& lang, const QString& source, const QString& name);
    // An original-language chapter place ("book.chapter.verse" of the original numbering) read beside
    // the edition `lang`; `notify` tells the listeners. The line's id; nothing while history is not
    // recorded.
    std::optional<qint64> recordOriginal(const QString& lang, const QString& extra, bool notify);
    // Moves that line on, telling the listeners; false when the line is gone.
    bool moveOriginal(qint64 id, const QString& extra);
    // The search screen's trimmed query, for viewIs of search lines.
    void setSearchShown(const QString& query);
    // The search tab's way to record the search it shows (a query typed that reads as no verse
    // reference); stepping back from that tab runs it first. Empty: nothing to record.
    void setShownSearchRecorder(std::function<void()> recorder) { m_recordShownSearch = std::move(recorder); }
    void recordShownSearch() const;

    // --- The lines as pages, for lists that read them lazily ---

    // The next page of lines (or of trail spans) after the cursor of the previous page, within an
    // optional time range (ms); an empty last page before the user store exists. Store errors pass
    // to the caller.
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
    // Deletes one line, or the span a negative id names; raises linesVersion. Notifies nothing.
    void removeLine(qint64 id);
    // While off, opening a line writes no new one (a replay); on again however the replay ends.
    void setRecording(bool on);

    // --- For the start and the arrivals ---

    // Makes the visits on the new user store and starts them.
    void attach(UserStore& user);
    // Null before the start made the user store.
    HistoryVisits* visits() const { return m_visits.get(); }

private:
    AppState& m_state;
    std::unique_ptr<HistoryVisits> m_visits;
    std::function<void()> m_recordShownSearch;
};

} // namespace qf
