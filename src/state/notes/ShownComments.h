#pragma once
// Other readers' notes of some pools as this device shows them, read once for all the pools.

#include <QList>
#include <QSet>
#include <QString>

#include "community/CommunityProtocol.h"
#include "community/PageParser.h"

namespace qf {

struct ShownComments
{
    struct Entry
    {
        Comment comment;
        bool mine = false; // the user's own entry
        QString pendingOp; // "edit" or "delete" on its way to the site, else empty
    };
    struct InPool
    {
        Pool pool;
        QList<Entry> entries; // hidden ones left out
    };

    bool showOthers = true;
    QList<InPool> pools;        // the pools with cached notes, in the order asked
    QSet<QString> cachedHashes; // of every cached note of those pools, hidden ones too
};

} // namespace qf
