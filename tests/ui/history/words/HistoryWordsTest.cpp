// First words and glosses of history lines: the request of a line, the batched reader over the
// editions, the gathered answers after one turn of the event loop, the gloss sources per primary
// language, and the words of the carried King James text.

#include "ui/history/words/HistoryWords.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "main/pages/history/HistoryStateParts.h"
#include "platform/sql/SqlDatabase.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/settings/Settings.h"
#include "support/LangFixtures.h"
#include "ui/CarriedStart.h"
#include "ui/history/HistoryFixture.h"
#include "ui/history/rows/HistoryRow.h"
#include "ui/history/words/HistoryGloss.h"
#include "ui/history/words/HistoryWordsLine.h"
#include "ui/history/words/LangWordsSource.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

using HistoryWordsTest = HistoryFixture;

// Each case pins the key of a request: language, then n, then book.chapter.verse, where verse 0
// stands for the chapter start. A visit at John 3:16 without the "v" argument therefore gives
// 43.3.0, and the same place with it gives 43.3.16.
TEST_F(HistoryWordsTest, LinesAskForTheirVerseOrTheChapterStart)
{
    AppState& state = start();
    struct Case
    {
        const char* name;
        HistoryEntry entry;
        std::optional<QString> key;
    } cases[] = {
        {"a chapter visit asks for the chapter start", read(1, u"en"_s, {43, 3, 16}, {43, 3, 16}), u"en|n|43.3.0"_s},
        {"a chosen verse asks for itself", read(2, u"en"_s, {43, 3, 16}, {43, 3, 16}, u"v"_s), u"en|n|43.3.16"_s},
        {"a chosen verse 0 asks for the chapter start", read(3, u"en"_s, {43, 3, 0}, {43, 3, 0}, u"v"_s),
         u"en|n|43.3.0"_s},
        {"a span asks for its first verse", span(1, u"he"_s, {1, 1, 2}, {1, 1, 9}, 0), u"he|n|1.1.2"_s},
        {"a language that is not open asks nothing", read(4, u"fr"_s, {43, 3, 1}, {43, 3, 1}), std::nullopt},
        {"a word study asks nothing", word(5, u"en"_s, Ref{43, 3, 16}, u"G25|1|loved"_s), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WordsAsk> ask = historyWordsAsk(state.databases(), c.entry);
        // The keys are compared rather than the requests. Both branches of the conditional need
        // one common type, so the key is wrapped in an optional by hand.
        EXPECT_EQ(ask ? std::optional<QString>(ask->key()) : std::nullopt, c.key);
    }
}

TEST_F(HistoryWordsTest, LookupJoinsUnitsAndFindsTheFirstVerseAboveZero)
{
    AppState& state = start();
    // The source gets its editions through this function, which holds the state by reference, so
    // the state has to outlive the source.
    const LangWordsSource source([&state](const QString& lang) { return state.databases().lang(lang); });
    // The third field asks for the chapter start and takes the verse out of the key: {43, 3, 9}
    // with true is answered under 43.3.0, not 43.3.9.
    const QHash<QString, VerseWords> found = source.lookup({
        {u"en"_s, {43, 3, 16}, false},
        {u"en"_s, {43, 3, 9}, true},  // John 3 starts at verse 2 (0 is a heading)
        {u"en"_s, {19, 10, 1}, true}, // only a heading
        {u"he"_s, {1, 1, 1}, false},
        {u"fr"_s, {1, 1, 1}, false},
    });
    EXPECT_EQ(found.value(u"en|n|43.3.16"_s).text, u"For God so loved the world, that he gave his only Son"_s);
    EXPECT_EQ(found.value(u"en|n|43.3.0"_s).text, u"The same came to Jesus by night"_s);
    EXPECT_FALSE(found.contains(u"en|n|19.10.0"_s));
    EXPECT_TRUE(found.value(u"he|n|1.1.1"_s).rtl);
    EXPECT_FALSE(found.value(u"en|n|43.3.16"_s).rtl);
    // Five requests give three answers. The chapter with only a heading and the language that is
    // not open leave no entry at all, so a caller must ask contains() instead of looking for empty
    // text.
    EXPECT_EQ(found.size(), 3);
}

// The letters of the verse lie outside the basic plane and take two QChars each. A cap of 4 must
// give four letters, which are eight QChars; a cap on QString::size() would stop after two letters
// or, with an odd cap, cut one in half.
TEST_F(HistoryWordsTest, TheCapCountsCodePointsAndABrokenEditionGivesNothing)
{
    // Declared before the databases so that it is destroyed after them: the edition files are
    // closed before their directory goes.
    TempDir dir;
    QString sql = QString::fromUtf8(kRequiredEditionTables);
    // The rows come after the table definitions in the same script, since the inserts need their
    // tables.
    sql += u"INSERT INTO book_name VALUES (1, 'Genesis', 'Genesis');"
           u"INSERT INTO unit VALUES (1, 1, 1, 1, 'v', NULL, '𝔄𝔅𝔆𝔇𝔈𝔉', NULL, NULL, NULL);"_s;
    LangDb astral(u"xx"_s, SqlDatabase::openReadOnly(buildEdition(dir.path(), u"xx"_s, sql)));
    const LangWordsSource capped([&astral](const QString&) { return &astral; }, 4);
    EXPECT_EQ(capped.lookup({{u"xx"_s, {1, 1, 1}, false}}).value(u"xx|n|1.1.1"_s).text, u"𝔄𝔅𝔆𝔇"_s);

    // An edition without a unit table answers nothing for its requests and throws nothing.
    LangDb bare(u"yy"_s, SqlDatabase::openReadOnly(buildEdition(
                             dir.path(), u"yy"_s,
                             u"CREATE TABLE meta (key TEXT, value TEXT); CREATE TABLE book_name (book INTEGER, "
                             u"name TEXT, name_edition TEXT); CREATE TABLE string (key TEXT, value TEXT);"_s)));
    // The broken edition stands first in the request, so the test also shows that its failure does
    // not keep the edition after it from being answered.
    const LangWordsSource both([&](const QString& lang) { return lang == u"yy"_s ? &bare : &astral; });
    const QHash<QString, VerseWords> found = both.lookup({{u"yy"_s, {1, 1, 1}, false}, {u"xx"_s, {1, 1, 1}, false}});
    EXPECT_FALSE(found.contains(u"yy|n|1.1.1"_s));
    EXPECT_TRUE(found.contains(u"xx|n|1.1.1"_s));
}

// A look at a visible line only queues its request and returns Waiting. The answers come together
// in a later turn of the event loop with one signal, after which the same look gives the words or
// Nothing.
TEST_F(HistoryWordsTest, RequestsOfOneTurnAreAnsweredTogetherAfterIt)
{
    AppState& state = start();
    HistoryWords& words = historyWordsOf(state);
    EXPECT_EQ(&words, &historyWordsOf(state)) << "one per state";
    // The spy has to listen before the event loop runs again, or the single signal would be
    // missed.
    QSignalSpy answered(&words, &HistoryWords::answered);
    const HistoryWordsLine john{{u"en"_s, {43, 3, 16}, false}};
    const HistoryWordsLine heading{{u"en"_s, {19, 10, 0}, true}};
    EXPECT_EQ(john.look(words, true).shows, HistoryWordsLine::Shows::Waiting);
    EXPECT_EQ(heading.look(words, true).shows, HistoryWordsLine::Shows::Waiting);
    // Asking again while the first request is still open changes nothing: the signal count below
    // stays at one.
    EXPECT_EQ(john.look(words, true).shows, HistoryWordsLine::Shows::Waiting);
    EXPECT_TRUE(words.pending());
    EXPECT_EQ(answered.count(), 0);
    ASSERT_TRUE(answered.wait(2000));
    EXPECT_EQ(answered.count(), 1);
    EXPECT_EQ(john.look(words, true).shows, HistoryWordsLine::Shows::Words);
    EXPECT_EQ(john.look(words, true).words.text, u"For God so loved the world, that he gave his only Son"_s);
    // Nothing means answered without words, as for a chapter that has only a heading. It differs
    // from Waiting, so a line can stop holding room for words that will not come.
    EXPECT_EQ(heading.look(words, true).shows, HistoryWordsLine::Shows::Nothing);

    // A line off screen asks nothing.
    const HistoryWordsLine hidden{{u"en"_s, {1, 1, 2}, false}};
    // Waiting alone does not prove that a request is under way. Here the line was not on screen,
    // and only pending() tells that nothing was queued.
    EXPECT_EQ(hidden.look(words, false).shows, HistoryWordsLine::Shows::Waiting);
    EXPECT_FALSE(words.pending());
}

// With Spanish as primary language the sources follow one another: G25 comes from the edition's
// lexicon, G26 from the edition's gloss because its lexicon text is empty, and H430 falls back to
// the core. An unknown number gives an empty string.
TEST_F(HistoryWordsTest, GlossesOfAnEnglishAndOfASpanishPrimary)
{
    {
        AppState& state = start();
        EXPECT_EQ(historyGloss(historyLookups(state), u"G25"_s), u"to love (in a social or moral sense)"_s);
        EXPECT_EQ(historyGloss(historyLookups(state), u"G9999"_s), QString());
    }
    // The first state has to end before a second one starts with other settings. The block above
    // keeps its reference from being used after this point.
    m_state.reset();
    AppState& state = start({{u"primary"_s, u"es"_s}});
    ASSERT_EQ(state.primary(), u"es"_s);
    EXPECT_EQ(historyGloss(historyLookups(state), u"G25"_s), u"amar, querer"_s)
        << "the edition's lexicon, white space made single";
    EXPECT_EQ(historyGloss(historyLookups(state), u"G26"_s), u"amor"_s)
        << "the edition's gloss when the lexicon is empty";
    EXPECT_EQ(historyGloss(historyLookups(state), u"G25"_s), u"amar, querer"_s) << "a second time from the cache";
    EXPECT_TRUE(historyGloss(historyLookups(state), u"H430"_s).startsWith(u"gods in the ordinary sense"_s))
        << "the core's";
}

TEST_F(HistoryWordsTest, TheSwitchTurnsTheRowsWordsOff)
{
    AppState& state = start();
    EXPECT_TRUE(historyWordsOn(state.settings()));
    const HistoryEntry line = read(1, u"en"_s, {43, 3, 16}, {43, 3, 16});
    // A new row is built on each call and the switch is read again, so the result follows the
    // setting as it is now and not as it was when the test began.
    auto shown = [&] {
        HistoryRow row;
        row.entry = line;
        row.words = historyWordsOn(state.settings());
        return bool(row.content(historyLookups(state), now).words);
    };
    EXPECT_TRUE(shown());
    setHistoryWordsOn(state.settings(), false);
    EXPECT_FALSE(historyWordsOn(state.settings()));
    EXPECT_FALSE(shown());
    setHistoryWordsOn(state.settings(), true);
    // The switch is stored as text, so the stored word is checked as well as the value read back
    // through the helper.
    EXPECT_EQ(state.settings().setting(u"history_words"_s), u"on"_s);
}

TEST(HistoryWordsCarried, AChapterVisitShowsTheFirstVerseOfTheKingJamesText)
{
#ifdef QF_PACKS_WORK
    TempDir dir;
    // Destroyed before the directory declared above it, so the state lets go of its files first.
    CarriedStart started =
        startOnCarriedPacks(QStringLiteral(QF_PACKS_WORK), dir.path(u"root"_s), dir.path(u"assets"_s));
    ASSERT_TRUE(started.finished && started.state);
    AppState& state = *started.state;
    HistoryEntry visit;
    visit.id = 1;
    visit.kind = HistoryKind::Read;
    visit.lang = u"en"_s;
    visit.native = Ref{43, 3, 16};
    visit.kjv = Ref{43, 3, 16};
    // The entry has no "v" argument, so although it stands at verse 16 the request is for the
    // chapter start. That is why the text expected below is the opening of verse 1.
    const std::optional<WordsAsk> ask = historyWordsAsk(state.databases(), visit);
    ASSERT_TRUE(ask);
    HistoryWords& words = historyWordsOf(state);
    words.want(*ask);
    // Answers the queued request at once, without a turn of the event loop, so the peek that
    // follows can already find it. It has to come after want().
    words.flush();
    const HistoryWords::Known known = words.peek(*ask);
    // An answer can be known and still hold no words, so both are checked before the words are
    // read.
    ASSERT_TRUE(known.known && known.words);
    EXPECT_TRUE(known.words->text.startsWith(u"There was a man of the Pharisees"_s)) << known.words->text.toStdString();
    EXPECT_LE(known.words->text.size(), 400);
#else
    GTEST_SKIP() << "the build made no carried packs";
#endif
}

} // namespace
} // namespace qf::test
