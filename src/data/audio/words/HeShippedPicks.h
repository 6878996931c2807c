#pragma once
// The Hebrew reader picks of the carried shards only, read once per entry and kept for the run, so
// that carried words show without a network request. Process-wide: HeShippedPicks::instance().

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "data/audio/words/HeShards.h"

namespace qf {

class HeShippedPicks
{
public:
    static HeShippedPicks& instance();

    // The entry's picks from its carried shard; empty when that shard is not carried.
    QList<HeReaderPick> of(const QString& number);
    // The picks when already read, else nothing.
    std::optional<QList<HeReaderPick>> now(const QString& number) const;

    // For tests only.
    void resetForTests();

private:
    QHash<QString, QList<HeReaderPick>> m_have;
};

} // namespace qf
