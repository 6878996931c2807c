/*
 * Sends key events to buttons and checks that enterPressesFocusedButtons() turns Return or Enter
 * into exactly one click. The first test mixes button kinds and a text field in a window; the
 * second uses a dialog, where Qt has Enter handling of its own, and then deletes the owner to end
 * the watch. The counters run on through each test.
 */
#include "ui/widgets/controls/EnterPresses.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace qf {
namespace {

using namespace Qt::StringLiterals;

TEST(EnterPresses, EnterClicksTheFocusedButtonOnceAndNothingElse)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* push = new QPushButton(u"push"_s);
    auto* tool = new QToolButton;
    auto* chip = new QPushButton(u"chip"_s);
    // A click flips a checkable button, so a second click from the same key press would leave it
    // unchecked again.
    chip->setCheckable(true);
    auto* off = new QPushButton(u"off"_s);
    auto* field = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{push, tool, chip, off, field})
        column->addWidget(w);
    QObject owner;
    enterPressesFocusedButtons(&owner);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    int pushed = 0, tooled = 0, offed = 0;
    QObject::connect(push, &QPushButton::clicked, [&] { ++pushed; });
    QObject::connect(tool, &QToolButton::clicked, [&] { ++tooled; });
    QObject::connect(off, &QPushButton::clicked, [&] { ++offed; });

    push->setFocus();
    QTest::keyClick(push, Qt::Key_Return);
    tool->setFocus();
    // The number pad's Enter carries KeypadModifier, which must not count as a modifier the way
    // Ctrl does below.
    QTest::keyClick(tool, Qt::Key_Enter, Qt::KeypadModifier);
    chip->setFocus();
    QTest::keyClick(chip, Qt::Key_Return);
    EXPECT_EQ(pushed, 1);
    EXPECT_EQ(tooled, 1);
    EXPECT_TRUE(chip->isChecked());

    // Not with a modifier, not on a disabled button, and a field's Enter stays the field's.
    push->setFocus();
    QTest::keyClick(push, Qt::Key_Return, Qt::ControlModifier);
    off->setEnabled(false);
    // The key goes to the disabled button while push still has the focus, so pushed staying at 1
    // shows the press is not passed on.
    QTest::keyClick(off, Qt::Key_Return);
    int entered = 0;
    QObject::connect(field, &QLineEdit::returnPressed, [&] { ++entered; });
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(pushed, 1);
    EXPECT_EQ(offed, 0);
    EXPECT_EQ(entered, 1);
}

TEST(EnterPresses, ADialogsDefaultButtonIsClickedOnceAndTheWatchEndsWithItsOwner)
{
    QDialog dialog;
    auto* column = new QVBoxLayout(&dialog);
    // Qt makes push buttons in a dialog auto-default, so this one answers Return by itself; the
    // watch must not add a second click.
    auto* yes = new QPushButton(u"yes"_s);
    column->addWidget(yes);
    auto* owner = new QObject;
    enterPressesFocusedButtons(owner);
    int clicks = 0;
    QObject::connect(yes, &QPushButton::clicked, [&] { ++clicks; });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    yes->setFocus();
    QTest::keyClick(yes, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);

    delete owner;
    auto* plain = new QToolButton;
    column->addWidget(plain);
    int plainClicks = 0;
    QObject::connect(plain, &QToolButton::clicked, [&] { ++plainClicks; });
    plain->setFocus();
    // Space clicks a tool button without the watch, so a total of 1 means the Return after it did
    // nothing.
    QTest::keyClick(plain, Qt::Key_Space);
    QTest::keyClick(plain, Qt::Key_Return);
    EXPECT_EQ(plainClicks, 1);
}

} // namespace
} // namespace qf
