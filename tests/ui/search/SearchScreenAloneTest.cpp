// The search page built without the program: the facets from their constructors over the English
// test edition and a user store in memory, its state, data, requests and copied text over those
// facets, and openers that record.

#include <algorithm>
#include <memory>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/PackFonts.h"
#include "state/search/SearchCopyText.h"
#include "state/search/SearchScreenData.h"
#include "state/view/Tabs.h"
#include "ui/FacetsAlone.h"
#include "ui/RecordingOpeners.h"
#include "ui/info/InfoTexts.h"
#include "ui/library/WindowRoot.h"
#include "ui/search/SearchResultsModel.h"
#include "ui/search/SearchScreen.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// An upper bound in milliseconds, not a delay: qWaitFor returns as soon as its condition holds, so
// a passing run does not spend it.
constexpr int kPatience = 15000;

// The order of the members matters. The facets come first because history, notes, packs and labels
// are built on them, and root comes last so that it is destroyed first, while what the page refers
// to still exists.
class SearchScreenAloneTest : public ::testing::Test
{
protected:
    // Members are built in the order they are declared, not the order listed here, so fonts,
    // downloads and options exist before packs is given them.
    SearchScreenAloneTest()
        : history(*facets.reading, test::quietHistoryHost()),
          notes(facets.keeper, facets.fields, test::quietNotesHost()),
          packs(facets.platform, facets.keeper, fonts, facets.fields, downloads, options, QString(),
                test::quietPacksHost())
    {
        // The store is joined on after construction, so this must happen before a page is mounted
        // that reads or writes history or notes.
        history.attach(facets.store);
        notes.attach(facets.store);
    }

    SearchPageSources sources()
    {
        // A closure that captures f by reference reaches the fixture's facets, not this local
        // name, so the functions below stay usable after this method returns. They must not
        // outlive the fixture.
        test::FacetsAlone& f = facets;
        return SearchPageSources{
            .reading = *f.reading,
            .history = history,
            .view = *f.view,
            .tags = *f.tags,
            .notes = notes,
            .settings = *f.settings,
            .packs = packs,
            .databases = f.keeper,
            .labels = labels,
            .fields = f.fields,
            .texts = texts,
            .handOver = f.search,
            .screenState =
                [&f] {
                    return std::make_unique<SearchScreenState>(SearchStateParts{
                        *f.settings, f.search, f.keeper, *f.reading, f.fields, [&f] { return &f.store; }});
                },
            .data =
                [this, &f] {
                    return std::make_unique<SearchScreenData>(SearchDataParts{
                        f.keeper, *f.settings, history, *f.view, *f.reading, f.fields, [&f] { return &f.store; }});
                },
            .request =
                [this, &f](const SearchFields& fields, const SearchPlace& place) {
                    return SearchRunner::requestFor(f.keeper, texts, &f.store, fields, place);
                },
            .copyText =
                [this, &f](const SearchResults& results, const SearchFields& fields) {
                    return searchCopyTextOf(SearchCopyParts{*f.settings, f.fields, texts, labels, f.keeper}, results,
                                            fields);
                },
            .historyArrows = {},
        };
    }

    // Chooses the Search tab before the page is built, shows it at a fixed size and then fills it
    // with rebuild(). The returned reference is good for as long as root holds the window.
    SearchScreen& mount()
    {
        facets.view->setTab(Tab::Search);
        auto* screen = new SearchScreen(sources(), openers);
        root = test::windowRoot(screen);
        root->resize(1000, 700);
        root->show();
        screen->rebuild();
        return *screen;
    }

    // Waits for the answer to the query box's text.
    static bool answered(SearchScreen& screen)
    {
        auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
        return QTest::qWaitFor(
            [&] {
                // Comparing the queries rejects an answer to an earlier part of the typing:
                // results for "lig" do not count once the box holds "light". An empty box waits
                // for the answer to an empty query.
                return screen.results() && screen.results()->query == field->text().trimmed() &&
                       !screen.runner().busy();
            },
            kPatience);
    }

