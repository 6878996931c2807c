/*
 * Checks the search screen's own fields and how they are filled. takeOver is the heart of it: the
 * first call restores the saved settings, and each call moves a pending search or origin out of
 * the shared hand-over into the fields and empties it there, so nothing is taken twice. The
 * setters then change the fields and save what is to last, and submitting writes a history line
 * with the scope. In the fields, an empty set of editions means the primary edition alone.
 */
#include "state/search/SearchScreenState.h"

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "state/AppStateFixture.h"
#include "state/search/SearchPartsOfState.h"
#include "state/search/SearchRun.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

class SearchScreenStateTest : public test::AppStateWiring
{
protected:
    void SetUp() override
    {
        AppStateWiring::SetUp();
        install(u"lang_en.sqlite"_s, english());
        install(u"lang_sv.sqlite"_s, swedish());
        install(u"core.sqlite"_s, core());
    }
};

TEST_F(SearchScreenStateTest, PendingSearchesAreTakenOverOnce)
{
    AppState& state = start(false);
    // Makes Swedish readable beside English; the case that searches all editions needs two.
    state.databases().ensureOpen(u"sv"_s);
    struct Case
    {
        const char* name;
        QString query;
        std::optional<MatchMode> mode;
        std::optional<Width> in;
        QString lang;
        std::optional<QStringList> bibles;
        QString expectQuery;
        MatchMode expectMode;
        Width expectWidth;
        // Empty for the primary alone. "en" with two readable editions gives both, "sv" gives only
        // itself, and the list "en", "xx" loses the unreadable "xx", which leaves the primary and
        // so no set.
        std::optional<QSet<QString>> expectBibles;
    } cases[] = {
        {"phrase becomes a quoted query",
         u"in the beginning"_s,
         MatchMode::Phrase,
         {},
         {},
         std::nullopt,
         u"\"in the beginning\""_s,
         MatchMode::All,
         Width::All,
         std::nullopt},
        {"already quoted stays",
         u"«in the beginning»"_s,
         MatchMode::Phrase,
         {},
         {},
         std::nullopt,
         u"«in the beginning»"_s,
         MatchMode::All,
         Width::All,
         std::nullopt},
        {"mode and width",
         u"faith"_s,
         MatchMode::Any,
         Width::Nt,
         {},
         std::nullopt,
         u"faith"_s,
         MatchMode::Any,
         Width::Nt,
         std::nullopt},
        {"chapter is never taken",
         u"faith"_s,
         {},
         Width::Chapter,
         {},
         std::nullopt,
         u"faith"_s,
         MatchMode::All,
         Width::All,
         std::nullopt},
        {"primary with two readable searches all",
         u"faith"_s,
         {},
         {},
         u"en"_s,
         std::nullopt,
         u"faith"_s,
         MatchMode::All,
         Width::All,
         QSet<QString>{u"en"_s, u"sv"_s}},
        {"another language alone",
         u"faith"_s,
         {},
         {},
         u"sv"_s,
         std::nullopt,
         u"faith"_s,
         MatchMode::All,
         Width::All,
         QSet<QString>{u"sv"_s}},
        {"list with the primary alone",
         u"faith"_s,
         {},
         {},
         {},
         QStringList{u"en"_s, u"xx"_s},
         u"faith"_s,
         MatchMode::All,
         Width::All,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case starts from the default fields, while the hand-over is shared
        // and has to be filled again after each takeOver.
        SearchScreenState screen(searchStatePartsOf(state));
        SearchHandOver& handOver = state.search();
        handOver.searchQuery = c.query;
        handOver.searchMode = c.mode;
        handOver.searchIn = c.in;
        handOver.searchLang = c.lang;
        handOver.searchBibles = c.bibles;
        const SearchScreenState::TakeOver taken = screen.takeOver();
        EXPECT_TRUE(taken.queryChanged);
        EXPECT_EQ(screen.fields().query, c.expectQuery);
        // A phrase arrives as a quoted query and not as a mode: the marks already ask for a phrase
        // search, so the mode stays at All, and a query that has marks gets no second pair.
        EXPECT_EQ(screen.fields().mode, c.expectMode);
        EXPECT_EQ(screen.fields().width, c.expectWidth);
        EXPECT_EQ(screen.fields().bibles, c.expectBibles);
        EXPECT_TRUE(handOver.searchQuery.isEmpty());
        EXPECT_FALSE(handOver.searchBibles);
        // The second call finds the hand-over empty and reports no change.
        EXPECT_FALSE(screen.takeOver().queryChanged);
    }
}

TEST_F(SearchScreenStateTest, AnOriginWithAScopeNarrowsWidthAndEditions)
{
    AppState& state = start(false);
    state.databases().ensureOpen(u"sv"_s);
    SearchScreenState screen(searchStatePartsOf(state));
    // Both editions are chosen first, so that the narrowing to the origin's edition can be seen.
    screen.setBibles(QSet<QString>{u"en"_s, u"sv"_s});
    // Gets the one-time restoring of settings out of the way, so the calls below show only what
    // the origin does.
    screen.takeOver();

    // With an origin the chapter width is accepted, because there is a chapter to search in; a
    // pending width of Chapter without one is ignored.
    state.view().openSearch(SearchFrom{u"sv"_s, 19, 23}, Width::Chapter);
    const SearchScreenState::TakeOver taken = screen.takeOver();
    EXPECT_TRUE(taken.focusQuery);
    EXPECT_EQ(screen.fields().width, Width::Chapter);
    EXPECT_EQ(screen.fields().bibles, QSet<QString>{u"sv"_s});
    // The scope word is used up by the takeover; left in place, it would set the width again at
    // the next one.
    EXPECT_FALSE(state.search().searchScope);
    EXPECT_EQ(state.view().tab(), Tab::Search);

    state.view().openSearch(SearchFrom{u"en"_s, 43, std::nullopt}, Width::Book);
    screen.takeOver();
    EXPECT_EQ(screen.fields().width, Width::Book);
    EXPECT_FALSE(screen.fields().bibles); // the primary alone
    // The focus is asked for once per origin and not at every takeover.
    EXPECT_FALSE(screen.takeOver().focusQuery);
}

TEST_F(SearchScreenStateTest, SavedSettingsRestoreOnceWithTheirFallbacks)
{
    // Some saved values are not restored as they stand: "picked" and "phrase" come back as All,
    // "chapter" widens to Book, and unknown words fall back to All, All and Bible order.
    struct Case
    {
        const char* name;
        QString width;
        QString mode;
        QString order;
        Width expectWidth;
        MatchMode expectMode;
        bool expectBest;
    } cases[] = {
        {"picked restores as all", u"picked"_s, u"phrase"_s, u"best"_s, Width::All, MatchMode::All, true},
        {"chapter restores as book", u"chapter"_s, u"any"_s, u"bible"_s, Width::Book, MatchMode::Any, false},
        {"unknown names", u"galaxy"_s, u"fuzzy"_s, u"random"_s, Width::All, MatchMode::All, false},
    };
    AppState& state = start(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.settings().setSetting(u"search_width"_s, c.width);
        state.settings().setSetting(u"search_mode"_s, c.mode);
        state.settings().setSetting(u"search_order"_s, c.order);
        // Restoring happens once per screen, so each case needs its own screen, made after its
        // settings are written.
        SearchScreenState screen(searchStatePartsOf(state));
        screen.takeOver();
        EXPECT_EQ(screen.fields().width, c.expectWidth);
        EXPECT_EQ(screen.fields().mode, c.expectMode);
        EXPECT_EQ(screen.fields().bestFirst, c.expectBest);
        screen.setWidth(Width::Nt);
        screen.takeOver(); // not restored again
        EXPECT_EQ(screen.fields().width, Width::Nt);
        // setWidth saves at once; the case's own width is already overwritten here, and the next
        // case writes its settings anew.
        EXPECT_EQ(state.settings().setting(u"search_width"_s), std::optional<QString>(u"nt"_s));
    }
}

TEST_F(SearchScreenStateTest, HistoryLinesCarryScopeAndEditions)
{
    AppState& state = start(false);
    SearchScreenState screen(searchStatePartsOf(state));
    // The saved settings are restored at this point, before the setters below, so they cannot
    // interfere with the chosen width.
    screen.takeOver();
    screen.setQuery(u"  light  "_s);
    screen.setWidth(Width::Picked);
    screen.setPickedBooks({43, 1});
    // Writes the history line with the trimmed query, so "  light  " is stored as "light".
    screen.submit();
    // Puts the suggested word into the query field; the front line of the history still holds the
    // word that was submitted.
    screen.useSuggestion(Suggestion{u"light"_s, u"lights"_s});
    EXPECT_EQ(screen.fields().query, u"lights"_s);
    const QList<HistoryEntry> lines = state.user()->history(10);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.front().kind, HistoryKind::Search);
    EXPECT_EQ(lines.front().extra, u"light"_s);
    // The books are written in rising order although they were picked as 43 and 1, and the primary
    // edition is named as "b=en" even though no set of editions was chosen.
    EXPECT_EQ(lines.front().scope, u"picked:1,43;b=en"_s);
}

} // namespace
} // namespace qf
