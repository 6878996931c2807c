/*
 * Builds the index in slices on the event loop: each step reads the rows after the last id seen,
 * adds them to a private index and posts the next step. An empty read marks the end, and only then
 * does the core database receive the index, so none of its readers meets a partial one.
 */
#include "data/scripture/HeardWarmup.h"

#include <exception>

#include <QTimer>

#include "data/scripture/CoreDb.h"
#include "data/scripture/SoundsLike.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"

namespace qf {

HeardWarmup::HeardWarmup(CoreDb& core, QObject* parent) : QObject(parent), m_core(&core), m_coreAlive(core.lifetime())
{
    QTimer::singleShot(0, this, &HeardWarmup::step);
}

HeardWarmup::~HeardWarmup() = default;

void HeardWarmup::step()
{
    // Gone, or built meanwhile by HeardIndex::of or another warm-up: the partial index is dropped.
    if (m_coreAlive.expired() || m_core->heardIndex()) {
        finish();
        return;
    }
    try {
        const QList<HeardRow> rows = HeardIndex::rowsOf(*m_core, m_lastId, kChunk);
        if (!m_index)
            m_index = std::make_unique<HeardIndex>();
        if (rows.isEmpty()) {
            m_core->setHeardIndex(std::move(m_index));
            finish();
            return;
        }
        m_index->add(rows, rows.size());
        // The next read goes on after this id, so no row offset has to be kept between turns.
        m_lastId = rows.last().id;
    } catch (const QfError& error) {
        reportException(error, QStringLiteral("sounds-like warm-up"));
        finish();
        return;
    } catch (const std::exception& error) {
        reportException(error, QStringLiteral("sounds-like warm-up"));
        finish();
        return;
    }
    QTimer::singleShot(0, this, &HeardWarmup::step);
}

void HeardWarmup::finish()
{
    // Already empty when step() handed the index over; after a failure this drops the partial
    // build.
    m_index.reset();
    Q_EMIT finished();
    deleteLater();
}

} // namespace qf
