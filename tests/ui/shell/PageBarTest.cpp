// The page bar's title stays larger than the page's text through every change of the text size,
// also when the bar was made before it joined the window.

#include "ui/shell/PageBar.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

TEST(PageBar, TheTitleGrowsAndShrinksWithTheTextSize)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new PageBar(u"Back"_s, u"Settings"_s, nullptr);
    layout->addWidget(bar);
    const QLabel* title = bar->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    for (const double points : {18.0, 9.0}) {
        QFont font = window.font();
        font.setPointSizeF(points);
        window.setFont(font);
        EXPECT_NEAR(title->font().pointSizeF(), points * 1.35, 0.01) << points;
    }
}

} // namespace
} // namespace qf
