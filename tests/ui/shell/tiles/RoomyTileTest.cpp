// The row whose actions stand beside its words while they keep 180 pixels and go under them in a
// narrower row, and the fade over a scrolled view's top edge.

#include "ui/shell/tiles/RoomyTile.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/shell/tiles/BesideOrUnder.h"
#include "ui/shell/tiles/ScrolledEdge.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// A block of a fixed preferred size.
class Block : public QWidget
{
public:
    explicit Block(QSize hint) : m_hint(hint) {}
    QSize sizeHint() const override { return m_hint; }

private:
    QSize m_hint;
};

struct Row
{
    QWidget host;
    BesideOrUnder* layout;
    Block* words;
    Block* actions;

    Row(QSize wordsHint, QSize actionsHint, Qt::LayoutDirection dir = Qt::LeftToRight)
        : layout(new BesideOrUnder(&host)), words(new Block(wordsHint)), actions(new Block(actionsHint))
    {
        host.setLayoutDirection(dir);
        layout->setWords(words);
        layout->setActions(actions);
    }

    void layOut(int width)
    {
        const int height = layout->heightForWidth(width);
        layout->setGeometry(QRect(0, 0, width, height));
    }
};

TEST(BesideOrUnder, ActionsStayBesideWhileTheWordsKeep180)
{
    struct Case
    {
        const char* name;
        int actionsWidth;
        bool under;
        int wordsWidth;
    };
    const Case cases[] = {
        {"room 188", 200, false, 188},
        {"room exactly 180", 208, false, 180},
        {"room 179", 209, true, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row({300, 20}, {c.actionsWidth, 30});
        const BesideOrUnder::Measure m = row.layout->measure(400);
        EXPECT_EQ(m.under, c.under);
        EXPECT_EQ(m.words.width(), c.wordsWidth);
        EXPECT_EQ(m.size.height(), c.under ? 20 + 6 + 30 : 30);
    }
}

TEST(BesideOrUnder, PlacesWordsAndActionsForEachDirection)
{
    // Beside: a tall text and a short button centred on it.
    Row beside({300, 40}, {100, 20});
    beside.layOut(400);
    EXPECT_EQ(beside.words->geometry(), QRect(0, 0, 288, 40));
    EXPECT_EQ(beside.actions->geometry(), QRect(300, 10, 100, 20));

    Row besideRtl({300, 40}, {100, 20}, Qt::RightToLeft);
    besideRtl.layOut(400);
    EXPECT_EQ(besideRtl.words->geometry(), QRect(112, 0, 288, 40));
    EXPECT_EQ(besideRtl.actions->geometry().x(), 0);

    // Under: right to left puts the actions against the right edge.
    Row under({300, 20}, {250, 30}, Qt::RightToLeft);
    under.layOut(400);
    EXPECT_TRUE(under.layout->under());
    EXPECT_EQ(under.words->geometry(), QRect(0, 0, 400, 20));
    EXPECT_EQ(under.actions->geometry(), QRect(150, 26, 250, 30));

    EXPECT_EQ(under.layout->minimumSize().width(), 180);
}

TEST(RoomyTile, AnEmptyActionListLeavesAPlainTextColumn)
{
    RoomyTile plain(nullptr, new QLabel(u"English"_s), new QLabel(u"4 MB"_s), {});
    EXPECT_EQ(plain.arrangement(), nullptr);
    EXPECT_EQ(plain.findChild<QWidget*>(u"roomy"_s), nullptr);
    EXPECT_NE(plain.findChild<QWidget*>(u"roomy-words"_s), nullptr);

    RoomyTile tile(nullptr, new QLabel(u"English"_s), new QLabel(u"4 MB"_s), {new Block({120, 30})}, true);
    ASSERT_NE(tile.arrangement(), nullptr);
    EXPECT_NE(tile.findChild<QWidget*>(u"roomy-actions"_s), nullptr);
    tile.resize(600, tile.heightForWidth(600) > 0 ? tile.heightForWidth(600) : 60);
    tile.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(tile.arrangement()->under());
    tile.resize(260, 200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(tile.arrangement()->under());
}

TEST(ScrolledEdge, FadeShowsOnlyWhileTheDirectViewIsScrolledAway)
{
    auto* area = new QScrollArea;
    auto* content = new QWidget;
    content->setMinimumHeight(3000);
    auto* column = new QVBoxLayout(content);
    auto* nested = new QListWidget;
    for (int i = 0; i < 100; ++i)
        nested->addItem(QString::number(i));
    column->addWidget(nested);
    area->setWidget(content);
    ScrolledEdge edge(area, Qt::transparent);
    edge.resize(300, 400);
    edge.show();
    auto* fade = edge.findChild<QWidget*>(u"scrolled-edge-fade"_s);
    auto* line = edge.findChild<QWidget*>(u"scrolled-edge-line"_s);
    EXPECT_FALSE(fade->isVisible());

    // A nested list scrolling does not count.
    nested->verticalScrollBar()->setValue(20);
    EXPECT_FALSE(edge.scrolled());

    edge.scrolledTo(0.5);
    EXPECT_FALSE(edge.scrolled());
    edge.scrolledTo(0.6);
    EXPECT_TRUE(edge.scrolled());
    edge.scrolledTo(0);
    area->verticalScrollBar()->setValue(40);
    EXPECT_TRUE(edge.scrolled());
    EXPECT_TRUE(fade->isVisible());
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(fade->height(), 28);
    EXPECT_TRUE(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
    area->verticalScrollBar()->setValue(0);
    EXPECT_FALSE(edge.scrolled());
    EXPECT_FALSE(line->isVisible());
}

} // namespace
} // namespace qf
