/*
 * Searches the extra content of an edition, such as topics, headings and lexicon entries, through
 * the language search object, and checks hits, counts by kind and error reports. Longer terms go
 * through the full-text index, while a short term in a folded-character edition is found by
 * scanning rows. Further tests cover the match expression itself, editions whose table is absent
 * or unusable, and the lookup of old words. The fixture collects error reports, so an empty list
 * shows that a query ran without failing.
 */
#include "data/search/ContentSearch.h"

#include "data/search/LangSearch.h"
#include "data/search/SearchFixture.h"

using namespace qf;
using qf::test::Report;
using qf::test::SearchTest;

namespace {

// Kind and reference together identify a hit, because one reference such as "love" can occur under
// several kinds.
QStringList refs(const QList<ContentHit>& hits)
{
    QStringList result;
    for (const ContentHit& hit : hits)
        result << contentKindName(hit.kind) + QLatin1Char(':') + hit.ref;
    return result;
}

const QSet<ContentKind> kEveryKind{ContentKind::Topic, ContentKind::Heading, ContentKind::Strongs,
                                   ContentKind::Oldword};

} // namespace

TEST_F(SearchTest, ContentCountsAndItemsByKind)
{
    auto db = english();
    LangSearch& search = LangSearch::of(*db);
    // A kind without hits has no entry at all instead of a zero; Oldword is absent here.
    EXPECT_EQ(search.contentCounts(QStringLiteral("love")),
              (QMap<ContentKind, int>{{ContentKind::Topic, 1}, {ContentKind::Heading, 1}, {ContentKind::Strongs, 1}}));
    EXPECT_EQ(refs(search.searchContent(QStringLiteral("love"), {ContentKind::Heading}, 8)),
              QStringList{QStringLiteral("heading:Love")});
    const QList<ContentHit> light = search.searchContent(QStringLiteral("light"), {ContentKind::Topic}, 8);
    ASSERT_EQ(light.size(), 1);
    EXPECT_EQ(light.first(), (ContentHit{ContentKind::Topic, QStringLiteral("Light"), QStringLiteral("Light"),
                                         QStringLiteral("the light of the world")}));
    // The limit holds for the whole answer, not for each kind.
    EXPECT_EQ(search.searchContent(QStringLiteral("light"), kEveryKind, 1).size(), 1);
    // A query that does nothing but exclude has nothing to search for, so it gives no counts.
    EXPECT_TRUE(search.contentCounts(QStringLiteral("-love")).isEmpty());
    (void)search.searchContent(QStringLiteral("\"NEAR( love) text:"), kEveryKind, 8);
    // The query before this has an unclosed quote, an operator and a column prefix. Passed on as
    // typed, it would be a syntax error in FTS5 and leave a report.
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SearchTest, ContentScanInAFoldedCharacterEdition)
{
    auto db = chinese();
    LangSearch& search = LangSearch::of(*db);
    // Titles holding the term first, then by kind, then shorter titles; unknown kinds left out.
    EXPECT_EQ(refs(search.searchContent(QStringLiteral("愛"), kEveryKind, 8)),
              (QStringList{QStringLiteral("topic:love"), QStringLiteral("heading:love"), QStringLiteral("strongs:G25"),
                           QStringLiteral("topic:world")}));
    // Counts cover all the matches, whatever limit a search for the same term is given.
    EXPECT_EQ(search.contentCounts(QStringLiteral("愛")),
              (QMap<ContentKind, int>{{ContentKind::Topic, 2}, {ContentKind::Heading, 1}, {ContentKind::Strongs, 1}}));
    EXPECT_EQ(refs(search.searchContent(QStringLiteral("愛"), {ContentKind::Topic}, 1)),
              QStringList{QStringLiteral("topic:love")});
    // Three characters go through the index.
    EXPECT_FALSE(search.content().contentRows(search.content().contentMatch(QStringLiteral("神愛世"), MatchMode::All)));
    EXPECT_EQ(refs(search.searchContent(QStringLiteral("神愛世"), {ContentKind::Heading}, 8)),
              QStringList{QStringLiteral("heading:love")});
    // Scanning the content rows must not set off a fill of the separate scan object.
    EXPECT_EQ(search.scan().fills(), 0);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(SearchTest, ContentExpressionOfUnfoldedPacks)
{
    // The fold table maps 爲 to 為 and the comma to nothing, but the indexed title still has 爲. A
    // search for the folded form alone would miss it.
    auto db = inlineEdition(QStringLiteral(
        "CREATE TABLE char_fold (src TEXT, dst TEXT); INSERT INTO char_fold VALUES ('爲', '為'), ('，', '');"
        "CREATE VIRTUAL TABLE content_fts USING fts5(kind UNINDEXED, ref UNINDEXED, title, text);"
        "INSERT INTO content_fts VALUES ('topic', 'because', '因爲', '');"));
    ContentSearch& content = LangSearch::of(*db).content();
    // The typed form and the folded form are joined by OR, so either spelling in the index is
    // found.
    EXPECT_EQ(content.contentMatch(QStringLiteral("因爲"), MatchMode::All),
              QStringLiteral(R"((("因爲")) OR (("因為")))"));
    // Folding leaves "love" unchanged, so there is no second branch. The star lets a Latin word
    // match as a prefix.
    EXPECT_EQ(content.contentMatch(QStringLiteral("love"), MatchMode::All), QStringLiteral(R"(("love"*))"));
    // A query that folds to nothing is matched plain.
    EXPECT_EQ(content.contentMatch(QStringLiteral("，"), MatchMode::All), QStringLiteral(R"(("，"))"));
    // The typed branch of the expression is the one that meets this row.
    EXPECT_EQ(refs(LangSearch::of(*db).searchContent(QStringLiteral("因爲"), kEveryKind, 8)),
              QStringList{QStringLiteral("topic:because")});
    EXPECT_FALSE(content.contentRows(QStringLiteral(R"(("a"))")));
}

TEST_F(SearchTest, ContentWithoutTableOrWithABrokenOne)
{
    auto none = inlineEdition(QString());
    EXPECT_TRUE(LangSearch::of(*none).contentCounts(QStringLiteral("love")).isEmpty());
    EXPECT_TRUE(LangSearch::of(*none).searchContent(QStringLiteral("love"), kEveryKind, 8).isEmpty());
    // A missing table is a normal state and is not reported. This is checked before the broken
    // edition adds its own reports.
    EXPECT_TRUE(reports.isEmpty());

    // The table has the right name and columns but is no full-text table, so the queries
    // themselves fail.
    auto broken = inlineEdition(
        QStringLiteral("CREATE TABLE content_fts (kind TEXT, ref TEXT, title TEXT, text TEXT);"), QStringLiteral("yy"));
    EXPECT_TRUE(LangSearch::of(*broken).contentCounts(QStringLiteral("love")).isEmpty());
    EXPECT_TRUE(LangSearch::of(*broken).searchContent(QStringLiteral("love"), kEveryKind, 8).isEmpty());
    // Each failing call returns an empty answer and adds one report, in the order of the calls.
    // The place names the operation and the language of the edition.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(reports[0].where, QStringLiteral("content counts yy"));
    EXPECT_EQ(reports[1].where, QStringLiteral("search content yy"));
    EXPECT_TRUE(reports[0].error.startsWith(QStringLiteral("search failed: sqlite ")));
}

TEST_F(SearchTest, OldWordsByFoldedForm)
{
    auto db = english();
    LangSearch& search = LangSearch::of(*db);
    // Case and the trailing comma are folded away before the lookup.
    EXPECT_EQ(search.archaic(QStringLiteral("Maketh,")), (OldWord{QStringLiteral("form"), QStringLiteral("makes")}));
    // A known word may come with an empty text, which is different from nullopt for a word that is
    // not listed.
    EXPECT_EQ(search.archaic(QStringLiteral("thee")), (OldWord{QStringLiteral("meaning"), QString()}));
    EXPECT_EQ(search.archaic(QStringLiteral("...")), std::nullopt);
    EXPECT_EQ(search.archaic(QStringLiteral("unknown")), std::nullopt);
    // An edition without an entry for the word answers the same way as for an unknown word.
    EXPECT_EQ(LangSearch::of(*chinese()).archaic(QStringLiteral("thee")), std::nullopt);
}
