// The undo offer after a deletion: shown under its key for six seconds, run once, and lost when a
// later message replaces it.

#include "ui/shell/notices/DeletedUndo.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Each test gets a page with one messenger on it, makes offers through showDeletedUndo and presses
// the messenger's own action button. The undo callbacks write into a local counter or list, which
// shows which of them ran and how often. The key is the messenger's object name: "deleted-undo"
// while an offer stands, "messenger" again once it has been used or replaced. The page owns the
// messenger as its child, so no test deletes it.
struct DeletedUndoTest : ::testing::Test
{
    DeletedUndoTest()
    {
        page.resize(480, 600);
        messenger = new Messenger(&page);
        page.show();
    }

    QPushButton* action() const { return messenger->findChild<QPushButton*>(u"messenger-action"_s); }

    QWidget page;
    Messenger* messenger = nullptr;
};

TEST_F(DeletedUndoTest, ShowsUnderItsKeyForSixSecondsAndUndoesOnce)
{
    // A plain message goes first, so the offer has to take over a messenger that is already in
    // use.
    messenger->say(u"Copied"_s);
    int undone = 0;
    showDeletedUndo(messenger, u"Bookmark deleted"_s, u"Undo"_s, [&undone] { ++undone; });

    // The search by key gives back the same pointer: the messenger is renamed for the offer and no
    // second widget is made.
    EXPECT_EQ(page.findChild<Messenger*>(u"deleted-undo"_s), messenger);
    EXPECT_EQ(messenger->text(), u"Bookmark deleted"_s);
    EXPECT_EQ(messenger->shownMs(), 6000);
    ASSERT_TRUE(action()->isVisible());
    EXPECT_EQ(action()->text(), u"Undo"_s);

    action()->click();
    EXPECT_EQ(undone, 1);
    EXPECT_FALSE(messenger->isVisible());
    EXPECT_EQ(messenger->objectName(), u"messenger"_s);
    // click() works on a hidden button too, so a count still at 1 shows that the callback itself
    // was dropped, not just put out of sight.
    action()->click();
    EXPECT_EQ(undone, 1);
}

TEST_F(DeletedUndoTest, ALaterMessageDropsTheEarlierOffer)
{
    QStringList undone;
    showDeletedUndo(messenger, u"Bookmark deleted"_s, u"Undo"_s, [&undone] { undone << u"first"_s; });
    showDeletedUndo(messenger, u"Bookmark deleted"_s, u"Undo"_s, [&undone] { undone << u"second"_s; });
    action()->click();
    // Both offers carry the same texts, so only the captured word tells whose callback the button
    // runs.
    EXPECT_EQ(undone, QStringList{u"second"_s});

    showDeletedUndo(messenger, u"Note deleted"_s, u"Undo"_s, [&undone] { undone << u"third"_s; });
    messenger->say(u"Copied"_s);
    EXPECT_FALSE(action()->isVisible());
    EXPECT_EQ(messenger->objectName(), u"messenger"_s);
    EXPECT_EQ(undone, QStringList{u"second"_s});
}

TEST_F(DeletedUndoTest, AnUndoThatThrowsIsReportedAndTheMessageGoes)
{
    showDeletedUndo(messenger, u"Bookmark deleted"_s, u"Undo"_s, [] { throw std::runtime_error("store gone"); });
    // click() runs the callback before it returns, so an exception that got past the offer would
    // surface here and fail the test.
    action()->click();
    EXPECT_FALSE(messenger->isVisible());
}

TEST_F(DeletedUndoTest, EveryMessageTakesTheInverseOfThePage)
{
    messenger->say(u"Copied"_s);
    const QColor first = messenger->palette().color(QPalette::Window);
    showDeletedUndo(messenger, u"Bookmark deleted"_s, u"Undo"_s, [] {});
    EXPECT_EQ(messenger->palette().color(QPalette::Window), first);
    EXPECT_EQ(first, colorsOf(&page).onSurface);
}

TEST(DeletedUndo, NothingWithoutAMessenger)
{
    bool undone = false;
    showDeletedUndo(nullptr, u"Bookmark deleted"_s, u"Undo"_s, [&undone] { undone = true; });
    EXPECT_FALSE(undone);
}

} // namespace
} // namespace qf
