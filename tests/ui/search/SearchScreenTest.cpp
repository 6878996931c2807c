#include "ui/search/SearchScreen.h"

#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "state/AppStateFixture.h"
#include "ui/search/SearchResultsModel.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

class SearchScreenTest : public test::AppStateWiring
{
protected:
    void SetUp() override
    {
        AppStateWiring::SetUp();
        QFile file(test::buildSearchEdition(m_scratch.path()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        install(u"lang_en.sqlite"_s, file.readAll());
        QDir().mkpath(m_scratch.path(u"core"_s));
        QFile coreFile(test::buildCoreDb(m_scratch.path(u"core"_s)));
        ASSERT_TRUE(coreFile.open(QIODevice::ReadOnly));
        install(u"core.sqlite"_s, coreFile.readAll());
    }

    void TearDown() override
    {
        scope.reset();
        AppStateWiring::TearDown();
    }

    SearchScreen& mount(QSize size = {1280, 800})
    {
        AppState& state = start(false);
        scope = std::make_unique<AppScope>(state);
        auto* screen = new SearchScreen(scope.get());
        scope->setChild(screen);
        scope->resize(size);
        scope->show();
        screen->rebuild();
        return *screen;
    }

    // Types into the query box and waits for the answer to that text.
    void type(SearchScreen& screen, const QString& text)
    {
        auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
        ASSERT_TRUE(field);
        QSignalSpy shown(&screen, &SearchScreen::resultsShown);
        QTest::keyClicks(field, text);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return screen.results() && screen.results()->query == field->text().trimmed() &&
                       !screen.runner().busy();
            },
            5000));
    }

    QStringList keys(SearchScreen& screen)
    {
        QStringList out;
        for (const SearchResultRow& row : screen.model().rows())
            out << row.key;
        return out;
    }

    std::unique_ptr<AppScope> scope;
};

TEST_F(SearchScreenTest, TypingShowsHitsAndAClickOpensTheReader)
{
    SearchScreen& screen = mount();
    type(screen, u"light"_s);
    EXPECT_TRUE(keys(screen).contains(u"search-hit-3"_s)) << keys(screen).join(u' ').toStdString();
    EXPECT_TRUE(keys(screen).contains(u"search-count"_s));
    EXPECT_FALSE(keys(screen).contains(u"search-nothing"_s));

    auto* list = screen.findChild<QListView*>(u"search-results"_s);
    const QModelIndex hit = screen.model().indexOfKey(u"search-hit-3"_s);
    list->scrollTo(hit);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(hit).center());
    AppState& state = *m_state;
    EXPECT_EQ(state.view().tab(), 0);
    EXPECT_EQ(state.reading().book(), 1);
    EXPECT_EQ(state.reading().chapter(), 1);
    const QList<HistoryEntry> lines = state.user()->history(5);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(),
                            [](const HistoryEntry& e) { return e.kind == u"search"_s && e.extra == u"light"_s; }));
}

TEST_F(SearchScreenTest, NothingFoundAndTheReferenceRow)
{
    SearchScreen& screen = mount();
    type(screen, u"zzzzqqq"_s);
    EXPECT_TRUE(keys(screen).contains(u"search-nothing"_s)) << keys(screen).join(u' ').toStdString();

    auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
    field->selectAll();
    type(screen, u"John 3"_s);
    EXPECT_EQ(keys(screen).first(), u"search-reference"_s);
    screen.activateRow(screen.model().rows().first());
    EXPECT_EQ(m_state->view().tab(), 0);
    EXPECT_EQ(m_state->reading().book(), 43);
    EXPECT_EQ(m_state->reading().chapter(), 3);
}

TEST_F(SearchScreenTest, AHandedOverSearchFillsTheBox)
{
    SearchScreen& screen = mount();
    AppState& state = *m_state;
    HistoryEntry line;
    line.kind = u"search"_s;
    line.lang = u"en"_s;
    line.extra = u"earth"_s;
    line.scope = u"all;b=en"_s;
    state.view().replaySearch(line, u"en"_s);
    auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
    EXPECT_EQ(field->text(), u"earth"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.results() && screen.results()->query == u"earth"_s; }, 5000));
    EXPECT_EQ(screen.results()->hits.size(), 3);
    EXPECT_EQ(state.view().tab(), 1);
}

} // namespace
} // namespace qf
