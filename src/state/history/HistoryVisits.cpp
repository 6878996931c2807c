/*
 * Follows the reader's stay in a chapter as one stored read line, the visit, and works out where a
 * step back or forward in history leads. Resting places gather in memory as a pending left-off
 * place and reach the store through flushPlace, which runs before the visit changes and before a
 * line is replayed or a step target is looked up. The stepping position and the back floor
 * together decide deviceBack, which syncDeviceBack recomputes in a queued task. start must run
 * before lines are written, or the store's hooks cannot reset the position.
 */
#include "state/history/HistoryVisits.h"

#include <exception>

#include <QTimer>

#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/ResumeStore.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

bool inChapter(const std::optional<Ref>& ref, const NativePlace& place)
{
    return ref && ref->book == place.book && ref->chapter == place.chapter;
}

} // namespace

// The store and the place source are held by reference and must outlive this object. Of the host's
// functions only seen may be empty; tab, notify and clock are called unchecked.
HistoryVisits::HistoryVisits(UserStore& store, PlaceSource& places, HistoryHost host, QObject* parent)
    : QObject(parent), m_store(store), m_places(places), m_host(std::move(host))
{
}

void HistoryVisits::start()
{
    m_backFloor = m_store.highestHistoryId();
    // A line about to be written ends stepping: the position is dropped, so the next step back
    // counts from the newest line again.
    m_store.beforeLine = [this] {
        m_historyPos.reset();
        syncDeviceBack();
    };
    m_store.afterNewLine = [this] {
        m_newSinceFloor = true;
        syncDeviceBack();
    };
}

void HistoryVisits::recordVisit(bool newPage)
{
    LangDb* edition = m_places.lang();
    if (!edition)
        return;
    // The kept line is keyed by the unit's first King James verse, so a unit covering several
    // verses is recorded under the first of them.
    const NativePlace place = m_places.place();
    const std::optional<Unit> unit = anchorUnit(*edition, place);
    if (!unit || unit->kjv.isEmpty())
        return;
    const auto id =
        m_store.addRead(m_places.primaryLang(), unit->kjv.first(), unit->ref, place.verse.has_value(), newPage);
    if (!id)
        return;
    moveVisit(*id, newPage);
}

void HistoryVisits::recordUnrecordedPlace()
{
    if (!m_visitId)
        recordVisit(false);
}

void HistoryVisits::moveVisit(qint64 id, bool newPage)
{
    const std::optional<qint64> previous = m_visitId;
    setReading(id, m_places.primaryLang());
    // A new page has no resting place of its own yet, and an unchanged line keeps the one it has.
    // Only a move to another line on the same page carries the resting unit over.
    if (!newPage && previous != id && m_restUnit) {
        // A copy, because notePlace assigns its argument to m_restUnit and would otherwise be
        // handed a reference to that same object.
        const Unit rest = *m_restUnit;
        notePlace(rest);
    }
}

void HistoryVisits::setReading(std::optional<qint64> id, const QString& lang)
{
    if (id == m_visitId && lang == m_visitLang)
        return;
    // Written before the fields change. The early return above leaves a pending place waiting
    // while the visit stays the same.
    flushPlace();
    m_visitId = id;
    m_visitLang = lang;
}

void HistoryVisits::notePlace(const Unit& unit)
{
    if (unit.kjv.isEmpty())
        return;
    m_restUnit = unit;
    if (m_host.seen)
        m_host.seen(unit.seq);
    if (!m_visitId)
        return;
    const Ref kjv = unit.kjv.first();
    // Resting on the same verse again changes nothing, which also spares the edition lookup below.
    if (m_leftOff && m_leftOff->visitId == *m_visitId && m_leftOff->kjv == kjv)
        return;
    // The line stores its native place in the visit's own language. When the primary language has
    // changed since, the verse is looked up in that edition; if it is not open or has no holder,
    // the unit's own place stands.
    Ref native = unit.ref;
    if (m_visitLang != m_places.primaryLang()) {
        if (LangDb* edition = m_places.edition(m_visitLang)) {
            if (const auto holder = edition->holder(kjv))
                native = holder->ref;
        }
    }
    m_leftOff = LeftOff{*m_visitId, kjv, native};
}

void HistoryVisits::flushPlace()
{
    if (!m_leftOff)
        return;
    const LeftOff left = *m_leftOff;
    // Cleared before the write, so a place whose write throws is dropped and not tried again.
    m_leftOff.reset();
    m_store.setHistoryLeft(left.visitId, left.kjv, left.native);
}

std::optional<qint64> HistoryVisits::recordVerse(const QString& lang, const Unit& unit)
{
    if (unit.kjv.isEmpty())
        return std::nullopt;
    const auto id = m_store.addRead(lang, unit.kjv.first(), unit.ref, true, false);
    if (!id)
        return std::nullopt;
    if (lang == m_places.primaryLang())
        moveVisit(*id, false);
    m_host.notify();
    return id;
}

