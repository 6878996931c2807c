// The longer-text dialog's two forms, the find box's clear button and typing on a short window.

#include "ui/shell/sheets/Typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "ui/shell/sheets/FindBox.h"
#include "ui/shell/sheets/TextBoxDialog.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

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

TEST(FindBox, ClearButtonOnlyWithTextAndItTellsTheEmptyText)
{
    QStringList heard;
    FindBox box(u"Filter"_s, QIcon(), u"history-filter-clear"_s, u"Clear"_s,
                [&heard](const QString& text) { heard << text; });
    box.show();
    EXPECT_FALSE(box.clearButton()->isVisible());
    box.setText(u"lo"_s);
    EXPECT_TRUE(box.clearButton()->isVisible());
    EXPECT_EQ(box.clearButton()->objectName(), u"history-filter-clear"_s);
    box.clearButton()->click();
    EXPECT_TRUE(box.text().isEmpty());
    EXPECT_EQ(heard, (QStringList{u"lo"_s, QString()}));
    EXPECT_FALSE(box.clearButton()->isVisible());
}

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
