/*
 * Picks a link out of another start's arguments, holds at most one until startEnded(), and applies
 * it when Packs reports the core ready. The outcome goes out through applied(), and a refusal is
 * also noted in the session log.
 */
#include "state/reading/LinkArrivals.h"

#include <utility>

#include <QPointer>

#include "platform/diagnostics/SessionLog.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/reading/StartLink.h"

using namespace Qt::StringLiterals;

namespace qf {

LinkArrivals::LinkArrivals(Packs& packs, Reading& reading, StartFailed startFailed, QObject* parent)
    : QObject(parent), m_packs(packs), m_reading(reading), m_startFailed(std::move(startFailed))
{
}

void LinkArrivals::arrive(const QStringList& arguments)
{
    const QString fragment = startFragment(arguments);
    if (!isLinkStart(fragment))
        return;
    if (!m_started) {
        m_waiting = fragment;
        return;
    }
    apply(fragment);
}

void LinkArrivals::startEnded()
{
    // Set before the failure test, so links that come after a failed start go straight to apply()
    // instead of waiting.
    m_started = true;
    if (m_startFailed && m_startFailed()) {
        m_waiting.reset();
        return;
    }
    // The exchange empties the slot first, so a repeated startEnded() has nothing to apply again.
    if (const std::optional<QString> waiting = std::exchange(m_waiting, std::nullopt))
        apply(*waiting);
}

void LinkArrivals::apply(const QString& code)
{
    QPointer<LinkArrivals> self(this);
    m_packs.coreReady([self, code] {
        if (!self)
            return;
        sessionLog().note(u"link given"_s);
        const Status opened = self->m_reading.applyLocationCode(code);
        if (!opened.isOk())
            sessionLog().note(u"link refused: "_s + opened.error().key);
        Q_EMIT self->applied(opened.isOk(), code);
    });
}

} // namespace qf
