/*
 * Drives the search runner over a started program state. requestFor gathers what a search needs
 * from the state, run starts it and returns its generation number, and the results come later
 * through the answered signal, so each test waits on a signal spy. A newer run replaces an older
 * one, and prepare only warms the worker up without giving an answer.
 */
#include "state/search/SearchRunner.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "state/AppStateFixture.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

class SearchRunnerTest : public test::AppStateWiring
{
protected:
    void SetUp() override
    {
        AppStateWiring::SetUp();
        // A fatal failure in a helper ends only the helper; this check ends SetUp too, so that no
        // test starts without its packs.
        ASSERT_NO_FATAL_FAILURE(installSearchPacks());
    }

    // Reads the state afresh at each call, so a request carries the editions and the book of that
    // moment.
    SearchPlace placeOf(AppState& state)
    {
        return SearchPlace{state.primary(), state.parallel(), state.databases().readableLangs(), std::nullopt,
                           state.reading().book()};
    }
};

TEST_F(SearchRunnerTest, OnlyTheNewestRunIsAnswered)
{
    AppState& state = start(false);
    SearchRunner runner;
    QSignalSpy answers(&runner, &SearchRunner::answered);
    SearchFields fields;
    fields.query = u"earth"_s;
    runner.run(SearchRunner::requestFor(state.databases(), state, state.user(), fields, placeOf(state)));
    fields.query = u"light"_s;
    // Asked without waiting for the first answer, so the run for "earth" is out of date before the
    // test waits at all.
    const quint64 second =
        runner.run(SearchRunner::requestFor(state.databases(), state, state.user(), fields, placeOf(state)));
    EXPECT_TRUE(runner.busy());
    ASSERT_TRUE(answers.wait(5000));
    EXPECT_EQ(runner.generation(), second);
    // Taking the answer out empties the spy, so the empty check at the end would catch a late
    // answer from the first run.
    const auto results = answers.takeFirst().at(0).value<SearchResults>();
    EXPECT_EQ(results.query, u"light"_s);
    EXPECT_EQ(results.hits.size(), 1);
    EXPECT_FALSE(results.failed);
    EXPECT_FALSE(runner.busy());
    // The first run's answer, if it was made at all, never arrives.
    fields.query = u"heart"_s;
    runner.run(SearchRunner::requestFor(state.databases(), state, state.user(), fields, placeOf(state)));
    ASSERT_TRUE(answers.wait(5000));
    EXPECT_EQ(answers.takeFirst().at(0).value<SearchResults>().query, u"heart"_s);
    EXPECT_TRUE(answers.isEmpty());
}

// The worker reads the first search's data ahead; a pack it cannot open is reported, and the
// runs after it answer as before.
TEST_F(SearchRunnerTest, APreparedWorkerAnswersAsAFreshOne)
{
    AppState& state = start(false);
    SearchRunner runner;
    QSignalSpy answers(&runner, &SearchRunner::answered);
    SearchRequest broken = SearchRunner::requestFor(state.databases(), state, state.user(), {}, placeOf(state));
    // Only the file list of this request is spoiled; the pack cannot be opened, yet the search for
    // "light" must not come back as failed.
    broken.editionFiles.insert(u"xx"_s, u"/nonexistent/lang_xx.sqlite"_s);
    runner.prepare(broken);
    runner.prepare(SearchRunner::requestFor(state.databases(), state, state.user(), {}, placeOf(state)));
    SearchFields fields;
    fields.query = u"light"_s;
    runner.run(SearchRunner::requestFor(state.databases(), state, state.user(), fields, placeOf(state)));
    ASSERT_TRUE(answers.wait(5000));
    const auto results = answers.takeFirst().at(0).value<SearchResults>();
    EXPECT_FALSE(results.failed);
    EXPECT_EQ(results.hits.size(), 1);
    // One answer for three calls: neither prepare may send one.
    EXPECT_TRUE(answers.isEmpty());
}

TEST_F(SearchRunnerTest, RequestsReadNotesOnlyWhenTheyCanMatch)
{
    AppState& state = start(false);
    state.user()->addNote(Ref{43, 3, 16}, u"en"_s, u"light of love"_s, u"v"_s, u"verse"_s);
    SearchFields fields;
    fields.query = u"love"_s;
    // The note "light of love" holds the query's word, so it travels with the request; a pattern
    // or a blank query can match no note, and the notes stay out.
    EXPECT_EQ(
        SearchRunner::requestFor(state.databases(), state, state.user(), fields, placeOf(state)).user.notes.size(), 1);
    fields.mode = MatchMode::Pattern;
    EXPECT_TRUE(
        SearchRunner::requestFor(state.databases(), state, state.user(), fields, placeOf(state)).user.notes.isEmpty());
    fields.mode = MatchMode::All;
    fields.query = u"  "_s;
    const SearchRequest request =
        SearchRunner::requestFor(state.databases(), state, state.user(), fields, placeOf(state));
    EXPECT_TRUE(request.user.notes.isEmpty());
    // The files are listed even for a blank query, so such a request can still be used to prepare
    // the worker.
    EXPECT_TRUE(request.editionFiles.contains(u"en"_s));
    EXPECT_FALSE(request.coreFile.isEmpty());
}

} // namespace
} // namespace qf
