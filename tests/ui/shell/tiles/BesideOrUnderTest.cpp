// The row whose actions stand beside its words while they keep 180 pixels and go under them in a
// narrower row.

#include "ui/shell/tiles/BesideOrUnder.h"

#include <QWidget>

#include <gtest/gtest.h>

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

} // namespace
} // namespace qf
