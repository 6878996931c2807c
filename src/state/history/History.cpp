/*
 * Tracks one current visit, the id of a read line, and one pending left-off place that reaches the
 * store when flushPlace runs. Resting places come in through notePlace, and setReading flushes
 * before it changes the visit. For stepping, histTarget picks a line and histMoved remembers it in
 * m_historyPos, until the store's beforeLine hook or a move to the newest line clears it. Methods
 * that may have changed lines call announceLineMoves, which compares version numbers and signals
 * when they differ.
 */
#include "state/history/History.h"

#include <exception>

#include <QTimer>

#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/ResumeStore.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The verse is left out of the comparison: a ref to John 3:16 matches a place anywhere in John 3.
// A missing ref matches nothing.
bool inChapter(const std::optional<Ref>& ref, const NativePlace& place)
{
    return ref && ref->book == place.book && ref->chapter == place.chapter;
}

} // namespace

History::History(PlaceSource& places, HistoryHost host, QObject* parent)
    : QObject(parent), m_places(places), m_host(std::move(host))
{
}

History::~History()
{
    // The hooks capture `this`, so they are taken out before the facet goes, as the store may live
    // longer.
    if (m_store) {
        m_store->beforeLine = nullptr;
        m_store->afterNewLine = nullptr;
    }
}

void History::attach(UserStore& user)
{
    m_store = &user;
    m_backFloor = m_store->highestHistoryId();
    // A line being written ends any stepping: the next step back starts from the newest line
    // again.
    m_store->beforeLine = [this] {
        m_historyPos.reset();
        syncDeviceBack();
    };
    m_store->afterNewLine = [this] {
        m_newSinceFloor = true;
        syncDeviceBack();
    };
}

void History::recordVisit(bool newPage)
{
    if (!m_store)
        return;
    LangDb* edition = m_places.lang();
    if (!edition)
        return;
    const NativePlace place = m_places.place();
    const std::optional<Unit> unit = anchorUnit(*edition, place);
    if (!unit || unit->kjv.isEmpty())
        return;
    const auto id =
        m_store->addRead(m_places.primaryLang(), unit->kjv.first(), unit->ref, place.verse.has_value(), newPage);
    // Without an id no line stands for this place, so the former visit stays current.
    if (!id)
        return;
    moveVisit(*id, newPage);
}

void History::endVisit()
{
    // setReading writes the pending place before the id is dropped. The resting unit is cleared as
    // well, or a later recordVisit(false) could put a place from the former chapter into the new
    // line.
    setReading(std::nullopt, QString());
    m_restUnit.reset();
}

void History::recordUnrecordedPlace()
{
    // Passing false lets moveVisit carry the resting unit into the new line.
    if (!m_visitId)
        recordVisit(false);
}

void History::moveVisit(qint64 id, bool newPage)
{
    const std::optional<qint64> previous = m_visitId;
    setReading(id, m_places.primaryLang());
    if (!newPage && previous != id && m_restUnit) {
        // Copied because notePlace takes a reference and assigns it to m_restUnit itself.
        const Unit rest = *m_restUnit;
        notePlace(rest);
    }
}

void History::setReading(std::optional<qint64> id, const QString& lang)
{
    if (id == m_visitId && lang == m_visitLang)
        return;
    // There is one slot for a pending place, so it is written out before the new visit's first
    // place can replace it.
    flushPlace();
    m_visitId = id;
    m_visitLang = lang;
}

void History::notePlace(const Unit& unit)
{
    if (!m_store)
        return;
    if (unit.kjv.isEmpty())
        return;
    // Kept even without a visit, so that recordUnrecordedPlace can later give the new line its
    // resting place.
    m_restUnit = unit;
    if (m_host.seen)
        m_host.seen(unit.seq);
    if (!m_visitId)
        return;
    const Ref kjv = unit.kjv.first();
    if (m_leftOff && m_leftOff->visitId == *m_visitId && m_leftOff->kjv == kjv)
        return;
    Ref native = unit.ref;
    // The visit's line may be in another language than the primary one, with its own verse
    // numbering. The King James verse is then looked up in that edition; if the edition or the
    // verse is not found, the unit's own ref is used.
    if (m_visitLang != m_places.primaryLang()) {
        if (LangDb* edition = m_places.edition(m_visitLang)) {
            if (const auto holder = edition->holder(kjv))
                native = holder->ref;
        }
    }
    m_leftOff = LeftOff{*m_visitId, kjv, native};
}

