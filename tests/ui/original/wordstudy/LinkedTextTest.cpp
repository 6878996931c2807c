#include "ui/original/wordstudy/LinkedText.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

const QString derivation = u"a (middle voice) prolonged form of the primary (middle voice) ὄπτομαι óptomai; which is "
                           u"used for it in certain tenses; and both as alternate of G3708; probably akin to the base "
                           u"of G1325 and G2282;"_s;

TEST(LinkedText, FitsItsLinesAndLeavesTheWheelToThePage)
{
    QScrollArea page;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    for (int i = 0; i < 30; ++i)
        column->addWidget(new LinkedText(derivation, {}, body));
    page.setWidget(body);
    page.setWidgetResizable(true);
    page.resize(480, 400);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    for (int width : {480, 300, 700, 480}) {
        page.resize(width, 400);
        QApplication::processEvents();
    }
    auto* text = body->findChild<LinkedText*>();
    EXPECT_EQ(text->verticalScrollBar()->maximum(), 0) << "the text is as high as it needs";
    // Even squeezed for a moment below the height of its lines, the text keeps still under the wheel.
    text->setFixedHeight(text->height() / 2);
    ASSERT_GT(text->verticalScrollBar()->maximum(), 0);

    const QPoint at = text->viewport()->rect().center();
    QWheelEvent wheel(at, text->viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(text->viewport(), &wheel);
    // Left to go on up to the page, as a wheel from the mouse does.
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(text->verticalScrollBar()->value(), 0);
}

} // namespace
