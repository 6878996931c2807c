// The comments page built from its parts, without the program: it shows the notes stored on this
// device and follows the notes facet's changes.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/notes/NoteSourcesAlone.h"
#include "ui/notes/comments/CommentsScreen.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Each test gets a fresh set of parts and a shown screen. There is no server, so notes are added
// straight to the notes facet.
class CommentsScreenAlone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen = std::make_unique<CommentsScreen>(parts.sources());
        screen->resize(800, 600);
        screen->show();
        QCoreApplication::processEvents();
    }
    // Gives null when no such child exists, which the tests use to prove that a row is gone.
    template <typename T> T* find(const QString& key) { return screen->findChild<T*>(key); }
    void settle()
    {
        // Runs several passes because handling one event can post another, such as a rebuild
        // followed by its layout.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Declared before the screen so that it is destroyed after it: the screen uses these sources
    // until its end.
    test::NoteSourcesAlone parts;
    std::unique_ptr<CommentsScreen> screen;
};

TEST_F(CommentsScreenAlone, DraftsShowTheStoredNotesAndFollowTheirChanges)
{
    const qint64 first = parts.notes->addNote(Ref{43, 3, 16}, u"en"_s, u"So loved"_s, u"overview"_s, u"verse"_s);
    ASSERT_GT(first, 0);
    // Drafts is switched on after the first note is stored, so that note comes from the initial
    // read and the second one from a change signal.
    find<QPushButton>(u"comments-chip-drafts"_s)->click();
    settle();
    EXPECT_TRUE(parts.view->commentFilters().drafts);

    const QString one = QString::number(first);
    // Stops the test here if the row is missing, since the next lines use the label without a
    // check.
    ASSERT_NE(find<QLabel>(u"draft-text-"_s + one), nullptr);
    EXPECT_EQ(find<QLabel>(u"draft-text-"_s + one)->text(), u"So loved"_s);
    EXPECT_EQ(find<QLabel>(u"draft-place-"_s + one)->text(), u"John 3:16"_s);

    // A note added or deleted elsewhere reaches the list through the facet's signal.
    const qint64 second = parts.notes->addNote(Ref{43, 3, 17}, u"en"_s, u"Not to condemn"_s, u"overview"_s, u"verse"_s);
    settle();
    const QString two = QString::number(second);
    ASSERT_NE(find<QLabel>(u"draft-text-"_s + two), nullptr);
    EXPECT_EQ(find<QLabel>(u"draft-place-"_s + two)->text(), u"John 3:17"_s);

    parts.notes->deleteNote(first);
    settle();
    // The deleted note's row must go while the other stays, so the list may be neither stale nor
    // emptied.
    EXPECT_EQ(find<QLabel>(u"draft-text-"_s + one), nullptr);
    EXPECT_NE(find<QLabel>(u"draft-text-"_s + two), nullptr);
}

TEST_F(CommentsScreenAlone, ADraftRowOpensItsPlaceInTheReader)
{
    // Stored before Drafts is chosen, so the row is there after one settle.
    const qint64 id = parts.notes->addNote(Ref{43, 3, 16}, u"en"_s, u"So loved"_s, u"overview"_s, u"verse"_s);
    find<QPushButton>(u"comments-chip-drafts"_s)->click();
    settle();
    QWidget* row = find<QWidget>(u"draft-"_s + QString::number(id));
    ASSERT_NE(row, nullptr);
    // The click goes to the row as a whole, not to a button inside it.
    QTest::mouseClick(row, Qt::LeftButton);
    settle();
    EXPECT_EQ(parts.reading->book(), 43);
    EXPECT_EQ(parts.reading->chapter(), 3);
}

} // namespace
} // namespace qf
