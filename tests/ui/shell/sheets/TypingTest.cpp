// Typing on a short window.

#include "ui/shell/sheets/Typing.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// The answer needs both a text box with the cursor and a low window: at 700 wide, 250 high counts
// and 300 does not. The window must be active before the field can take focus, and hideKeyboard()
// takes the cursor out of the field again.
TEST(Typing, ShortWindowOnlyWhileATextBoxHasTheCursor)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.resize(700, 250);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    hideKeyboard();
    EXPECT_FALSE(typingOnShortScreen(&window));
    field->setFocus();
    EXPECT_TRUE(textBoxHasCursor());
    EXPECT_TRUE(typingOnShortScreen(&window));
    window.resize(700, 300);
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.height() == 300; }, 2000));
    EXPECT_FALSE(typingOnShortScreen(&window));
    hideKeyboard();
    EXPECT_FALSE(textBoxHasCursor());
}

} // namespace
} // namespace qf
