/*
 * Runs whole searches over small fixture editions and checks the results: verse hits and counts,
 * recognised forms, dictionary entries, notes, other editions and content sections. Each test
 * opens editions into the fixture, sets the search fields and calls run, which passes fields,
 * place, sources and the kept groups to runSearch. The kept groups live as long as the fixture, so
 * a repeated query goes on with the editions still to be searched, while a changed one starts
 * afresh. Clock and group search can be replaced through the sources, which makes the time budget
 * testable without waiting.
 */
#include "state/search/SearchRun.h"

#include <map>
#include <memory>

#include <QFile>

#include <gtest/gtest.h>

#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "platform/ErrorReport.h"
#include "platform/sql/SqlDatabase.h"
#include "support/CoreFixtures.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// Open editions by code over fixture files; runs a search with them.
class SearchRunTest : public ::testing::Test
{
protected:
    // A test's sink may hold references to that test's locals, which are gone by now, so it is
    // taken out before anything else can report.
    void TearDown() override { setErrorSink({}); }

    // Keeps the edition under its code and adds the code to the readable ones. Each code should be
    // opened once per test: a second call would destroy the first edition, and with it the
    // reference handed out, and list the code twice.
    LangDb& open(const QString& code, const QString& file)
    {
        auto& slot = editions[code];
        slot = std::make_unique<LangDb>(code, SqlDatabase::openReadOnly(file));
        place.readable.append(code);
        return *slot;
    }

    // Leaves the fields as they are apart from the query, so filters and modes set by a test hold
    // for its later runs until they are changed back.
    SearchResults run(const QString& query)
    {
        fields.query = query;
        // The map is looked up when the search asks, so editions opened between two runs are
        // found; an unknown code gives null.
        sources.edition = [this](const QString& code) -> LangDb* {
            const auto it = editions.find(code);
            return it == editions.end() ? nullptr : it->second.get();
        };
        return runSearch(fields, place, sources, groups);
    }

    test::TempDir dir;
    std::map<QString, std::unique_ptr<LangDb>> editions;
    SearchFields fields;
    // The primary edition is English and the reader stands in book 43; the readable editions start
    // empty and are filled by open.
    SearchPlace place{u"en"_s, {}, {}, std::nullopt, 43};
    SearchSources sources;
    // Handed to runSearch by every run and kept between runs; this is what lets a second run skip
    // editions already searched.
    OtherGroups groups;
};

TEST_F(SearchRunTest, EmptyOrBlankQuerySearchesNothing)
{
    open(u"en"_s, test::buildSearchEdition(dir.path()));
    for (const QString& query : {u""_s, u"   "_s}) {
        const SearchResults r = run(query);
        EXPECT_FALSE(r.searching);
        EXPECT_TRUE(r.hits.isEmpty());
        EXPECT_TRUE(r.suggestions.isEmpty());
        EXPECT_TRUE(r.myNotes.isEmpty());
        // nothingFound is true for a blank query as well, so only searching tells "not searched"
        // from "searched without a hit".
        EXPECT_TRUE(r.nothingFound);
        EXPECT_FALSE(r.failed);
    }
}

TEST_F(SearchRunTest, MainEditionHitsCountsAndMarkWords)
{
    open(u"en"_s, test::buildSearchEdition(dir.path()));
    // The minus sign excludes a word: no hit may hold "commendeth", and only "love" is left to be
    // marked in the text.
    const SearchResults r = run(u"love -commendeth"_s);
    EXPECT_TRUE(r.searching);
    EXPECT_GE(r.rung, 1);
    EXPECT_FALSE(r.hits.isEmpty());
    for (const Unit& unit : r.hits + r.broader)
        EXPECT_FALSE(unit.text.contains(u"commendeth"_s)) << unit.text.toStdString();
    int counted = 0;
    for (const int n : r.counts)
        counted += n;
    // The total is the sum of the separate counts, so a filter that changes one must change the
    // other.
    EXPECT_EQ(r.total, counted);
    EXPECT_EQ(r.markWords, QStringList{u"love"_s});
    EXPECT_EQ(r.shown, r.hits.size() + r.broader.size());
    EXPECT_FALSE(r.more);
    EXPECT_FALSE(r.failed);
}

