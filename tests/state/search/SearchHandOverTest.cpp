/*
 * Checks the object that carries a pending search to the search screen. It is filled in one of
 * three ways: by an origin with a scope word, by a parsed search code, or by replaying a stored
 * history line. An origin raises a version number, so a reader can tell a new hand-over from one
 * already seen even when the values are alike, and clearing the query brings the object back to
 * its fresh state.
 */
#include "state/search/SearchHandOver.h"

#include <QSet>

#include <gtest/gtest.h>

#include "state/reading/LocationCode.h"

using namespace qf;
using namespace Qt::StringLiterals;

TEST(SearchHandOver, HandsOverAnOriginWithANewVersion)
{
    SearchHandOver handOver;
    handOver.handOverFrom(SearchFrom{u"en"_s, 43, 3}, std::nullopt);
    // A hand-over replaces origin and scope together: the empty origin wipes John 3, and the
    // version still goes up, from 1 to 2.
    handOver.handOverFrom(std::nullopt, Width::Book);
    EXPECT_EQ(handOver.searchFromVersion, 2);
    EXPECT_EQ(handOver.searchFrom, std::nullopt);
    EXPECT_EQ(handOver.searchScope, Width::Book);
    EXPECT_EQ((SearchFrom{u"en"_s, 43, 3}).toString(), u"SearchFrom(en, 43, 3)"_s);
    EXPECT_EQ((SearchFrom{u"de"_s, 1, std::nullopt}).toString(), u"SearchFrom(de, 1, null)"_s);
    // Equal origins must hash alike for the set to merge them: the two with chapter 3 count once,
    // the one without a chapter stands apart, which makes 2.
    const QSet<SearchFrom> origins{SearchFrom{u"en"_s, 43, 3}, SearchFrom{u"en"_s, 43, 3}, SearchFrom{u"en"_s, 43, {}}};
    EXPECT_EQ(origins.size(), 2);
}

TEST(SearchHandOver, TakesASearchCodeAndTheScreenEmptiesIt)
{
    const Result<ParsedCode> parsed =
        LocationCode::parse(u"qf:q/en/love%20one%20another?mode=phrase&in=nt&bibles=en,de"_s, {});
    ASSERT_TRUE(parsed.isOk());
    SearchHandOver handOver;
    // Set beforehand so that the comparison with a fresh object at the end also covers the picked
    // books.
    handOver.searchPicked = {5};
    handOver.takeSearchCode(std::get<SearchCode>(*parsed), true);
    EXPECT_EQ(handOver.searchQuery, u"love one another"_s);
    EXPECT_EQ(handOver.searchLang, u"en"_s);
    EXPECT_EQ(handOver.searchMode, MatchMode::Phrase);
    EXPECT_EQ(handOver.searchIn, Width::Nt);
    EXPECT_EQ(handOver.searchBibles, (QStringList{u"en"_s, u"de"_s}));
    // A search code is not an origin, so the version stays where it was.
    EXPECT_EQ(handOver.searchFromVersion, 0);

    // The flag decides whether the code's language is handed over; with false, the "en" left by
    // the call before is emptied too.
    handOver.takeSearchCode(std::get<SearchCode>(*parsed), false);
    EXPECT_TRUE(handOver.searchLang.isEmpty());

    handOver.clearQuery();
    EXPECT_EQ(handOver, SearchHandOver());
}

TEST(SearchHandOver, ReplaysASearchHistoryLine)
{
    struct Case
    {
        const char* name;
        QString scope;
        // The origin takes its language from the second argument of replay ("sv"), while
        // searchLang takes the fourth ("de"); the two differ here so that a mix-up would show.
        std::optional<SearchFrom> from;
        std::optional<Width> scopeWord;
        std::optional<Width> in;
        QList<int> picked;
        std::optional<QStringList> bibles;
    };
    const Case cases[] = {
        {"a chapter scope hands over its chapter",
         u"chapter:43:3;b=en"_s,
         SearchFrom{u"sv"_s, 43, 3},
         Width::Chapter,
         std::nullopt,
         {},
         QStringList{u"en"_s}},
        {"a book scope hands over the whole book",
         u"book:19"_s,
         SearchFrom{u"sv"_s, 19, std::nullopt},
         Width::Book,
         std::nullopt,
         {},
         std::nullopt},
        {"picked books", u"picked:5,6"_s, std::nullopt, std::nullopt, Width::Picked, {5, 6}, std::nullopt},
        {"a kind word", u"nt;b=de"_s, std::nullopt, std::nullopt, Width::Nt, {}, QStringList{u"de"_s}},
        {"a scope that does not parse hands over the query alone",
         u"chapter:x"_s,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchHandOver handOver;
        // A mode left from an earlier hand-over must not leak into the replayed search, so replay
        // has to empty it.
        handOver.searchMode = MatchMode::Phrase;
        handOver.replay(u"love"_s, u"sv"_s, c.scope, u"de"_s, true);
        EXPECT_EQ(handOver.searchQuery, u"love"_s);
        EXPECT_EQ(handOver.searchLang, u"de"_s);
        EXPECT_FALSE(handOver.searchMode);
        EXPECT_EQ(handOver.searchFrom, c.from);
        // The version moves only for scopes that give an origin, here the chapter and the book
        // scope.
        EXPECT_EQ(handOver.searchFromVersion, c.from ? 1 : 0);
        EXPECT_EQ(handOver.searchScope, c.scopeWord);
        EXPECT_EQ(handOver.searchIn, c.in);
        EXPECT_EQ(handOver.searchPicked, c.picked);
        EXPECT_EQ(handOver.searchBibles, c.bibles);
    }
}
