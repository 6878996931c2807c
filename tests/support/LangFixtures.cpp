/*
 * Builds language editions from SQL texts. The named builders each pair a fixture with a language
 * code and pass both to buildEdition, which derives the file name from the code and runs the
 * script as one transaction. The English and English search editions share one file name, as do
 * the two Chinese ones, so a folder can hold only one of each pair.
 */
#include "support/LangFixtures.h"

#include <QDir>

#include "support/SqlFixture.h"

namespace qf::test {

// Plain CREATE TABLE statements: SQL that follows them may fill these tables but must not create
// them again.
const char* const kRequiredEditionTables = R"(
CREATE TABLE meta (key TEXT, value TEXT);
CREATE TABLE book_name (book INTEGER, name TEXT, name_edition TEXT);
CREATE TABLE string (key TEXT, value TEXT);
CREATE TABLE unit (book INTEGER, chapter INTEGER, verse INTEGER, seq INTEGER, role TEXT, part INTEGER,
                   text TEXT, sup TEXT, note TEXT, red TEXT);
CREATE TABLE cov (book INTEGER, chapter INTEGER, verse INTEGER, kchapter INTEGER, kverse INTEGER);
CREATE TABLE gloss (id TEXT, text TEXT);
CREATE TABLE tag (strongs TEXT, book INTEGER, chapter INTEGER, verse INTEGER);
CREATE TABLE topic_label (topic TEXT, text TEXT, mt INTEGER);
CREATE TABLE kw_label (book INTEGER, chapter INTEGER, verse INTEGER, keyword TEXT, text TEXT, mt INTEGER);
)";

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

QString buildSearchEdition(const QString& dir, bool bigVocabulary)
{
    QString sql = fixtureText(QStringLiteral("lang_search_en.sql"));
    if (bigVocabulary) {
        // The recursion counts i from 0 to 2999 and spells its four digits as letters. For i = 42,
        // printf gives 0042 and the word is zqaaec, stored as verse 43 with seq 1042. No
        // replacement yields a digit, so the nested calls cannot disturb each other. The index
        // does not take in the new units by itself: the last statement adds them with seq as rowid
        // and skips units below 1000.
        sql += QStringLiteral(R"(
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999),
 w(i, word) AS (SELECT i, 'zq' || replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(
   printf('%04d', i), '0', 'a'), '1', 'b'), '2', 'c'), '3', 'd'), '4', 'e'), '5', 'f'), '6', 'g'), '7', 'h'),
   '8', 'i'), '9', 'j') FROM n)
INSERT INTO unit SELECT 66, 22, i + 1, 1000 + i, 'v', NULL, word, NULL, NULL, NULL FROM w;
INSERT INTO verse_fts (rowid, text) SELECT seq, text FROM unit WHERE seq >= 1000;
)");
    }
    return buildEdition(dir, QStringLiteral("en"), sql);
}

QString buildCharSearchEdition(const QString& dir)
{
    return buildEdition(dir, QStringLiteral("zh"), fixtureText(QStringLiteral("lang_search_zh.sql")));
}

} // namespace qf::test
