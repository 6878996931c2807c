#include "ui/widgets/controls/ParentFont.h"

#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/shell/sheets/FindBox.h"
#include "ui/widgets/fit/FitSegments.h"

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

// Controls with a style sheet of their own get no font from their parent when it changes, so the
// segments and the find box kept their first size while the text around them grew.
TEST(ParentFont, StyledControlsGrowWithTheWindow)
{
    QWidget window;
    window.setFont(sized(10));
    auto* layout = new QVBoxLayout(&window);
    auto* segments = new FitSegments({{0, u"Light"_s}, {1, u"Night"_s}}, 0, [](const QVariant&) {});
    layout->addWidget(segments);
    auto* box = new FindBox(u"Search"_s, QIcon(), u"clear"_s, u"Clear"_s, {});
    layout->addWidget(box);

    window.setFont(sized(16));
    EXPECT_NEAR(box->font().pointSizeF(), 16, 0.01);
    const QList<QToolButton*> buttons = segments->findChildren<QToolButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    for (QToolButton* button : buttons)
        EXPECT_NEAR(button->font().pointSizeF(), 16, 0.01) << button->text().toStdString();
}

} // namespace
} // namespace qf
