/*
 * Joins SQL fixture texts and turns them into core pack files. Each public builder ends in
 * buildCore, which sets the file name and wraps the whole script in one transaction.
 */
#include "support/CoreFixtures.h"

#include <QDir>

#include "support/SqlFixture.h"

namespace qf::test {

QString buildCore(const QString& dir, const QString& sql)
{
    // The script must not hold a BEGIN of its own, since SQLite does not nest transactions.
    return buildSqlite(QDir(dir).filePath(QStringLiteral("core.sqlite")),
                       QStringLiteral("BEGIN;\n") + sql + QStringLiteral("\nCOMMIT;"));
}

namespace {

// The full and the original-words fixtures share their verse and word tables and the books.
QString onCommonCore(const QString& name)
{
    return fixtureText(QStringLiteral("core_common.sql")) + u'\n' + fixtureText(name);
}

} // namespace

QString buildCoreDb(const QString& dir)
{
    return buildCore(dir, onCommonCore(QStringLiteral("core.sql")));
}

QString buildMinimalCoreDb(const QString& dir)
{
    return buildCore(dir, fixtureText(QStringLiteral("core_minimal.sql")));
}

QString buildOriginalCoreDb(const QString& dir, const QString& extraSql)
{
    return buildCore(dir, onCommonCore(QStringLiteral("core_original.sql")) + u'\n' + extraSql);
}

} // namespace qf::test
