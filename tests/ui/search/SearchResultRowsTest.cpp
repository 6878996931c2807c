#include "ui/search/SearchResultRows.h"

#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"
#include "state/search/SearchRun.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

QString texts(const QString& key, const QList<std::pair<QString, QVariant>>& values)
{
    QString out = key;
    for (const auto& [name, value] : values)
        out += u' ' + name + u'=' + value.toString();
    return out;
}

// An edition whose John and Romans hold `count` units with the word grace.
QString graceEdition(const QString& dir, int count)
{
    QString sql = QString::fromLatin1(test::kRequiredEditionTables) +
                  u"INSERT INTO book_name VALUES (43, 'John', 'John'), (45, 'Romans', 'Romans');"_s +
                  u"CREATE VIRTUAL TABLE verse_fts USING fts5(text);"_s;
    for (int i = 1; i <= count; ++i) {
        const int book = i % 2 ? 43 : 45;
        sql +=
            u"INSERT INTO unit VALUES (%1, %2, %3, %4, 'v', NULL, 'grace and truth %4', NULL, NULL, NULL);"_s.arg(book)
                .arg(1 + i / 100)
                .arg(1 + i % 100)
                .arg(i);
    }
    sql += u"INSERT INTO cov SELECT book, chapter, verse, chapter, verse FROM unit;"
           "INSERT INTO verse_fts (rowid, text) SELECT seq, text FROM unit;"_s;
    return test::buildEdition(dir, u"en"_s, sql);
}

class SearchResultRowsTest : public ::testing::Test
{
protected:
    SearchResults run(const QString& query)
    {
        SearchSources sources;
        sources.edition = [this](const QString&) { return edition.get(); };
        fields.query = query;
        return runSearch(fields, place, sources, groups);
    }

    QList<SearchResultRow> rows(const SearchResults& results, QSet<int> collapsed = {})
    {
        RowContext context;
        context.edition = [this](const QString&) { return edition.get(); };
        context.text = texts;
        context.collapsed = collapsed;
        return searchResultRows(results, context);
    }

    static int count(const QList<SearchResultRow>& rows, SearchResultRow::Kind kind)
    {
        return int(std::count_if(rows.cbegin(), rows.cend(), [kind](const auto& row) { return row.kind == kind; }));
    }

    test::TempDir dir;
    std::unique_ptr<LangDb> edition;
    SearchFields fields;
    SearchPlace place{u"en"_s, {}, {u"en"_s}, std::nullopt, 43};
    OtherGroups groups;
};

TEST_F(SearchResultRowsTest, ThreeHundredRowsThenMoreThenAll)
{
    edition = std::make_unique<LangDb>(u"en"_s, SqlDatabase::openReadOnly(graceEdition(dir.path(), 301)));
    fields.mode = MatchMode::any;
    QList<SearchResultRow> list = rows(run(u"grace"_s));
    EXPECT_EQ(count(list, SearchResultRow::Kind::verse), 300);
    EXPECT_EQ(count(list, SearchResultRow::Kind::more), 1);
    EXPECT_EQ(list.front().title, u"app.results_books n=301 b=2"_s);
    EXPECT_EQ(count(list, SearchResultRow::Kind::bookHeader), 2);

    fields.pages = 2;
    list = rows(run(u"grace"_s));
    EXPECT_EQ(count(list, SearchResultRow::Kind::verse), 301);
    EXPECT_EQ(count(list, SearchResultRow::Kind::more), 0);

    // A collapsed group keeps its header and its count, without rows.
    list = rows(run(u"grace"_s), {43});
    EXPECT_EQ(count(list, SearchResultRow::Kind::verse), 150);
    const auto header = std::find_if(list.cbegin(), list.cend(), [](const auto& r) { return r.collapseKey == 43; });
    ASSERT_NE(header, list.cend());
    EXPECT_TRUE(header->collapsed);
    EXPECT_EQ(header->count, u"151"_s);

    fields.bestFirst = true; // flat rows, no headers
    EXPECT_EQ(count(rows(run(u"grace"_s)), SearchResultRow::Kind::bookHeader), 0);
}

TEST_F(SearchResultRowsTest, CountLineTexts)
{
    SearchResults r;
    r.total = 5;
    r.bookCount = 1;
    EXPECT_EQ(countLineText(r, texts), u"app.results_n n=5"_s);
    r.bookCount = 3;
    EXPECT_EQ(countLineText(r, texts), u"app.results_books n=5 b=3"_s);
    r.total = 0;
    r.nothingFound = true;
    EXPECT_EQ(countLineText(r, texts), u"app.no_results"_s);
    r.nothingFound = false; // other answers are there
    EXPECT_EQ(countLineText(r, texts), QString());
}

TEST_F(SearchResultRowsTest, SomeWordsComeAfterTheSpanningHitsOnTheLastRung)
{
    edition = std::make_unique<LangDb>(u"en"_s, SqlDatabase::openReadOnly(test::buildSearchEdition(dir.path())));
    const SearchResults r = run(u"pastures condemn"_s);
    ASSERT_EQ(r.rung, 4);
    const QList<SearchResultRow> list = rows(r);
    QStringList keys;
    for (const SearchResultRow& row : list)
        keys << row.key;
    const qsizetype some = keys.indexOf(u"some-words"_s);
    ASSERT_GE(some, 0) << keys.join(u' ').toStdString();
    EXPECT_EQ(count(list, SearchResultRow::Kind::bookHeader), 0); // flat order on the last rung
    EXPECT_EQ(list.last().kind, SearchResultRow::Kind::verse);
}

} // namespace
} // namespace qf
