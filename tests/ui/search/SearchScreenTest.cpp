#include "ui/search/SearchScreen.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "state/AppStateFixture.h"
#include "ui/search/SearchPick.h"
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
        state.view().setTab(Tab::Search);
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
    EXPECT_TRUE(keys(screen).contains(u"verse-hit-3"_s)) << keys(screen).join(u' ').toStdString();
    EXPECT_TRUE(keys(screen).contains(u"search-count"_s));
    EXPECT_FALSE(keys(screen).contains(u"search-nothing"_s));

    auto* list = screen.findChild<QListView*>(u"search-results"_s);
    const QModelIndex hit = screen.model().indexOfKey(u"verse-hit-3"_s);
    list->scrollTo(hit);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(hit).center());
    AppState& state = *m_state;
    ASSERT_TRUE(waitFor([&] { return state.reading().book() == 1; }, 2000));
    EXPECT_EQ(state.view().tab(), Tab::Reader);
    EXPECT_EQ(state.reading().chapter(), 1);
    const QList<HistoryEntry> lines = state.user()->history(5);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const HistoryEntry& e) {
        return e.kind == HistoryKind::Search && e.extra == u"light"_s;
    }));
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
    EXPECT_EQ(m_state->view().tab(), Tab::Reader);
    EXPECT_EQ(m_state->reading().book(), 43);
    EXPECT_EQ(m_state->reading().chapter(), 3);
}

TEST_F(SearchScreenTest, AHandedOverSearchFillsTheBox)
{
    SearchScreen& screen = mount();
    AppState& state = *m_state;
    HistoryEntry line;
    line.kind = HistoryKind::Search;
    line.lang = u"en"_s;
    line.extra = u"earth"_s;
    line.scope = u"all;b=en"_s;
    state.view().replaySearch(line, u"en"_s);
    auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
    EXPECT_EQ(field->text(), u"earth"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.results() && screen.results()->query == u"earth"_s; }, 5000));
    EXPECT_EQ(screen.results()->hits.size(), 3);
    EXPECT_EQ(state.view().tab(), Tab::Search);
}

TEST_F(SearchScreenTest, PickedVersesAreStarredAndARefusedStarIsShown)
{
    SearchScreen& screen = mount();
    type(screen, u"earth"_s);
    const QList<SearchResultRow> rows = screen.model().rows();
    const auto first =
        std::find_if(rows.cbegin(), rows.cend(), [](const auto& r) { return r.key == u"verse-hit-1"_s; });
    const auto second =
        std::find_if(rows.cbegin(), rows.cend(), [](const auto& r) { return r.key == u"verse-hit-2"_s; });
    ASSERT_TRUE(first != rows.cend() && second != rows.cend());
    screen.pressRow(*first);
    screen.activateRow(*second);
    EXPECT_EQ(screen.pick().count(), 2);
    EXPECT_TRUE(screen.findChild<QWidget*>(u"search-pick-bar"_s)->isVisibleTo(&screen));

    AppState& state = *m_state;
    auto* favorite = screen.findChild<QPushButton*>(u"search-pick-favorite"_s);
    ASSERT_TRUE(favorite && favorite->isEnabled());
    favorite->click();
    const qint64 star = state.user()->starId();
    EXPECT_TRUE(state.user()->tagsOfSpans({Span{{1, 1, 1}, {1, 1, 2}}}).contains(star));
    auto* count = screen.findChild<QLabel*>(u"search-select-count"_s);
    EXPECT_TRUE(count->text().startsWith(u"Star"_s)) << count->text().toStdString();

    // Another connection makes the store refuse every change of a tag.
    SqlDatabase::openReadWrite(root() + u"/user.sqlite"_s)
        .exec(u"CREATE TRIGGER refuse BEFORE DELETE ON tagged BEGIN SELECT RAISE(ABORT, 'refused'); END;"_s);
    reports.clear();
    favorite->click();
    EXPECT_EQ(count->text(), state.t(u"app.star_failed"_s));
    EXPECT_FALSE(reports.isEmpty());
    EXPECT_TRUE(state.user()->tagsOfSpans({Span{{1, 1, 1}, {1, 1, 2}}}).contains(star)); // nothing changed

    // A new search ends picking.
    auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
    field->selectAll();
    type(screen, u"light"_s);
    EXPECT_FALSE(screen.pick().active());
}

#ifdef QF_PACKS_WORK
// The carried English and Spanish packs, searched together; with QF_SHOTS set to a folder the
// screen is saved there at a wide and a narrow size, to be looked at.
class SearchScreenPacksTest : public SearchScreenTest
{
protected:
    void SetUp() override
    {
        AppStateWiring::SetUp();
        const QString packs = QString::fromUtf8(QF_PACKS_WORK);
        for (const QString& name : {u"lang_en.sqlite"_s, u"lang_es.sqlite"_s, u"core.sqlite"_s}) {
            QFile file(packs + u'/' + name);
            if (!file.open(QIODevice::ReadOnly))
                GTEST_SKIP() << "the carried packs are not built";
            install(name, file.readAll());
        }
    }
};

TEST_F(SearchScreenPacksTest, LoveOverEnglishAndSpanish)
{
    for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
        SCOPED_TRACE(size.width());
        SearchScreen& screen = mount(size);
        AppState& state = *m_state;
        state.search().searchQuery = u"love"_s;
        state.search().searchBibles = QStringList{u"en"_s, u"es"_s};
        state.databases().ensureOpen(u"es"_s);
        state.notifyListeners();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return screen.results() && screen.results()->query == u"love"_s && !screen.runner().busy(); },
            10000));
        EXPECT_GT(screen.results()->total, 100);
        EXPECT_TRUE(screen.results()->severalSearched);
        QTest::qWait(100); // the list lays its rows out after the answer
        const QByteArray shots = qgetenv("QF_SHOTS");
        const QString width = QString::number(size.width());
        if (!shots.isEmpty())
            scope->grab().save(QString::fromLocal8Bit(shots) + u"/search-love-"_s + width + u".png"_s);

        auto* field = screen.findChild<QLineEdit*>(u"search-field"_s);
        field->selectAll();
        type(screen, u"amor"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return keys(screen).contains(u"lang-group-es"_s); }, 10000))
            << keys(screen).join(u' ').toStdString();
        EXPECT_TRUE(keys(screen).contains(u"lang-only-es"_s));
        QTest::qWait(100);
        if (!shots.isEmpty())
            scope->grab().save(QString::fromLocal8Bit(shots) + u"/search-amor-"_s + width + u".png"_s);

        // The options panel, and the last Bible that cannot be turned off.
        auto* options = screen.findChild<QToolButton*>(u"search-options"_s);
        ASSERT_TRUE(options);
        options->click();
        auto* spanish = screen.findChild<QToolButton*>(u"bible-es"_s);
        ASSERT_TRUE(spanish);
        EXPECT_TRUE(spanish->isChecked());
        spanish->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.results()->searched == QStringList{u"en"_s}; }, 5000));
        QTest::qWait(100);
        if (!shots.isEmpty())
            scope->grab().save(QString::fromLocal8Bit(shots) + u"/search-options-"_s + width + u".png"_s);
        screen.findChild<QToolButton*>(u"bible-en"_s)->click();
        QTest::qWait(50);
        EXPECT_EQ(screen.results()->searched, QStringList{u"en"_s});
        EXPECT_TRUE(screen.findChild<QToolButton*>(u"bible-en"_s)->isChecked());
        scope.reset();
        m_state.reset();
        QFile::remove(root() + u"/user.sqlite"_s);
    }
}
#endif

} // namespace
} // namespace qf
