#include "support/CoreFixtures.h"

#include <QDir>

#include "support/SqlFixture.h"

namespace qf::test {

QString buildCore(const QString& dir, const QString& sql)
{
    return buildSqlite(QDir(dir).filePath(QStringLiteral("core.sqlite")),
                       QStringLiteral("BEGIN;\n") + sql + QStringLiteral("\nCOMMIT;"));
}

QString buildCoreDb(const QString& dir)
{
    return buildCore(dir, fixtureText(QStringLiteral("core.sql")));
}

QString buildMinimalCoreDb(const QString& dir)
{
    return buildCore(dir, fixtureText(QStringLiteral("core_minimal.sql")));
}

QString buildOriginalCoreDb(const QString& dir, const QString& extraSql)
{
    return buildCore(dir, fixtureText(QStringLiteral("core_original.sql")) + u'\n' + extraSql);
}

} // namespace qf::test
