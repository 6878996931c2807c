// The longer-text dialog's two forms.

#include "ui/shell/sheets/TextBoxDialog.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Tests the size rule by itself, then through the constructor, which takes the size from the
// parent window. At 800 wide, 450 high fills the window and 500 does not; at 400 wide, 450 high
// does not either. The full form also has its own object name.
TEST(TextBoxDialog, FullWindowOnlyOnShortWideWindows)
{
    EXPECT_TRUE(TextBoxDialog::fullWindow({800, 450}));
    EXPECT_FALSE(TextBoxDialog::fullWindow({800, 500}));
    EXPECT_FALSE(TextBoxDialog::fullWindow({400, 450}));

    QWidget window;
    window.resize(800, 450);
    TextBoxDialog page(u"Note"_s, new QLineEdit, {new QPushButton(u"OK"_s)}, &window);
    EXPECT_TRUE(page.isFullWindow());
    EXPECT_EQ(page.objectName(), u"text-box-dialog-page"_s);
    window.resize(800, 600);
    TextBoxDialog dialog(u"Note"_s, new QLineEdit, {new QPushButton(u"OK"_s)}, &window);
    EXPECT_FALSE(dialog.isFullWindow());
}

} // namespace
} // namespace qf
