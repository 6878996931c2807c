#include "data/search/StrongsSearch.h"

#include "data/scripture/CoreDb.h"

namespace qf {

namespace {

constexpr int kLimit = 40;

} // namespace

QList<StrongsEntry> searchStrongs(CoreDb& core, const QString& query)
{
    QString stripped = query;
    stripped.remove(QLatin1Char('%')).remove(QLatin1Char('_'));
    const QString pattern = QStringLiteral("%") + stripped + QStringLiteral("%");
    const bool folded = core.hasTranslitFold();
    const bool extras = core.hasStrongsExtras();

    QString sql =
        QStringLiteral("SELECT id, lemma, translit, pron, derivation, definition, kjv_usage, notes FROM "
                       "strongs WHERE translit LIKE ? OR definition LIKE ? OR kjv_usage LIKE ? OR lemma = ? ");
    if (folded)
        sql += QStringLiteral("OR translit_f LIKE ? ");
    sql += QStringLiteral("ORDER BY (kjv_usage LIKE ?) DESC, ");
    if (extras)
        sql += QStringLiteral("(SELECT COUNT(*) FROM strongs_occ o WHERE o.strongs = strongs.id) DESC, ");
    sql += QStringLiteral("LENGTH(definition) LIMIT ?");

    SqlStatement rows = core.db().prepare(sql, pattern, pattern, pattern, query);
    int next = 5;
    if (folded)
        rows.bind(next++, pattern.toLower());
    rows.bind(next++, pattern);
    rows.bind(next, kLimit);

    QList<StrongsEntry> entries;
    while (rows.next()) {
        StrongsEntry entry;
        entry.id = rows.text(0);
        entry.lemma = rows.textOr(1);
        entry.translit = rows.textOr(2);
        entry.pron = rows.textOr(3);
        entry.derivation = rows.textOr(4);
        entry.definition = rows.textOr(5);
        entry.kjvUsage = rows.textOr(6);
        entry.notes = rows.textOr(7);
        entries.append(std::move(entry));
    }
    return entries;
}

} // namespace qf
