/*
 * Builds a line of text from a stored time and a location code: day and clock wording come from
 * the time helpers, edition labels from the database keeper.
 */
#include "ui/history/rows/BookmarkLine.h"

#include <QStringList>

#include "data/scripture/LangDb.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/LocationCode.h"
#include "ui/history/HistoryTimes.h"
#include "ui/shell/LocalTime.h"

using namespace Qt::StringLiterals;

namespace qf {

QString bookmarkLine(const StateServices& texts, bool inUtc, DatabaseKeeper& databases, qint64 usedMs,
                     const QString& code, const std::function<QString(const QDateTime&)>& clock, const QDateTime& now)
{
    const QDateTime used = QDateTime::fromMSecsSinceEpoch(usedMs);
    // historyDay() gets the unshifted time and the zone flag, but `clock` gets a time that
    // shownTime() has already shifted, so it must not shift it again.
    QString line = historyDay(texts, inUtc, used, now) + u' ' + clock(shownTime(used, inUtc));
    QStringList labels;
    for (const QString& lang : LocationCode::linkLanguages(code)) {
        LangDb* edition = databases.lang(lang);
        labels.append(edition ? edition->version() : lang.toUpper());
    }
    if (!labels.isEmpty())
        line += u"  ·  "_s + labels.join(u" · "_s);
    return line;
}

} // namespace qf
