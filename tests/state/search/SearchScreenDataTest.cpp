/*
 * Checks what the search screen reads beside the results: editions, book names, glosses,
 * dictionary entries, topics, favourites, and the step from a hit to the reader. The object is
 * built from parts of a started program state and shares them, so a change made through one is
 * seen through the other. Reads that fail give empty answers and a report, which is why the tests
 * empty the report list after the start and compare it at the end.
 */
#include "state/search/SearchScreenData.h"

#include <gtest/gtest.h>

#include "data/scripture/CoreDb.h"
#include "data/user/UserStore.h"
#include "state/AppState.h"
#include "state/AppStateFixture.h"
#include "state/reading/Reading.h"
#include "state/search/SearchPartsOfState.h"
#include "state/view/Tabs.h"
#include "state/view/ViewState.h"
#include "support/CoreFixtures.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

class SearchScreenDataTest : public test::AppStateWiring
{
};

TEST_F(SearchScreenDataTest, AnEditionThatFailsToOpenStaysClosedAndIsReported)
{
    install(u"lang_en.sqlite"_s, english());
    install(u"lang_sv.sqlite"_s, swedish());
    install(u"lang_he.sqlite"_s, hebrew());
    install(u"core.sqlite"_s, core());
    AppState& state = start(false);
    SearchScreenData data(searchDataPartsOf(state));
    // The closed Swedish pack is damaged after the start checked it.
    install(u"lang_sv.sqlite"_s, "not a database at all");
    reports.clear();

    // The failed opening is remembered: the reads that follow answer null or empty without
    // touching the file again, which leaves a single report for all these calls.
    EXPECT_FALSE(data.openEdition(u"sv"_s));
    EXPECT_EQ(data.edition(u"sv"_s), nullptr);
    EXPECT_FALSE(data.verseLook(u"sv"_s));
    EXPECT_TRUE(data.bookNames(u"sv"_s).isEmpty());
    EXPECT_TRUE(data.gloss(u"sv"_s, u"G25"_s).isEmpty());
    EXPECT_FALSE(data.openEdition(u"sv"_s)); // not tried again
    EXPECT_EQ(reports, QStringList{u"data open lang_sv"_s});

    // An edition that opens is drawn with its own book names, word joiner and direction.
    EXPECT_TRUE(data.openEdition(u"he"_s));
    ASSERT_NE(data.edition(u"he"_s), nullptr);
    EXPECT_FALSE(data.bookNames(u"he"_s).isEmpty());
    const std::optional<SearchScreenData::VerseLook> hebrew = data.verseLook(u"he"_s);
    ASSERT_TRUE(hebrew);
    // The direction belongs to the edition: Hebrew is drawn from right to left, English from left
    // to right with a space between words.
    EXPECT_TRUE(hebrew->rtl);
    const std::optional<SearchScreenData::VerseLook> english = data.verseLook(u"en"_s);
    ASSERT_TRUE(english);
    EXPECT_EQ(english->joiner, u" "_s);
    EXPECT_FALSE(english->rtl);
}

TEST_F(SearchScreenDataTest, ReadsThatFailAreAnsweredPlainly)
{
    // This core has neither a lexicon nor topics: both reads fail inside the pack.
    install(u"lang_en.sqlite"_s, english());
    install(u"core.sqlite"_s, core());
    AppState& state = start(false);
    SearchScreenData data(searchDataPartsOf(state));
    reports.clear();

    // The gloss comes from the edition's own pack, so it still works with this core; a number the
    // edition does not know gives an empty text and no report.
    EXPECT_EQ(data.gloss(u"en"_s, u"G25"_s), u"to love"_s);
    EXPECT_TRUE(data.gloss(u"en"_s, u"G9999"_s).isEmpty());
    EXPECT_EQ(data.entry(u"G25"_s), std::nullopt);
    EXPECT_TRUE(data.topicSource(u"Love"_s).isEmpty());
    // Two reads fail, the entry and the topic, but only one report is made.
    EXPECT_EQ(reports, QStringList{u"data search open"_s});

    ASSERT_NE(state.user(), nullptr);
    // Written through the state's user store and read back through data, which shows that both use
    // the same store.
    state.user()->setFavorite(u"strongs"_s, u"G25"_s, u"en"_s, u"agapaō"_s, true);
    const SearchScreenData::Marks marks = data.marks();
    EXPECT_EQ(marks.favorites, data.favorites());
    EXPECT_EQ(marks.favorites.size(), 1);
    EXPECT_TRUE(marks.noted);
}

TEST_F(SearchScreenDataTest, TopicsAndPlacesOpenThroughTheFacets)
{
    installSearchPacks();
    AppState& state = start(false);
    SearchScreenData data(searchDataPartsOf(state));
    reports.clear();

    EXPECT_EQ(data.topicSource(u"Love"_s), u"Nave"_s);
    EXPECT_TRUE(data.topicSource(u"No such topic"_s).isEmpty());
    EXPECT_TRUE(data.entry(u"G25"_s));

    // The tab is moved away from the reader first, so that the change below can only come from
    // openReference.
    state.view().setTab(Tab::Search);
    // Verse 0 opens the chapter as a whole.
    data.openReference(u"en"_s, Ref{43, 3, 0});
    EXPECT_EQ(state.view().tab(), Tab::Reader);
    EXPECT_EQ(state.reading().book(), 43);
    EXPECT_EQ(state.reading().chapter(), 3);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

} // namespace
} // namespace qf
