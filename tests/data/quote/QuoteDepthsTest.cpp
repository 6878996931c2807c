/*
 * Compares two ways of finding how many quotation levels are open before a verse:
 * quoteDepthBefore, and a QuoteDepths object that is kept between requests. Both read the same
 * small edition, built on disk and opened read-only. Fixed numbers at the end guard against both
 * ways being wrong alike.
 */
#include "data/quote/QuoteDepths.h"

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

TEST(QuoteDepths, CachedDepthsEqualTheScanFromTheBookStartInAnyOrder)
{
    test::TempDir dir;
    // A speech opened in verse 1 and one nested in verse 2 stay open until verse 4 closes both;
    // the next book starts again at depth 0.
    const QString sql = QString::fromLatin1(test::kRequiredEditionTables) +
                        u"INSERT INTO book_name VALUES (1, 'Genesis', 'Genesis'), (2, 'Exodus', 'Exodus');"
                        "INSERT INTO unit VALUES"
                        " (1, 1, 1, 1, 'v', NULL, 'And he said, \u201cHear me.', NULL, NULL, NULL),"
                        " (1, 1, 2, 2, 'v', NULL, 'She said, \u2018Go now.', NULL, NULL, NULL),"
                        " (1, 1, 3, 3, 'v', NULL, 'And they went.', NULL, NULL, NULL),"
                        " (1, 1, 4, 4, 'v', NULL, 'So it was.\u2019\u201d', NULL, NULL, NULL),"
                        " (1, 1, 5, 5, 'v', NULL, 'And it was evening.', NULL, NULL, NULL),"
                        " (2, 1, 1, 6, 'v', NULL, 'Now these are the names.', NULL, NULL, NULL);"
                        "INSERT INTO cov SELECT book, chapter, verse, chapter, verse FROM unit;"_s;
    LangDb db(u"en"_s, SqlDatabase::openReadOnly(test::buildEdition(dir.path(), u"en"_s, sql)));
    auto unit = [&](qint64 seq) { return *db.unitBySeq(seq); };

    // One object serves the whole loop, so a depth remembered from an earlier request would show
    // up if it were wrongly reused. The order jumps backwards, into the next book and back, and
    // asks for 4 twice.
    QuoteDepths depths;
    for (const qint64 seq : {4, 2, 5, 3, 1, 6, 4}) {
        SCOPED_TRACE(seq);
        EXPECT_EQ(depths.before(db, unit(seq)), quoteDepthBefore(db, unit(seq)));
    }
    // Verses 1 and 2 each open a level, giving 2; verse 4 closes both, giving 0 before verse 5.
    EXPECT_EQ(quoteDepthBefore(db, unit(3)), 2);
    EXPECT_EQ(quoteDepthBefore(db, unit(5)), 0);
    EXPECT_EQ(quoteDepthBefore(db, unit(6)), 0);
}

} // namespace
} // namespace qf