void History::flushPlace()
{
    if (!m_store || !m_leftOff)
        return;
    const LeftOff left = *m_leftOff;
    // Cleared before the write, so a place whose write throws is not tried again at the next
    // flush.
    m_leftOff.reset();
    m_store->setHistoryLeft(left.visitId, left.kjv, left.native);
}

std::optional<qint64> History::recordVerse(const QString& lang, const Unit& unit)
{
    if (!m_store)
        return std::nullopt;
    if (unit.kjv.isEmpty())
        return std::nullopt;
    const auto id = m_store->addRead(lang, unit.kjv.first(), unit.ref, true, false);
    if (!id)
        return std::nullopt;
    // A verse read in another language gets its line, but the visit stays with the primary text.
    if (lang == m_places.primaryLang())
        moveVisit(*id, false);
    announceLineMoves();
    m_host.notify();
    return id;
}

void History::replayRead(const HistoryEntry& entry, const QString& lang)
{
    if (!m_store)
        return;
    // Written first so that the stored copy read below holds the latest left-off place when the
    // current visit's own line is replayed.
    flushPlace();
    HistoryEntry line = entry;
    bool fresh = false;
    if (entry.id >= 1) {
        if (std::optional<HistoryEntry> stored = m_store->historyEntry(entry.id)) {
            // A line may have changed since the caller's copy was made. If it no longer stands for
            // the same verse, the caller's copy is opened and the visit is not continued.
            fresh = stored->kind == HistoryKind::Read && stored->kjv == entry.kjv;
            if (fresh)
                line = std::move(*stored);
        }
    }
    if (!line.kjv)
        return;
    m_places.openKjv(*line.kjv, line.leftKjv, lang);
    // Set after openKjv, since an endVisit during the opening would drop an id set before it.
    if (fresh)
        setReading(line.id, line.lang);
}

std::optional<HistoryEntry> History::histTarget(int direction)
{
    if (!m_store)
        return std::nullopt;
    flushPlace();
    const QList<HistoryEntry> newest = m_store->history(2);
    if (newest.isEmpty())
        return std::nullopt;
    // The line stepped to may have been deleted since. A step back then falls through to the
    // second newest line, and a step forward finds nothing.
    const bool present = m_historyPos && m_store->historyEntry(*m_historyPos).has_value();
    if (direction < 0) {
        if (!m_historyPos) {
            if (!viewIs(newest.first()))
                return newest.first();
        } else if (present) {
            return m_store->historyNext(*m_historyPos, true);
        }
        if (newest.size() > 1)
            return newest.at(1);
        return std::nullopt;
    }
    if (present)
        return m_store->historyNext(*m_historyPos, false);
    return std::nullopt;
}

void History::histMoved(const HistoryEntry& entry)
{
    if (!m_store)
        return;
    const QList<HistoryEntry> newest = m_store->history(1);
    // Standing at the newest line is stored as no position, which makes histTarget start from the
    // top again.
    if (!newest.isEmpty() && newest.first().id == entry.id)
        m_historyPos.reset();
    else
        m_historyPos = entry.id;
    syncDeviceBack();
    Q_EMIT positionChanged();
    announceLineMoves();
    m_host.notify();
}

void History::forgetBackSteps(bool cleared)
{
    if (!m_store)
        return;
    if (cleared)
        m_historyPos.reset();
    // A position that is kept now lies at or below the floor, so the device back stops stepping in
    // history although histTarget still works from there.
    m_backFloor = m_store->highestHistoryId();
    m_newSinceFloor = false;
    syncDeviceBack();
    Q_EMIT positionChanged();
}

