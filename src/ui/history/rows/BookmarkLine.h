#pragma once
// The time line of a bookmark in the bookmarks list: when it was last used and the Bibles its
// place names.

#include <functional>

#include <QDateTime>
#include <QString>

namespace qf {

class DatabaseKeeper;
class StateServices;

// "Today 3:05 PM", then "  ·  " and the version labels of the languages the code names joined by
// " · " (an open edition's label, else the code in capitals) when it names any. `clock` gives the
// clock text of a time in the shown zone.
QString bookmarkLine(const StateServices& texts, bool inUtc, DatabaseKeeper& databases, qint64 usedMs,
                     const QString& code, const std::function<QString(const QDateTime&)>& clock, const QDateTime& now);

} // namespace qf