void HistoryVisits::replayRead(const HistoryEntry& entry, const QString& lang)
{
    flushPlace();
    HistoryEntry line = entry;
    bool fresh = false;
    // The stored line replaces the given one only if it is still a read line at the same King
    // James verse. Otherwise the given entry is opened but no visit is continued.
    if (entry.id >= 1) {
        if (std::optional<HistoryEntry> stored = m_store.historyEntry(entry.id)) {
            fresh = stored->kind == HistoryKind::Read && stored->kjv == entry.kjv;
            if (fresh)
                line = std::move(*stored);
        }
    }
    if (!line.kjv)
        return;
    // The visit is set after the opening, so whatever the opening does to the visit, the replayed
    // line is the current one at the end.
    m_places.openKjv(*line.kjv, line.leftKjv, lang);
    if (fresh)
        setReading(line.id, line.lang);
}

std::optional<HistoryEntry> HistoryVisits::histTarget(int direction)
{
    flushPlace();
    const QList<HistoryEntry> newest = m_store.history(2);
    if (newest.isEmpty())
        return std::nullopt;
    const bool present = m_historyPos && m_store.historyEntry(*m_historyPos).has_value();
    if (direction < 0) {
        if (!m_historyPos) {
            if (!viewIs(newest.first()))
                return newest.first();
        } else if (present) {
            return m_store.historyNext(*m_historyPos, true);
        }
        if (newest.size() > 1)
            return newest.at(1);
        return std::nullopt;
    }
    if (present)
        return m_store.historyNext(*m_historyPos, false);
    return std::nullopt;
}

void HistoryVisits::histMoved(const HistoryEntry& entry)
{
    const QList<HistoryEntry> newest = m_store.history(1);
    // Being on the newest line is stored as no position, so there is nothing forward of it.
    if (!newest.isEmpty() && newest.first().id == entry.id)
        m_historyPos.reset();
    else
        m_historyPos = entry.id;
    syncDeviceBack();
    m_host.notify();
}

void HistoryVisits::forgetBackSteps(bool cleared)
{
    if (cleared)
        m_historyPos.reset();
    // Only positions above the floor let the device back step: with floor 40, position 43 does and
    // position 40 does not.
    m_backFloor = m_store.highestHistoryId();
    m_newSinceFloor = false;
    syncDeviceBack();
}

bool HistoryVisits::viewIs(const HistoryEntry& entry) const
{
    const Tab tab = m_host.tab();
    if (entry.kind == HistoryKind::Read) {
        if (tab != Tab::Reader)
            return false;
        if (entry.id >= 1 && m_visitId && entry.id == *m_visitId)
            return true;
        return inChapter(entry.native, m_places.place());
    }
    // A line without a native place counts as shown on any tab; one with a place needs the reader
    // to be in that chapter.
    if (entry.kind == HistoryKind::Strongs) {
        if (entry.native && (tab != Tab::Reader || !inChapter(entry.native, m_places.place())))
            return false;
        return true;
    }
    if (entry.kind == HistoryKind::Search)
        return tab == Tab::Search && m_searchShown.trimmed() == entry.extra.trimmed();
    return true;
}

void HistoryVisits::seedVisit()
{
    const QList<HistoryEntry> newest = m_store.history(1);
    if (newest.isEmpty())
        return;
    const HistoryEntry& line = newest.first();
    const NativePlace place = m_places.place();
    if (line.kind != HistoryKind::Read || line.lang != m_places.primaryLang())
        return;
    if (!inChapter(line.native, place) && !inChapter(line.leftNative, place))
        return;
    m_visitId = line.id;
    m_visitLang = line.lang;
}

HistoryKeep HistoryVisits::historyKeep() const
{
    return historyKeepRead(m_store.settingReader());
}

void HistoryVisits::setHistoryKeep(const HistoryKeep& keep)
{
    for (const auto& [key, value] : historyKeepSettings(keep))
        m_store.setSetting(key, value);
    // Reopens the once-per-run guard, so the new choice cuts now even if the old one already has.
    m_historyCutDone = false;
    cutHistoryOnce();
    m_host.notify();
}

int HistoryVisits::historyCutCount(const HistoryKeep& keep) const
{
    const HistoryCut cut = historyCutOf(keep, m_host.clock());
    if (!cut.any())
        return 0;
    return m_store.countCut(cut.before, cut.keepLines);
}

int HistoryVisits::cutHistoryOnce()
{
    if (m_historyCutDone)
        return 0;
    // Set before the attempt, so a cut that throws is not repeated until setHistoryKeep clears the
    // flag.
    m_historyCutDone = true;
    try {
        const HistoryCut cut = historyCutOf(historyKeep(), m_host.clock());
        if (!cut.any())
            return 0;
        return m_store.cutHistory(cut.before, cut.keepLines);
    } catch (const std::exception& error) {
        reportException(error, u"cut history"_s);
        return 0;
    }
}

void HistoryVisits::clearHistory()
{
    m_store.clearHistory();
    ResumeStore::instance().remove();
}

void HistoryVisits::syncDeviceBack()
{
    // The value is computed when the task runs, so several changes in a row end in at most one
    // signal, and none if the value comes back to what it was.
    QTimer::singleShot(0, this, [this] {
        const bool value = m_historyPos ? *m_historyPos > m_backFloor : m_newSinceFloor;
        if (value == m_deviceBack)
            return;
        m_deviceBack = value;
        Q_EMIT deviceBackChanged(value);
    });
}

} // namespace qf