    // Gives the row keys in the order shown; the failed checks print them.
    static QStringList keys(SearchScreen& screen)
    {
        QStringList out;
        for (const SearchResultRow& row : screen.model().rows())
            out << row.key;
        return out;
    }

    test::FacetsAlone facets;
    PackFonts fonts;
    DatasetDownloads downloads;
    StateOptions options;
    test::EnglishTextsOnly texts;
    EditionLabels labels{facets.keeper, test::quietLabelHooks()};
    History history;
    Notes notes;
    Packs packs;
    test::RecordingOpeners openers;
    std::unique_ptr<QWidget> root;
};

TEST_F(SearchScreenAloneTest, ATypedQueryShowsItsHitsAndOpensThemThroughTheFacetsAndTheOpeners)
{
    SearchScreen& screen = mount();
    QTest::keyClicks(screen.findChild<QLineEdit*>(u"search-field"_s), u"light"_s);
    ASSERT_TRUE(answered(screen));
    ASSERT_TRUE(keys(screen).contains(u"verse-hit-3"_s)) << keys(screen).join(u' ').toStdString();
    // Genesis 1:1 has no "light" in it, so its absence shows that the rows were filtered by the
    // query.
    EXPECT_FALSE(keys(screen).contains(u"verse-hit-1"_s));
    EXPECT_EQ(screen.results()->mainLang, u"en"_s);

    // The copied text quotes the hit from the edition the keeper holds.
    const QString copied = screen.copyText();
    EXPECT_TRUE(copied.contains(u"light"_s)) << copied.toStdString();
    EXPECT_TRUE(copied.contains(u"Let there be light"_s)) << copied.toStdString();

    // A copy of the row, so that it stays valid if activating it changes the model's rows.
    const SearchResultRow hit = *screen.model().rowAt(screen.model().indexOfKey(u"verse-hit-3"_s));
    // Its end opens the verse page through the openers.
    screen.activateRowEnd(hit);
    // Comparing the whole list also proves that nothing else was opened. The text reads as edition
    // en, book 1, chapter 1, verse 3.
    EXPECT_EQ(openers.calls(), QStringList{u"verse en 1.1.3"_s});

    // The row itself shows the reader at the verse and keeps the query as a search line.
    screen.activateRow(hit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return facets.view->tab() == Tab::Reader; }, kPatience));
    EXPECT_EQ(facets.reading->book(), 1);
    EXPECT_EQ(facets.reading->chapter(), 1);
    // The five lines are searched rather than the first one checked, as opening the reader may add
    // a line of its own.
    const QList<HistoryEntry> lines = facets.store.history(5);
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const HistoryEntry& line) {
        return line.kind == HistoryKind::Search && line.extra == u"light"_s;
    }));
}

TEST_F(SearchScreenAloneTest, ASearchHandedOverByTheViewIsTakenAndRun)
{
    SearchScreen& screen = mount();
    // Lets the answer for the empty box arrive first, so that what follows comes from the handed
    // over search.
    ASSERT_TRUE(answered(screen));

    HistoryEntry line;
    line.kind = HistoryKind::Search;
    line.lang = u"en"_s;
    line.extra = u"shepherd"_s;
    // Nothing is typed here: the query has to travel through the view and the shared search state
    // to the page.
    facets.view->replaySearch(line, u"en"_s);

    // answered() would compare with whatever the box holds; naming the word here also proves that
    // the box took the right one.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen.results() && screen.results()->query == u"shepherd"_s && !screen.runner().busy(); },
        kPatience));
    EXPECT_EQ(screen.findChild<QLineEdit*>(u"search-field"_s)->text(), u"shepherd"_s);
    EXPECT_TRUE(keys(screen).contains(u"verse-hit-4"_s)) << keys(screen).join(u' ').toStdString();
    EXPECT_TRUE(facets.search.searchQuery.isEmpty()) << "the page empties what it took";
}

} // namespace
} // namespace qf