bool History::viewIs(const HistoryEntry& entry) const
{
    const Tab tab = m_host.tab();
    if (entry.kind == HistoryKind::Read) {
        if (tab != Tab::Reader)
            return false;
        if (entry.id >= 1 && m_visitId && entry.id == *m_visitId)
            return true;
        return inChapter(entry.native, m_places.place());
    }
    if (entry.kind == HistoryKind::Strongs) {
        // A word study with a place counts as shown while the reader is in that chapter; one
        // without a place counts as shown on any tab.
        if (entry.native && (tab != Tab::Reader || !inChapter(entry.native, m_places.place())))
            return false;
        return true;
    }
    if (entry.kind == HistoryKind::Search)
        return tab == Tab::Search && m_searchShown.trimmed() == entry.extra.trimmed();
    // The remaining kinds count as shown, so a first step back passes over such a line to the
    // second newest.
    return true;
}

void History::seedVisit()
{
    if (!m_store)
        return;
    const QList<HistoryEntry> newest = m_store->history(1);
    if (newest.isEmpty())
        return;
    const HistoryEntry& line = newest.first();
    const NativePlace place = m_places.place();
    if (line.kind != HistoryKind::Read || line.lang != m_places.primaryLang())
        return;
    // A visit can end in another chapter than it began in, so either end may match. On a match the
    // visit goes on in the same line and nothing is written.
    if (!inChapter(line.native, place) && !inChapter(line.leftNative, place))
        return;
    m_visitId = line.id;
    m_visitLang = line.lang;
}

HistoryKeep History::historyKeep() const
{
    if (!m_store)
        return HistoryKeep{};
    return historyKeepRead(m_store->settingReader());
}

void History::setHistoryKeep(const HistoryKeep& keep)
{
    if (!m_store)
        return;
    // The settings are stored before the cut because cutHistoryOnce reads the choice back from the
    // store.
    for (const auto& [key, value] : historyKeepSettings(keep))
        m_store->setSetting(key, value);
    m_historyCutDone = false;
    cutHistoryOnce();
    Q_EMIT keepChanged();
    announceLineMoves();
    m_host.notify();
}

int History::historyCutCount(const HistoryKeep& keep) const
{
    if (!m_store)
        return 0;
    const HistoryCut cut = historyCutOf(keep, m_host.clock());
    if (!cut.any())
        return 0;
    return m_store->countCut(cut.before, cut.keepLines);
}

int History::cutHistoryOnce()
{
    if (!m_store)
        return 0;
    if (m_historyCutDone)
        return 0;
    // Set before the attempt, so a failed cut is not repeated until setHistoryKeep clears the
    // flag.
    m_historyCutDone = true;
    try {
        const HistoryCut cut = historyCutOf(historyKeep(), m_host.clock());
        if (!cut.any())
            return 0;
        return m_store->cutHistory(cut.before, cut.keepLines);
    } catch (const std::exception& error) {
        reportException(error, u"cut history"_s);
        return 0;
    }
}

void History::clearHistory()
{
    if (!m_store)
        return;
    m_store->clearHistory();
    ResumeStore::instance().remove();
}

void History::syncDeviceBack()
{
    // Runs once control is back in the event loop, so several changes in a row are judged by their
    // final state and signalled at most once. Passing `this` as context cancels the call if the
    // facet is gone.
    QTimer::singleShot(0, this, [this] {
        const bool value = m_historyPos ? *m_historyPos > m_backFloor : m_newSinceFloor;
        if (value == m_deviceBack)
            return;
        m_deviceBack = value;
        Q_EMIT deviceBackChanged(value);
    });
}

void History::recordTopic(const QString& lang, const QString& source, const QString& name)
{
    if (UserStore* user = m_store)
        user->addOther(HistoryKind::Topic, lang, source + u'|' + name);
}

void History::recordStrongs(const QString& lang, const QString& numbers)
{
    if (UserStore* user = m_store) {
        user->addOther(HistoryKind::Strongs, lang, numbers);
        announceLineMoves();
    }
}

QHash<Ref, int> History::ownVerseScores() const
{
    return m_store ? m_store->ownVerseScores() : QHash<Ref, int>();
}

