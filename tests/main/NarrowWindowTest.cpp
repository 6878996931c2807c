// The real window with the application and its carried packs, narrowed to the least width the
// program allows: nothing inside holds it wider, and two editions stack there.
#include <algorithm>

#include <QApplication>
#include <QLayout>
#include <QStackedWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "support/TempDataRoot.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

QWidget* shownChild(QWidget* window, const QString& key)
{
    for (QWidget* widget : window->findChildren<QWidget*>(key))
        if (widget->isVisible())
            return widget;
    return nullptr;
}

// Clicks the shown element of that key in any window (sheets and menus are windows of their own).
bool press(const QString& key)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto* widget = shownChild(top, key)) {
            QTest::mouseClick(widget, Qt::LeftButton);
            QTest::qWait(150);
            return true;
        }
    }
    return false;
}

void escape()
{
    if (QWidget* focus = QApplication::focusWidget())
        QTest::keyClick(focus, Qt::Key_Escape);
    QTest::qWait(100);
}

// What a reader does in a wide window first: a search, a word study, the languages, the book picker,
// each tab once.
void visitScreens(QWidget* window)
{
    for (int tab = 1; tab <= 5; ++tab)
        press(u"rail-%1"_s.arg(tab));
    press(u"rail-0"_s);
    if (press(u"reader-search"_s) || press(u"reader-tool-search"_s)) {
        if (QWidget* field = shownChild(window, u"search-field"_s)) {
            field->setFocus();
            QTest::keyClicks(field, u"love"_s);
            QTest::qWait(700);
            escape();
            escape();
        }
    }
    if (QWidget* list = shownChild(window, u"reader-list"_s)) {
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() / 2 - 40, 150));
        QTest::qWait(600);
        escape();
    }
    if (press(u"reader-languages"_s)) {
        QTest::qWait(300);
        escape();
    }
    if (press(u"reader-trail-book"_s)) {
        press(u"book-1"_s);
        press(u"n-1"_s);
        QTest::qWait(200);
    }
}

// The chain of widgets and layouts whose place in their parent asks for more than `width`: what
// holds the window wider.
QString widerThan(QLayout* layout, int width)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->minimumSize().width() <= width)
            continue;
        if (auto* stack = qobject_cast<QStackedWidget*>(item->widget())) {
            // A stack asks for the most that any of its pages asks for, shown or not.
            for (int page = 0; page < stack->count(); ++page) {
                QWidget* widget = stack->widget(page);
                const int wants = std::max(widget->minimumSizeHint().width(), widget->minimumWidth());
                if (wants > width)
                    return u" > stack page %1 %2 %3 (%4)"_s.arg(page)
                               .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                               .arg(wants) +
                           (widget->layout() ? widerThan(widget->layout(), width) : QString());
            }
        }
        if (QWidget* widget = item->widget())
            return u" > %1 %2 (%3)"_s.arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
                       .arg(item->minimumSize().width()) +
                   (widget->layout() ? widerThan(widget->layout(), width) : QString());
        if (QLayout* inner = item->layout())
            return u" > layout (%1)"_s.arg(item->minimumSize().width()) + widerThan(inner, width);
    }
    return {};
}

TEST(NarrowWindow, At480TheWindowIs480WideAndTwoEditionsStack)
{
    test::TempDataRoot dataRoot;
    host::MainWindow window;
    window.resize(1280, 800);
    window.show();
    window.startApp(QStringLiteral(QF_APP_LIBRARY));
    // A fresh device: the first-run pages are answered as they stand.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            press(u"first-run-continue"_s);
            press(u"first-run-start"_s);
            return shownChild(&window, u"reader"_s) != nullptr;
        },
        30000));
    // Two editions, as a link would ask for them.
    window.takeArrival({u"quillfold"_s, u"qf:en/john/3?with=es"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownChild(&window, u"reader-lang-line"_s) != nullptr; }, 10000))
        << "two editions stand side by side in a wide window";

    visitScreens(&window);
    window.takeArrival({u"quillfold"_s, u"qf:en/john/3?with=es"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownChild(&window, u"reader-lang-line"_s) != nullptr; }, 10000));
    window.resize(480, 800);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.width() == 480; }, 3000))
        << window.width() << " wide, held by: " << widerThan(window.layout(), 480).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownChild(&window, u"reader-lang-line"_s) == nullptr; }, 3000))
        << "the editions still stand side by side at " << window.width();
}

} // namespace
} // namespace qf