TEST_F(SearchRunTest, RecognisedFormsSwitchTheVerseSearch)
{
    open(u"en"_s, test::buildSearchEdition(dir.path()));
    const SearchResults reference = run(u"John 3"_s);
    EXPECT_EQ(reference.reference, (Ref{43, 3, 0}));
    // A recognised reference takes the place of the word search, so neither verses nor word extras
    // are looked for.
    EXPECT_FALSE(reference.searching);
    EXPECT_FALSE(reference.wordExtras);

    // The marks alone switch the run to a phrase search: fields.mode is not touched, and the
    // result carries the mode and the bare text that were really used.
    const SearchResults phrase = run(u"«so loved the world»"_s);
    EXPECT_EQ(phrase.mode, MatchMode::Phrase);
    EXPECT_EQ(phrase.text, u"so loved the world"_s);
    ASSERT_EQ(phrase.hits.size(), 1);
    EXPECT_EQ(phrase.hits.front().ref, (Ref{43, 3, 16}));

    const SearchResults strongs = run(u"h07462"_s);
    EXPECT_EQ(strongs.strongsId, std::optional<QString>(u"H7462"_s));
    EXPECT_FALSE(strongs.wordExtras);
    EXPECT_TRUE(strongs.suggestions.isEmpty());

    const SearchResults number = run(u"430"_s);
    EXPECT_TRUE(number.searching); // still searched as text
    EXPECT_FALSE(number.reference);

    // While the text is still being composed, one letter is too short to search and two are
    // enough.
    fields.composing = true;
    EXPECT_FALSE(run(u"l"_s).searching);
    EXPECT_TRUE(run(u"lo"_s).searching);
}

