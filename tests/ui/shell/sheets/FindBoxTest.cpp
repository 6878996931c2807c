// The find box's clear button.

#include "ui/shell/sheets/FindBox.h"

#include <QIcon>
#include <QStringList>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Sends text in from both sides, by setText and by a click on the clear button, and expects the
// callback to hear each change once, the clearing as an empty string. The box is shown first
// because isVisible() is false inside a hidden parent.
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

} // namespace
} // namespace qf
