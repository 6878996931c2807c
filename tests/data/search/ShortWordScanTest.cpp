/*
 * Checks the SQL conditions that the scan builds for search expressions whose Chinese terms are
 * one or two characters long. The conditions run against the small Chinese fixture edition through
 * rowsWhere, once over units and once over the entry table, and the row numbers must match.
 * Expressions that need no scan must give no condition, and the error list of the fixture must
 * stay empty.
 */
#include "data/search/ShortWordScan.h"

#include <gtest/gtest.h>

#include "data/search/LangSearch.h"
#include "data/search/SearchFixture.h"

using namespace qf;
using qf::test::rowsWhere;
using qf::test::SearchTest;

TEST_F(SearchTest, ScanConditionsFindTheUnitsAndEntriesThatHoldTheTerms)
{
    auto db = chinese();
    ShortWordScan& scan = LangSearch::of(*db).scan();
    struct Case
    {
        const char* expression;
        QList<qint64> expected;
    };

    // Scan texts: 1 起初神創造天地。, 2 神愛世人甚至將他的獨生子賜給他們, 3 因為神差他的兒子降世.
    const QString units = QStringLiteral("SELECT u.seq FROM unit u WHERE %1 ORDER BY u.seq");
    // In the first case 他 and 子 stand in units 2 and 3, and NOT 兒 drops 3. In the fourth, the
    // phrase needs 兒 right after 他的, which leaves out unit 2, where 獨 follows.
    const Case unitCases[] = {
        {R"((("他" AND "子"*) NOT "兒"))", {2}},
        {R"(("天" OR "兒"))", {1, 3}},
        {R"((NEAR("他的" "子"*, 5)))", {2, 3}},
        {R"(("他的" + "兒"*))", {3}},
        {R"(("神 愛"))", {2}}, // two single characters: the needle has no space
    };
    for (const Case& c : unitCases) {
        SCOPED_TRACE(c.expression);
        const auto where = scan.scanWhere(QString::fromUtf8(c.expression));
        ASSERT_TRUE(where);
        EXPECT_EQ(rowsWhere(db->db(), units, *where), c.expected);
    }

    // Each term may stand in either column.
    const QString entries = QStringLiteral("SELECT rowid FROM content_fts WHERE %1 ORDER BY rowid");
    const Case entryCases[] = {
        {R"(("的" AND "世"))", {2}},
        {R"((("愛") NOT "神"))", {1, 5}},
    };
    for (const Case& c : entryCases) {
        SCOPED_TRACE(c.expression);
        const auto where =
            scan.scanWhere(QString::fromUtf8(c.expression), {QStringLiteral("title_f"), QStringLiteral("text_f")});
        ASSERT_TRUE(where);
        EXPECT_EQ(rowsWhere(db->db(), entries, *where), c.expected);
    }

    // Terms of three or more characters need no scan.
    EXPECT_FALSE(scan.scanWhere(QStringLiteral(R"(("神愛世"* AND "他的兒"))"), {QStringLiteral("h")}));
    auto english = inlineEdition(QString(), QStringLiteral("en"));
    // One letter is short too, yet an English edition gets no scan.
    EXPECT_FALSE(LangSearch::of(*english).scan().scanWhere(QStringLiteral(R"(("a"))")));
    EXPECT_TRUE(reports.isEmpty());
}