TEST_F(SearchRunTest, WordExtrasFromThreeCharactersWithTheMostUsedNumbersFirst)
{
    open(u"en"_s, test::buildSearchEdition(dir.path()));
    CoreDb core(SqlDatabase::openReadOnly(test::buildCoreDb(dir.path())));
    // The pointer is borrowed from a local, so every run that uses the dictionary has to happen
    // inside this test.
    sources.core = &core;
    const struct
    {
        const char* name;
        QString query;
        bool extras;
        QStringList dictionary; // by the verses each number is in (G26 8, G25 5, G5368 2, H430 8);
                                // numbers in none keep the order they were found in
    } cases[] = {
        {"three letters get the extras", u"god"_s, true, {u"H430"_s, u"G2316"_s, u"H3068"_s}},
        {"two letters get none", u"go"_s, false, {}},
        {"dictionary entries by their use", u"love"_s, true, {u"G26"_s, u"G25"_s, u"G5368"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SearchResults r = run(c.query);
        EXPECT_EQ(r.wordExtras, c.extras);
        QStringList ids;
        for (const StrongsEntry& entry : r.dictionary)
            ids.append(entry.id);
        EXPECT_EQ(ids, c.dictionary);
    }
}

TEST_F(SearchRunTest, NarrowWordsAndPlaceFiltersCountWhatIsShown)
{
    open(u"en"_s, test::buildSearchEdition(dir.path()));
    // The narrowing words are trimmed and compared without regard to case; total and book count
    // are taken after narrowing, so both are 1.
    fields.narrow = u"  BELOVED "_s;
    SearchResults r = run(u"love"_s);
    ASSERT_EQ(r.shown, 1);
    EXPECT_EQ(r.total, 1);
    EXPECT_EQ(r.bookCount, 1);
    EXPECT_FALSE(r.more);

    fields.narrow.clear();
    fields.favoritesOnly = true;
    MarkedPlaces starred;
    starred.singles.insert(Ref{43, 3, 16});
    // Only the starred verse may remain, and the total follows the filter and not the number of
    // verses with "world".
    sources.user.starred = starred;
    r = run(u"world"_s);
    ASSERT_EQ(r.hits.size(), 1);
    EXPECT_EQ(r.hits.front().ref, (Ref{43, 3, 16}));
    EXPECT_EQ(r.total, 1);
    EXPECT_EQ(r.limit, 40000);
}

TEST_F(SearchRunTest, MyNotesFollowTheEffectiveText)
{
    open(u"en"_s, test::buildSearchEdition(dir.path()));
    OutboxNote note;
    note.id = 7;
    note.text = u"Love covers all"_s;
    note.kjv = {43, 3, 16};
    note.level = u"verse"_s;
    sources.user.notes = {note};
    // Notes are matched against the text without its quotation marks and without regard to case,
    // so "love covers" finds "Love covers all".
    EXPECT_EQ(run(u"\"love covers\""_s).myNotes.size(), 1);
    EXPECT_TRUE(run(u"G26"_s).myNotes.isEmpty()); // not for a Strong's number
    // The same note holds "love", yet a pattern search lists no notes.
    fields.mode = MatchMode::Pattern;
    EXPECT_TRUE(run(u"love"_s).myNotes.isEmpty());
}

TEST_F(SearchRunTest, OtherEditionsStopAtTheirBudgetAndGoOnNextRun)
{
    const QString file = test::buildSearchEdition(dir.path());
    open(u"en"_s, file);
    QStringList others = {u"e1"_s, u"e2"_s, u"e3"_s, u"e4"_s, u"e5"_s};
    for (const QString& code : others)
        open(code, file);
    // The set holds "en" too, but the main edition is not searched again as a group: only e1 to e5
    // reach groupSearch.
    fields.bibles = QSet<QString>(place.readable.cbegin(), place.readable.cend());
    qint64 now = 0;
    QStringList searchedNow;
    // A clock that moves only when groupSearch adds 100 to it, so the budget runs out at the same
    // edition on every machine.
    sources.clockMs = [&now] { return now; };
    // Totals out of order, two of them equal.
    const QHash<QString, int> totals{{u"e1"_s, 2}, {u"e2"_s, 9}, {u"e3"_s, 2}, {u"e4"_s, 5}, {u"e5"_s, 1}};
    sources.groupSearch = [&](LangDb& edition, const QString&, bool, MatchMode, const QStringList&,
                              const SearchScope&) {
        now += 100;
        searchedNow.append(edition.lang());
        return LangGroup{edition.lang(), {}, totals.value(edition.lang()), 100};
    };

    SearchResults r = run(u"love"_s);
    // The editions are begun at 0, 100 and 200 ms; at 300 ms the budget is used up, so e4 and e5
    // wait and othersPending is set.
    EXPECT_EQ(searchedNow, (QStringList{u"e1"_s, u"e2"_s, u"e3"_s}));
    EXPECT_TRUE(r.othersPending);
    EXPECT_FALSE(r.nothingFound);

    searchedNow.clear();
    now = 0;
    r = run(u"love"_s);
    // The groups of e1 to e3 were kept for the same query, so the second run spends its budget on
    // the two left over.
    EXPECT_EQ(searchedNow, (QStringList{u"e4"_s, u"e5"_s}));
    EXPECT_FALSE(r.othersPending);
    // The groups stand by their totals, the larger first; equal totals by language code.
    QStringList order;
    for (const LangGroup& group : r.otherGroups)
        order.append(group.lang);
    // Sorted by total this reads 9, 5, 2, 2, 1; e1 and e3 tie at 2 and fall back on their codes.
    EXPECT_EQ(order, (QStringList{u"e2"_s, u"e4"_s, u"e1"_s, u"e3"_s, u"e5"_s}));

    // A changed query empties the kept groups and starts again.
    searchedNow.clear();
    now = 0;
    r = run(u"lov"_s);
    // The three are searched anew under the same budget; had the old groups been kept, none would
    // have been left to search.
    EXPECT_EQ(searchedNow.size(), 3);
}

TEST_F(SearchRunTest, ADatabaseErrorIsAFailureNotNothingFound)
{
    // The edition has the required tables and one book name, so it opens, and the error comes only
    // when it is searched.
    const QString broken = test::buildEdition(dir.path(), u"xx"_s,
                                              QString::fromLatin1(test::kRequiredEditionTables) +
                                                  u"INSERT INTO book_name VALUES (43, 'John', 'John');"_s);
    place.primary = u"xx"_s;
    open(u"xx"_s, broken);
    QStringList reports;
    setErrorSink([&](const QString& kind, const QString& error, const QString&, const QString&) {
        // Kind and error are joined by a space, which gives the "data search failed: sqlite" start
        // expected below.
        reports << kind + u' ' + error;
    });
    const SearchResults r = run(u"love"_s);
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(reports.isEmpty());
    EXPECT_TRUE(reports.front().startsWith(u"data search failed: sqlite"_s)) << reports.front().toStdString();
}

#ifdef QF_PACKS_WORK
// Built only where QF_PACKS_WORK is defined, and skipped unless both packs are on disk. The bounds
// are loose, since real packs hold far more text than the fixtures.
TEST_F(SearchRunTest, EnglishAndSpanishPacksGiveBothGroups)
{
    const QString packs = QString::fromUtf8(QF_PACKS_WORK);
    if (!QFile::exists(packs + u"/lang_en.sqlite"_s) || !QFile::exists(packs + u"/lang_es.sqlite"_s))
        GTEST_SKIP() << "the carried packs are not built";
    open(u"en"_s, packs + u"/lang_en.sqlite"_s);
    open(u"es"_s, packs + u"/lang_es.sqlite"_s);
    fields.bibles = QSet<QString>{u"en"_s, u"es"_s};

    const SearchResults love = run(u"love"_s);
    EXPECT_EQ(love.mainLang, u"en"_s);
    EXPECT_GT(love.total, 100);
    EXPECT_GT(love.bookCount, 20);
    // A run shows at most one page of verses while the total counts them all; more is true exactly
    // when the total goes past the page.
    EXPECT_EQ(love.shown, std::min(love.total, kSearchPage));
    EXPECT_EQ(love.more, love.total > kSearchPage);

    const SearchResults amor = run(u"amor"_s);
    ASSERT_EQ(amor.otherGroups.size(), 1);
    EXPECT_EQ(amor.otherGroups.front().lang, u"es"_s);
    EXPECT_GT(amor.otherGroups.front().total, 50);
    // A group carries only three verses as a sample, although its total is above 50.
    EXPECT_EQ(amor.otherGroups.front().units.size(), 3);
}
#endif

} // namespace
} // namespace qf

