#include "ui/widgets/controls/ParentFont.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qf {
namespace {

using namespace Qt::StringLiterals;

QFont sized(double points)
{
    QFont font;
    font.setPointSizeF(points);
    return font;
}

// A hint made before it joins the window, then the reader's text size grows: the hint keeps its
// share of the window's size at every step, and its own weight.
TEST(ParentFont, FollowsTheWindowFromBeforeJoiningThroughLaterChanges)
{
    QWidget window;
    window.setFont(sized(10));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* hint = new QLabel(u"hint"_s, column);
    QFont bold = hint->font();
    bold.setBold(true);
    hint->setFont(bold);
    followParentFont(hint, 0.9);
    layout->addWidget(hint);

    auto* scroll = new QScrollArea(&window);
    scroll->setWidget(column);
    EXPECT_NEAR(hint->font().pointSizeF(), 9.0, 0.01);

    window.setFont(sized(14));
    EXPECT_NEAR(hint->font().pointSizeF(), 12.6, 0.01);
    EXPECT_TRUE(hint->font().bold());

    followParentFont(hint, 1.25);
    EXPECT_NEAR(hint->font().pointSizeF(), 17.5, 0.01);
}

} // namespace
} // namespace qf