QMap<int, int> History::heatBooks() const
{
    return m_store ? m_store->heatBooks() : QMap<int, int>();
}

QMap<int, int> History::heatChapters(int book) const
{
    return m_store ? m_store->heatChapters(book) : QMap<int, int>();
}

QMap<int, int> History::heatVerses(int book, int chapter) const
{
    return m_store ? m_store->heatVerses(book, chapter) : QMap<int, int>();
}

std::optional<qint64> History::recordOriginal(const QString& lang, const QString& extra, bool notify)
{
    UserStore* user = m_store;
    if (!user)
        return std::nullopt;
    const std::optional<qint64> id = user->addOther(HistoryKind::Original, lang, extra);
    if (notify) {
        announceLineMoves();
        m_host.notify();
    }
    return id;
}

bool History::moveOriginal(qint64 id, const QString& extra)
{
    UserStore* user = m_store;
    // When no line was moved, the listeners are not told.
    if (!user || !user->moveOther(id, extra))
        return false;
    announceLineMoves();
    m_host.notify();
    return true;
}

void History::recordShownSearch() const
{
    if (m_recordShownSearch)
        m_recordShownSearch();
}

void History::recountHeat()
{
    UserStore* user = m_store;
    if (!user)
        return;
    user->recountHeat();
    if (m_host.countHeatLater)
        m_host.countHeatLater();
}

HistoryPageOf History::linesPage(std::optional<qint64> beforeId, std::optional<qint64> beforeTime,
                                 std::optional<qint64> fromMs, std::optional<qint64> toMs) const
{
    if (UserStore* user = m_store)
        return user->historyPage(beforeId, beforeTime, fromMs, toMs);
    // atEnd is set so that a list reading page by page stops asking.
    HistoryPageOf none;
    none.atEnd = true;
    return none;
}

HistoryPageOf History::trailPage(std::optional<qint64> beforeId, std::optional<qint64> beforeTime,
                                 std::optional<qint64> fromMs, std::optional<qint64> toMs) const
{
    if (UserStore* user = m_store)
        return user->trailPage(beforeId, beforeTime, fromMs, toMs);
    HistoryPageOf none;
    none.atEnd = true;
    return none;
}

void History::announceLineMoves()
{
    const qint64 version = linesVersion();
    if (version == m_announcedLines)
        return;
    // Stored before the signal, so a slot that calls back in here does not raise it a second time
    // for the same version.
    m_announcedLines = version;
    Q_EMIT linesChanged();
}

QList<HistoryEntry> History::linesSince(const std::optional<QDateTime>& time) const
{
    UserStore* user = m_store;
    return user ? user->historySince(time) : QList<HistoryEntry>();
}

qint64 History::linesVersion() const
{
    const UserStore* user = m_store;
    return user ? user->historyVersion() : 0;
}

int History::trailCount() const
{
    UserStore* user = m_store;
    return user ? user->trailCount() : 0;
}

bool History::historyEmpty() const
{
    UserStore* user = m_store;
    return !user || user->historyEmpty();
}

std::optional<QDateTime> History::oldestTime() const
{
    UserStore* user = m_store;
    return user ? user->oldestHistoryTime() : std::nullopt;
}

void History::removeLine(qint64 id)
{
    // The caller announces the change, and can do so once after removing several lines.
    if (UserStore* user = m_store)
        user->deleteHistory(id);
}

void History::setRecording(bool on)
{
    if (UserStore* user = m_store)
        user->setRecording(on);
}

void History::startHeatFresh()
{
    UserStore* user = m_store;
    if (!user)
        return;
    // No later counting is started here, unlike in recountHeatFrom, because earlier history is
    // meant to stay uncounted.
    user->startHeatFresh();
    announceLineMoves();
    m_host.notify();
}

void History::recountHeatFrom(qint64 sinceMs)
{
    UserStore* user = m_store;
    if (!user)
        return;
    user->recountHeatFrom(sinceMs);
    if (m_host.countHeatLater)
        m_host.countHeatLater();
    announceLineMoves();
    m_host.notify();
}

} // namespace qf
