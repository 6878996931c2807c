// The Feedback button and the feedback sheet built from the notes' parts, without the program:
// the button asks its openers for the sheet, and the sheet tells its opener once that it closed.

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "data/user/SettingsTable.h"
#include "ui/notes/CappedTextEdit.h"
#include "ui/notes/FeedbackButton.h"
#include "ui/notes/FeedbackSheet.h"
#include "ui/notes/NoteSourcesAlone.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

TEST(FeedbackAlone, TheButtonFollowsTheModeAndOpensTheSheetThroughItsOpeners)
{
    test::NoteSourcesAlone parts;
    QWidget bar;
    FeedbackButton* button = noteIcon(&bar, parts.texts, parts.fields, *parts.settings, parts.openers, u"topic:Love"_s);
    bar.show();
    // The button already exists when the switch changes, so it has to follow the setting without
    // being built again.
    parts.settings->setSwitch(Setting::FeedbackMode, false);
    EXPECT_FALSE(button->isVisibleTo(&bar));
    parts.settings->setSwitch(Setting::FeedbackMode, true);
    ASSERT_TRUE(button->isVisibleTo(&bar));

    QTest::mouseClick(button, Qt::LeftButton);
    // These openers write down what they were asked for, so the test can compare the call and its
    // page key without a sheet.
    EXPECT_EQ(parts.openers.calls(), QStringList{u"feedback topic:Love"_s});
}

TEST(FeedbackAlone, EachSheetSaysItClosedOnceAndHandsItsTextToTheNext)
{
    test::NoteSourcesAlone parts;
    QWidget host;
    // Two different things are counted: closedRuns goes up when a sheet is gone, closeAsks when a
    // sheet asks its host to close it.
    int closedRuns = 0;
    int closeAsks = 0;
    const auto open = [&] {
        const SheetContent content =
            feedbackSheetContent(&host, parts.sources(), u"topic:Love"_s, [&closedRuns] { ++closedRuns; });
        return content(&host, [&closeAsks] { ++closeAsks; });
    };

    QWidget* first = open();
    EXPECT_EQ(first->findChild<QLabel*>(u"note-about"_s)->text(), u"About: Love"_s);
    first->findChild<CappedTextEdit*>(u"note-text"_s)->setPlainText(u"Kept for later"_s);
    // Deleting the sheet without pressing a button reports the closing and keeps the text, but
    // asks the host for nothing.
    delete first; // dismissed
    EXPECT_EQ(closedRuns, 1);
    EXPECT_EQ(closeAsks, 0);

    QWidget* second = open();
    EXPECT_EQ(second->findChild<CappedTextEdit*>(u"note-text"_s)->text(), u"Kept for later"_s);
    // Cancel only asks. The sheet lives on until the host deletes it, and that is when the second
    // closing is counted.
    second->findChild<QPushButton*>(u"note-cancel"_s)->click();
    EXPECT_EQ(closeAsks, 1);
    delete second;
    EXPECT_EQ(closedRuns, 2);
    // Cancel emptied the draft, and the deletion after it must not store the text again.
    EXPECT_TRUE(parts.notes->noteDraft(u"feedback|topic:Love"_s).value_or(QString()).isEmpty());
}

} // namespace
} // namespace qf
