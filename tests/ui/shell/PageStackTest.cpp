// Leaving a pushed page with Esc, and only when nothing inside the page took the key.

#include "ui/shell/PageStack.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qf {
namespace {

// A field that keeps Esc for itself, as a find field that clears its text does.
class EscapeKeepingField : public QLineEdit
{
protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            clear();
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

TEST(PageStack, EscLeavesThePushedPageButNeverTheFirst)
{
    auto* first = new QLineEdit;
    PageStack stack(first);
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(stack.count(), 1);

    auto* page = new QWidget;
    auto* field = new QLineEdit(page);
    stack.push(page);
    QTest::keyClick(field, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(stack.count(), 2);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.currentWidget(), first);
}

TEST(PageStack, EscGivesTheFocusBackToWhereThePageWasOpenedFrom)
{
    // The rail comes first in the window's focus chain, the opener last on the first page.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLineEdit);
    auto* first = new QWidget;
    auto* column = new QVBoxLayout(first);
    column->addWidget(new QLineEdit);
    auto* opener = new QLineEdit;
    column->addWidget(opener);
    auto* stack = new PageStack(first);
    layout->addWidget(stack);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    opener->setFocus();

    auto* page = new QWidget;
    auto* field = new QLineEdit(page);
    stack->push(page);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), opener);
}

TEST(PageStack, EscTakenInsideThePageStaysThere)
{
    PageStack stack(new QWidget);
    auto* page = new QWidget;
    auto* field = new EscapeKeepingField;
    field->setParent(page);
    field->setText(QStringLiteral("love"));
    stack.push(page);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(stack.count(), 2);
    EXPECT_TRUE(field->text().isEmpty());
}

} // namespace
} // namespace qf
