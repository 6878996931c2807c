// The fade over a scrolled view's top edge.

#include "ui/shell/tiles/ScrolledEdge.h"

#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Puts a scroll area inside the edge and checks when its fade and line show. The scrolled state is
// driven in two ways, by calling scrolledTo() directly and by moving the area's own scroll bar,
// and both must agree.
TEST(ScrolledEdge, FadeShowsOnlyWhileTheDirectViewIsScrolledAway)
{
    auto* area = new QScrollArea;
    auto* content = new QWidget;
    // Content 3000 high in a view 400 high leaves the outer bar plenty of range to move in.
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

    // The limit lies above 0.5: half a pixel still counts as the top, and 0.6 does not.
    edge.scrolledTo(0.5);
    EXPECT_FALSE(edge.scrolled());
    edge.scrolledTo(0.6);
    EXPECT_TRUE(edge.scrolled());
    // Back to the top first, so that the next true answer can only come from the scroll bar.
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
