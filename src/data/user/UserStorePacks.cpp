// Installed-pack records of UserStore.
#include "data/user/UserStore.h"

namespace qf {

// A row whose name is not text is left out, while one with an unusable build date keeps its entry
// with textOr's fallback.
QHash<QString, QString> UserStore::installedBuilds()
{
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT name, built_at FROM dataset"));
    QHash<QString, QString> builds;
    while (rows.next())
        if (const auto name = rows.maybeText(0))
            builds.insert(*name, rows.textOr(1));
    return builds;
}

// A pack without a recorded size is listed with 0, not dropped.
QHash<QString, qint64> UserStore::installedSizes()
{
    SqlStatement rows = m_db.prepare(QStringLiteral("SELECT name, bytes FROM dataset"));
    QHash<QString, qint64> sizes;
    while (rows.next())
        if (const auto name = rows.maybeText(0))
            sizes.insert(*name, rows.maybeInteger(1).value_or(0));
    return sizes;
}

// A row that conflicts is replaced whole, so its source_commit becomes empty too.
void UserStore::markInstalled(const QString& name, const QString& builtAt, qint64 bytes)
{
    m_db.run(QStringLiteral("INSERT OR REPLACE INTO dataset(name, built_at, source_commit, bytes) VALUES (?,?,'',?)"),
             name, builtAt, bytes);
    saved();
}

// Removing an unknown name deletes nothing, yet saved() still runs.
void UserStore::markRemoved(const QString& name)
{
    m_db.run(QStringLiteral("DELETE FROM dataset WHERE name=?"), name);
    saved();
}

} // namespace qf
