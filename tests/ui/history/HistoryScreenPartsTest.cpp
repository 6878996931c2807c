// The history tab built from its parts alone, without the program: it lists the reader's visits
// with the texts it is given, follows the history facet when a visit is added, opens a line
// through its openers, and makes the bookmarks page once.

#include <QLabel>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include "HistoryParts.h"
#include "ui/history/HistoryScreen.h"
#include "ui/history/rows/HistoryRowModel.h"
#include "ui/history/rows/HistoryRowView.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

class HistoryScreenParts : public ::testing::Test
{
protected:
    void open()
    {
        window = std::make_unique<QWidget>();
        window->resize(800, 800);
        screen = new HistoryScreen(parts.sources(), window.get());
        screen->resize(800, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

    // The reader arrives at a verse a minute after the last arrival.
    void visit(int book, int chapter, int verse)
    {
        parts.nowMs += 60'000;
        parts.reading->open(book, chapter, verse);
    }

    QStringList titles() const
    {
        QStringList shown;
        for (const HistoryListItem& item : screen->model()->items())
            if (!item.isHeading())
                shown.append(item.row.title);
        return shown;
    }

    HistoryParts parts;
    std::unique_ptr<QWidget> window;
    HistoryScreen* screen = nullptr;
};

TEST_F(HistoryScreenParts, ShowsTheVisitsNewestFirstAndFollowsANewOne)
{
    open();
    EXPECT_TRUE(screen->emptyLine()->isVisible());
    EXPECT_EQ(screen->emptyLine()->text(), u"app.no_history_yet"_s);

    visit(43, 3, 16);
    visit(1, 1, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles().size() == 2; }, 5000)) << titles().join(u", ").toStdString();
    EXPECT_EQ(titles(), (QStringList{u"Genesis 1:1"_s, u"John 3:16"_s}));
    EXPECT_FALSE(screen->emptyLine()->isVisible());

    visit(43, 3, 17);
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles().size() == 3; }, 5000)) << titles().join(u", ").toStdString();
    EXPECT_EQ(titles().first(), u"John 3:17"_s);
}

TEST_F(HistoryScreenParts, TappingALineAsksTheOpenersAndMovesTheCursorToIt)
{
    visit(43, 3, 16);
    visit(1, 1, 1);
    open();
    ASSERT_EQ(titles(), (QStringList{u"Genesis 1:1"_s, u"John 3:16"_s}));
    const HistoryEntry older = parts.store.history(2).at(1);

    Q_EMIT screen->list()->tapped(screen->model()->index(screen->model()->indexOf(older.id)));

    EXPECT_EQ(parts.openers.calls(), (QStringList{u"history entry"_s}));
    EXPECT_EQ(parts.history->historyPos(), older.id) << "the history cursor stands on the opened line";
}

TEST_F(HistoryScreenParts, TheBookmarksTabMakesItsPageOnce)
{
    open();
    auto* tabs = screen->findChild<QTabBar*>(u"history-tabs"_s);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(1), u"app.bookmarks"_s);
    tabs->setCurrentIndex(1);
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(parts.bookmarkPages, 1);
}

} // namespace
} // namespace qf::test
