#include "state/history/History.h"

#include "data/user/UserStore.h"
#include "state/AppState.h"
#include "state/chores/Chores.h"
#include "state/history/HistoryVisits.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/reading/ReadingPlace.h"
#include "state/view/ViewState.h"

namespace qf {

History::History(AppState& state) : m_state(state) {}

History::~History() = default;

void History::attach(UserStore& user)
{
    Reading& reading = m_state.reading();
    HistoryHost host;
    host.tab = [this] { return m_state.view().tab(); };
    host.seen = [&reading](qint64 seq) { reading.readingRun().seen(reading.placeVersion(), seq); };
    host.notify = [this] { m_state.notifyListeners(); };
    host.clock = [this] { return m_state.now().toMSecsSinceEpoch(); };
    m_visits = std::make_unique<HistoryVisits>(user, reading, std::move(host));
    QObject::connect(m_visits.get(), &HistoryVisits::deviceBackChanged, &m_state, &AppState::deviceBackChanged);
    m_visits->start();
}

void History::notePlace(const Unit& unit)
{
    if (m_visits)
        m_visits->notePlace(unit);
}

void History::flushPlace()
{
    if (m_visits)
        m_visits->flushPlace();
}

std::optional<qint64> History::recordVerse(const QString& lang, const Unit& unit)
{
    return m_visits ? m_visits->recordVerse(lang, unit) : std::nullopt;
}

void History::replayRead(const HistoryEntry& entry, const QString& lang)
{
    if (m_visits)
        m_visits->replayRead(entry, lang);
}

std::optional<HistoryEntry> History::histTarget(int direction)
{
    return m_visits ? m_visits->histTarget(direction) : std::nullopt;
}

void History::histMoved(const HistoryEntry& entry)
{
    if (m_visits)
        m_visits->histMoved(entry);
}

void History::forgetBackSteps(bool cleared)
{
    if (m_visits)
        m_visits->forgetBackSteps(cleared);
}

bool History::viewIs(const HistoryEntry& entry) const
{
    return m_visits && m_visits->viewIs(entry);
}

HistoryKeep History::historyKeep() const
{
    return m_visits ? m_visits->historyKeep() : HistoryKeep{};
}

void History::setHistoryKeep(const HistoryKeep& keep)
{
    if (m_visits)
        m_visits->setHistoryKeep(keep);
}

int History::historyCutCount(const HistoryKeep& keep) const
{
    return m_visits ? m_visits->historyCutCount(keep) : 0;
}

int History::cutHistoryOnce()
{
    return m_visits ? m_visits->cutHistoryOnce() : 0;
}

void History::clearHistory()
{
    if (m_visits)
        m_visits->clearHistory();
}

std::optional<qint64> History::historyPos() const
{
    return m_visits ? m_visits->historyPos() : std::nullopt;
}

std::optional<qint64> History::visitId() const
{
    return m_visits ? m_visits->visitId() : std::nullopt;
}

std::optional<Unit> History::restUnit() const
{
    return m_visits ? m_visits->restUnit() : std::nullopt;
}

bool History::deviceBack() const
{
    return m_visits && m_visits->deviceBack();
}

void History::recordTopic(const QString& lang, const QString& source, const QString& name)
{
    if (UserStore* user = m_state.user())
        user->addOther(HistoryKind::Topic, lang, source + u'|' + name);
}

std::optional<qint64> History::recordOriginal(const QString& lang, const QString& extra, bool notify)
{
    UserStore* user = m_state.user();
    if (!user)
        return std::nullopt;
    const std::optional<qint64> id = user->addOther(HistoryKind::Original, lang, extra);
    if (notify)
        m_state.notifyListeners();
    return id;
}

bool History::moveOriginal(qint64 id, const QString& extra)
{
    UserStore* user = m_state.user();
    if (!user || !user->moveOther(id, extra))
        return false;
    m_state.notifyListeners();
    return true;
}

void History::recordShownSearch() const
{
    if (m_recordShownSearch)
        m_recordShownSearch();
}

void History::setSearchShown(const QString& query)
{
    if (m_visits)
        m_visits->setSearchShown(query);
}

} // namespace qf

namespace qf {

void History::recountHeat()
{
    UserStore* user = m_state.user();
    if (!user)
        return;
    user->recountHeat();
    m_state.chores().countHeatLater();
}

HistoryPageOf History::linesPage(std::optional<qint64> beforeId, std::optional<qint64> beforeTime,
                                 std::optional<qint64> fromMs, std::optional<qint64> toMs) const
{
    if (UserStore* user = m_state.user())
        return user->historyPage(beforeId, beforeTime, fromMs, toMs);
    HistoryPageOf none;
    none.atEnd = true;
    return none;
}

HistoryPageOf History::trailPage(std::optional<qint64> beforeId, std::optional<qint64> beforeTime,
                                 std::optional<qint64> fromMs, std::optional<qint64> toMs) const
{
    if (UserStore* user = m_state.user())
        return user->trailPage(beforeId, beforeTime, fromMs, toMs);
    HistoryPageOf none;
    none.atEnd = true;
    return none;
}

qint64 History::linesVersion() const
{
    const UserStore* user = m_state.user();
    return user ? user->historyVersion() : 0;
}

int History::trailCount() const
{
    UserStore* user = m_state.user();
    return user ? user->trailCount() : 0;
}

bool History::historyEmpty() const
{
    UserStore* user = m_state.user();
    return !user || user->historyEmpty();
}

std::optional<QDateTime> History::oldestTime() const
{
    UserStore* user = m_state.user();
    return user ? user->oldestHistoryTime() : std::nullopt;
}

void History::removeLine(qint64 id)
{
    if (UserStore* user = m_state.user())
        user->deleteHistory(id);
}

void History::setRecording(bool on)
{
    if (UserStore* user = m_state.user())
        user->setRecording(on);
}

void History::startHeatFresh()
{
    UserStore* user = m_state.user();
    if (!user)
        return;
    user->startHeatFresh();
    m_state.notifyListeners();
}

void History::recountHeatFrom(qint64 sinceMs)
{
    UserStore* user = m_state.user();
    if (!user)
        return;
    user->recountHeatFrom(sinceMs);
    m_state.chores().countHeatLater();
    m_state.notifyListeners();
}

} // namespace qf
