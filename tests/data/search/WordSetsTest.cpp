/*
 * Tests the stored row sets that answer common search terms without asking the full-text index. A
 * small FTS5 table is built in memory, WordSets::write stores the sets, and split divides an
 * expression into the rows known from the sets and the rest that the index must still answer. The
 * rows are compared with what a MATCH on the same table returns. The parser that takes a
 * conjunction apart is tested on its own, without a database.
 */
#include "data/search/WordSets.h"

#include <gtest/gtest.h>

#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlStatement.h"

using namespace qf;

namespace {

// A pack's full-text table of ten rows: "the" in all, "lord" in six (four right after "the"),
// "moab" in two, and a title column that the sets must search too.
SqlDatabase tenRows()
{
    SqlDatabase db = SqlDatabase::openMemory();
    // With content='' the table keeps the index but not the text, so columns cannot be read back
    // from it; the tests use the rowid alone.
    db.exec(QStringLiteral("CREATE VIRTUAL TABLE verse_fts USING fts5(text, title, content='', prefix='3');"));
    const char* const rows[][2] = {
        {"the lord spake", ""},       {"and the lord said", ""},   {"the LORD God", ""},
        {"there was the lord", ""},   {"lord of the harvest", ""}, {"the king of moab", ""},
        {"in the beginning", "Lord"}, {"the men from moab", ""},   {"then they went", ""},
        {"thee and thine", ""},
    };
    int rowid = 100; // rowids from 100 show that the sets keep them, not their order
    for (const auto& row : rows) {
        db.run(QStringLiteral("INSERT INTO verse_fts(rowid, text, title) VALUES(?1, ?2, ?3)"), rowid++,
               QString::fromUtf8(row[0]), QString::fromUtf8(row[1]));
    }
    return db;
}

QList<qint64> rowsOf(const RowBits& bits)
{
    QList<qint64> rows;
    // The bits come in words of 64 rows, so the loop runs to the end of the last word and hasRow
    // decides for each number. Rows 100 to 109 lie in the second word.
    for (qint64 row = 0; row < qint64(bits.size()) * 64; ++row) {
        if (hasRow(bits, row))
            rows << row;
    }
    return rows;
}

// The index's own answer serves as the reference. The ascending order matters because rowsOf also
// lists its rows ascending.
QList<qint64> matchOf(SqlDatabase& db, const QString& expression)
{
    SqlStatement rows =
        db.prepare(QStringLiteral("SELECT rowid FROM verse_fts WHERE verse_fts MATCH ?1 ORDER BY rowid"), expression);
    QList<qint64> found;
    while (rows.next())
        found << rows.integer(0);
    return found;
}

} // namespace

TEST(WordSets, ReadsOnlyPlainConjunctionsOfQuotedTerms)
{
    const struct
    {
        const char* expression;
        std::optional<QStringList> terms;
    } cases[] = {
        {R"(("the"*))", QStringList{R"("the"*)"}},
        {R"(("and"* AND "the"* AND "of"))", QStringList{R"("and"*)", R"("the"*)", R"("of")"}},
        {R"(("the lord"))", QStringList{R"("the lord")"}},
        {R"(("the"* + "lord"*))", QStringList{R"("the"* + "lord"*)"}},
        {R"(("a"* + "b" AND "c"))", QStringList{R"("a"* + "b")", R"("c")"}},
        {R"(("a"* + ))", std::nullopt},
        {R"(("say ""and"" now" AND "x"*))", QStringList{R"("say ""and"" now")", R"("x"*)"}},
        {R"((("the"*) NOT "lord"))", std::nullopt},
        {R"(("the"* OR "lord"*))", std::nullopt},
        {R"((NEAR("the"* "lord"*, 5)))", std::nullopt},
        {R"(("the"* AND ))", std::nullopt},
        {R"(("the))", std::nullopt},
        {R"("the")", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(WordSets::conjunctionTerms(QString::fromUtf8(c.expression)), c.terms);
    }
}

TEST(WordSets, SetsHoldTheIndexAnswerForCommonTermsAndPhrasesOnly)
{
    SqlDatabase db = tenRows();
    WordSets::write(db, 3, 2);
    SqlStatement terms = db.prepare(QStringLiteral("SELECT term FROM word_set ORDER BY term"));
    QStringList stored;
    while (terms.next())
        stored << terms.text(0);
    // "the"* holds there, then, thee; "moab" is too rare; "lord the" has no rows; "the"* + "lord"*
    // has the rows of "the lord".
    EXPECT_EQ(stored, (QStringList{R"("lord"*)", R"("the lord")", R"("the"*)", R"("the"* + "lord"*)"}));

    // Six expressions are covered by sets alone, so the rest is empty. "The LORD" must find the
    // set stored as "the lord". For "the"* AND "lord"* the sets of ten and six rows meet in 100 to
    // 104 and 106, the last through its title.
    WordSets sets(db);
    for (const QString& expression :
         {QStringLiteral(R"(("the"*))"), QStringLiteral(R"(("lord"*))"), QStringLiteral(R"(("the lord"))"),
          QStringLiteral(R"(("The LORD"))"), QStringLiteral(R"(("the"* AND "lord"*))"),
          QStringLiteral(R"(("the"* + "lord"*))")}) {
        SCOPED_TRACE(expression.toStdString());
        const std::optional<WordSets::Split> split = sets.split(expression);
        ASSERT_TRUE(split);
        EXPECT_EQ(split->rest, QString());
        EXPECT_EQ(rowsOf(split->rows), matchOf(db, expression));
    }
}

TEST(WordSets, LeavesTermsWithoutASetToTheIndex)
{
    SqlDatabase db = tenRows();
    WordSets::write(db, 3, 2);
    WordSets sets(db);

    const std::optional<WordSets::Split> split = sets.split(QStringLiteral(R"(("moab" AND "the"* AND "king"*))"));
    ASSERT_TRUE(split);
    // The terms without a set keep their order and are put back into a bracketed conjunction that
    // the index can take. The rows come from "the"* alone, which stands in all ten.
    EXPECT_EQ(split->rest, QStringLiteral(R"(("moab" AND "king"*))"));
    EXPECT_EQ(rowsOf(split->rows), matchOf(db, QStringLiteral(R"("the"*)")));

    // With no set for either term there is nothing to gain, so the answer is nullopt instead of a
    // split with everything in its rest.
    EXPECT_FALSE(sets.split(QStringLiteral(R"(("moab" AND "king"*))")));
    EXPECT_FALSE(sets.split(QStringLiteral(R"((("the"*) NOT "moab"))")));
}

TEST(WordSets, PackWithoutTheTableHasNoSets)
{
    SqlDatabase db = tenRows();
    // WordSets::write was not called, so the table word_set does not exist. That must give no
    // split, not an SQL error.
    WordSets sets(db);
    EXPECT_FALSE(sets.split(QStringLiteral(R"(("the"*))")));
}
