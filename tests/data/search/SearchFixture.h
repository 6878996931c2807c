#pragma once
// Shared set-up of the search tests: editions built from the search fixtures, and the reports
// that search operations send to the error sink.

#include <memory>

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "data/search/LangSearch.h"
#include "data/search/ShortWordScan.h"
#include "platform/ErrorReport.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlStatement.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace qf::test {

struct Report
{
    QString kind;
    QString error;
    QString where;

    friend bool operator==(const Report&, const Report&) = default;
};

inline void PrintTo(const Report& report, std::ostream* out)
{
    *out << report.kind.toStdString() << " | " << report.error.toStdString() << " | " << report.where.toStdString();
}

// The one unit every inline edition holds.
inline const char* const kFirstUnit =
    "INSERT INTO unit VALUES (1, 1, 1, 1, 'v', NULL, 'In the beginning', NULL, NULL, NULL);";

class SearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setErrorSink([this](const QString& kind, const QString& error, const QString& where, const QString&) {
            reports.append(Report{kind, error, where});
        });
    }
    void TearDown() override { setErrorSink({}); }

    std::unique_ptr<LangDb> open(const QString& path, const QString& lang)
    {
        return std::make_unique<LangDb>(lang, SqlDatabase::openReadOnly(path));
    }
    std::unique_ptr<LangDb> english(bool bigVocabulary = false)
    {
        return open(buildSearchEdition(dir.path(), bigVocabulary), QStringLiteral("en"));
    }
    std::unique_ptr<LangDb> chinese() { return open(buildCharSearchEdition(dir.path()), QStringLiteral("zh")); }
    // An edition of the required tables and one unit, plus `sql`.
    std::unique_ptr<LangDb> inlineEdition(const QString& sql, const QString& lang = QStringLiteral("xx"))
    {
        return open(
            buildEdition(dir.path(), lang, QLatin1String(kRequiredEditionTables) + QLatin1String(kFirstUnit) + sql),
            lang);
    }

    template <class Hit> static QList<qint64> seqs(const QList<Hit>& hits)
    {
        QList<qint64> result;
        for (const Hit& hit : hits)
            result << hit.unit.seq;
        return result;
    }

    TempDir dir;
    QList<Report> reports;
};

// The first column of the rows that `sql` gives with the condition put in place of its "%1".
inline QList<qint64> rowsWhere(SqlDatabase& db, const QString& sql, const SqlCondition& where)
{
    SqlStatement rows = db.prepare(sql.arg(where.text));
    bindValues(rows, where.values);
    QList<qint64> seqs;
    while (rows.next())
        seqs << rows.integer(0);
    return seqs;
}

} // namespace qf::test