namespace qf {
namespace {

TEST_F(SearchRunTest, ContentSectionsListHeadingsAfterTopicsAndOpenInFull)
{
    const QString file = test::buildSearchEdition(dir.path());
    // Twenty rows in one INSERT: a comma follows each row but the last, which gets the semicolon.
    // They must be written before the edition is opened read-only for the search.
    QString more = u"INSERT INTO content_fts (kind, ref, title, text) VALUES "_s;
    for (int i = 1; i <= 20; ++i)
        more += u"('oldword', 'grace%1', 'grace%1', 'favour')"_s.arg(i) + (i < 20 ? u","_s : u";"_s);
    SqlDatabase::openReadWrite(file).exec(more);
    open(u"en"_s, file);

    // The topic kind counts its headings and lists them after the topics.
    SearchResults r = run(u"light"_s);
    ASSERT_EQ(r.kinds, QList<ContentKind>{ContentKind::Topic});
    // The count of 2 is one topic and one heading: headings have no kind of their own in the list
    // of kinds.
    EXPECT_EQ(r.contentCounts.value(ContentKind::Topic), 2);
    const QList<ContentHit> topics = r.contentHits.value(ContentKind::Topic);
    ASSERT_EQ(topics.size(), 2);
    EXPECT_EQ(topics[0].kind, ContentKind::Topic);
    EXPECT_EQ(topics[1].kind, ContentKind::Heading);

    r = run(u"grace"_s);
    EXPECT_EQ(r.contentCounts.value(ContentKind::Oldword), 20);
    // A closed section lists 8 of its 20 hits while the count still gives all 20; naming the kind
    // in openKinds lists the rest.
    EXPECT_EQ(r.contentHits.value(ContentKind::Oldword).size(), 8);
    fields.openKinds = {ContentKind::Oldword};
    EXPECT_EQ(run(u"grace"_s).contentHits.value(ContentKind::Oldword).size(), 20);

    // A chosen kind hides the verses and lists only its own section.
    fields.openKinds.clear();
    fields.kind = ContentKind::Strongs;
    r = run(u"love"_s);
    EXPECT_FALSE(r.versesShown);
    // What can be copied follows what is shown, so hidden verses must not end up in a copy.
    EXPECT_TRUE(r.copyUnits().isEmpty());
    EXPECT_TRUE(r.contentHits.contains(ContentKind::Strongs));
    EXPECT_FALSE(r.contentHits.contains(ContentKind::Topic));
}

} // namespace
} // namespace qf
