#pragma once
// Small platform services reached through free functions: storage size labels, telling a return to
// the application from a fresh start, the in-place update this desktop does not do, and the packs a
// browser dropped (none here).

#include <optional>

#include <QDateTime>
#include <QSet>
#include <QString>

#include "platform/Result.h"

namespace qf {

// Decimal megabytes and " MB": one decimal below ten million bytes ("10.0 MB" for 9,999,999), none
// from ten million on ("10 MB"). Negative counts are shown as 0.
QString storageMb(qint64 bytes);

// True when the last fresh start lies from 0 up to (not including) 24 hours before now, or the last
// alive stamp from 0 up to 30 minutes before now; a missing or future stamp does not count.
bool isReturnStart(const std::optional<QDateTime>& lastAlive, const QDateTime& now,
                   const std::optional<QDateTime>& lastFreshStart);

// Always a failure: "this kind of computer does not update in place".
Status selfUpdate();
// Ends the process with exit code 0 after 400 ms (through the event loop). Reached only after a
// successful selfUpdate, so never on this desktop.
void quitForUpdate();

// The packs a browser dropped from storage: always empty here.
const QSet<QString>& droppedByBrowser();

} // namespace qf
