// The page bar's title stays larger than the page's text through every change of the text size,
// also when the bar was made before it joined the window; its back button leaves the window's back
// key to the window.

#include "ui/shell/PageBar.h"

#include <QApplication>
#include <QLabel>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "ui/shell/PageStack.h"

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

// Alt+Left in the home window belongs to its own back key, which steps history before it pops the
// page: the bar's button must not hold the same key, or the two make it ambiguous and neither acts.
// A page opened as a window of its own has no such key, and there the button takes it.
TEST(PageBar, AltLeftReachesTheWindowsBackKeyAndClosesAPageInAWindowOfItsOwn)
{
    QWidget home;
    auto* layout = new QVBoxLayout(&home);
    auto* stack = new PageStack(new QWidget);
    layout->addWidget(stack);
    int backs = 0;
    auto* backKey = new QShortcut(QKeySequence::Back, &home);
    QObject::connect(backKey, &QShortcut::activated, &home, [&backs] { ++backs; });
    auto* page = new QWidget;
    (new QVBoxLayout(page))->addWidget(new PageBar(u"Back"_s, u"Verse"_s, nullptr));
    stack->push(page);
    home.show();
    home.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&home] { return QApplication::activeWindow() == &home; }));
    QTest::keyClick(&home, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(backs, 1);

    QWidget window(&home, Qt::Window);
    (new QVBoxLayout(&window))->addWidget(new PageBar(u"Back"_s, u"Help"_s, nullptr));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }));
    QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }));
    EXPECT_EQ(backs, 1);
}

} // namespace
} // namespace qf
