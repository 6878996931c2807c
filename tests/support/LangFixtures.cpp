#include "support/LangFixtures.h"

#include <QDir>

#include "support/SqlFixture.h"

namespace qf::test {

QString buildEdition(const QString& dir, const QString& lang, const QString& sql)
{
    // One transaction: a commit per statement makes every test pay for dozens of syncs.
    return buildSqlite(QDir(dir).filePath(QStringLiteral("lang_") + lang + QStringLiteral(".sqlite")),
                       QStringLiteral("BEGIN;\n") + sql + QStringLiteral("\nCOMMIT;"));
}

QString buildEnglishEdition(const QString& dir)
{
    return buildEdition(dir, QStringLiteral("en"), fixtureText(QStringLiteral("lang_en.sql")));
}

QString buildRenumberedEdition(const QString& dir)
{
    return buildEdition(dir, QStringLiteral("sv"), fixtureText(QStringLiteral("lang_renumbered.sql")));
}

QString buildHebrewEdition(const QString& dir)
{
    return buildEdition(dir, QStringLiteral("he"), fixtureText(QStringLiteral("lang_he.sql")));
}

QString buildChineseEdition(const QString& dir)
{
    return buildEdition(dir, QStringLiteral("zh"), fixtureText(QStringLiteral("lang_zh.sql")));
}

} // namespace qf::test
