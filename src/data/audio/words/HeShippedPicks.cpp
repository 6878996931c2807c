/*
 * Keeps the parsed picks of an entry in m_have, so that its carried shard is read and parsed on
 * the first ask only.
 */
#include "data/audio/words/HeShippedPicks.h"

namespace qf {

HeShippedPicks& HeShippedPicks::instance()
{
    static HeShippedPicks picks;
    return picks;
}

QList<HeReaderPick> HeShippedPicks::of(const QString& number)
{
    const auto found = m_have.constFind(number);
    if (found != m_have.constEnd())
        return *found;
    const std::optional<QString> shard = bundledHeShard(HeShards::instance().carriedFolder(), number);
    const QList<HeReaderPick> picks = shard ? parseHeShard(*shard, number) : QList<HeReaderPick>();
    // An empty result is kept too, so the carried folder must be set before an entry is first
    // asked for.
    m_have.insert(number, picks);
    return picks;
}

std::optional<QList<HeReaderPick>> HeShippedPicks::now(const QString& number) const
{
    const auto found = m_have.constFind(number);
    return found == m_have.constEnd() ? std::nullopt : std::optional<QList<HeReaderPick>>(*found);
}

void HeShippedPicks::resetForTests()
{
    m_have.clear();
}

} // namespace qf
