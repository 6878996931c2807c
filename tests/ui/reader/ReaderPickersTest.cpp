// The place picker and the language sheet opened from the reader's toolbar on the carried packs:
// John 3:16 picked from the trail, the find row, and a parallel edition beside the text.

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "state/AppState.h"
#include "state/reading/Reading.h"
#include "ui/pickers/BookPicker.h"
#include "ui/pickers/PickerCell.h"
#include "ui/pickers/PickerTiles.h"
#include "ui/reader/ReaderFixture.h"
#include "ui/reader/ReaderScreen.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Drives the pickers by the object names of their widgets. The picker is looked up afresh on each
// use, because picking a verse or pressing Escape closes it and a kept pointer would outlive it.
class ReaderPickersTest : public test::ReaderFixture
{
protected:
    // A skip in SetUp() keeps the test body from running, so the tests may use the state without
    // asking whether it started.
    void SetUp() override
    {
        ReaderFixture::SetUp();
        if (!start())
            GTEST_SKIP() << "the carried packs were not built";
    }

    // deleteLater() only posts an event, and turning the loop by hand outside exec() leaves that
    // event waiting, so it is sent here explicitly. The rounds repeat because a deletion can set
    // off more work.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            drain();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // A closed picker can stay a child of the window until it is deleted, so only a visible one
    // counts. Null means that none is open.
    BookPicker* picker()
    {
        for (auto* dialog : screen().window()->findChildren<BookPicker*>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Null both without an open picker and without a widget of that name; click() turns either
    // into a failure that names the key.
    template <typename T = QWidget> T* inPicker(const QString& key)
    {
        return picker() ? picker()->findChild<T*>(key) : nullptr;
    }

    // A failed check here ends only this helper and not the calling test, so the tests assert for
    // themselves what later steps depend on.
    void click(QWidget* widget, const QString& key)
    {
        ASSERT_NE(widget, nullptr) << key.toStdString();
        ASSERT_TRUE(widget->isVisible() && widget->isEnabled()) << key.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    // Slots that hold something other than a cell are passed over, so the size of the list is the
    // number of choices offered. It is empty when no picker is open.
    QStringList tileKeys()
    {
        QStringList keys;
        if (PickerTiles* tiles = picker() ? picker()->tiles() : nullptr)
            for (QWidget* slot : tiles->slotWidgets())
                if (qobject_cast<PickerCell*>(slot))
                    keys.append(slot->objectName());
        return keys;
    }

    // Saves the picker when QF_SCREENSHOTS names a folder.
    void shootPicker(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QF_SCREENSHOTS");
        if (folder.isEmpty() || !picker())
            return;
        QDir().mkpath(folder);
        picker()->grab().save(folder + u'/' + name + u".png"_s);
    }
};

TEST_F(ReaderPickersTest, PickingJohnThreeSixteenFromTheTrailStoresThePlace)
{
    // Both widths run on one screen and one state, first wide and then narrow.
    for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
        SCOPED_TRACE(size.width());
        const QString tag = QString::number(size.width());
        show(size.width(), size.height());
        click(screen().findChild<QWidget*>(u"reader-trail-book"_s), u"reader-trail-book"_s);
        ASSERT_NE(picker(), nullptr);
        EXPECT_EQ(picker()->level(), PickerLevel::Book);
        // The counts follow the text: 66 books, then 21 chapters in John, then 36 verses in John
        // 3.
        EXPECT_EQ(tileKeys().size(), 66);
        shootPicker(u"picker-books-"_s + tag);
        click(inPicker(u"book-43"_s), u"book-43"_s);
        EXPECT_EQ(tileKeys().size(), 21);
        shootPicker(u"picker-chapters-"_s + tag);
        click(inPicker(u"n-3"_s), u"n-3"_s);
        EXPECT_EQ(tileKeys().size(), 36);
        shootPicker(u"picker-verses-"_s + tag);
        click(inPicker(u"n-16"_s), u"n-16"_s);
        // The verse is the last level, so picking it closes the picker.
        EXPECT_EQ(picker(), nullptr);
        EXPECT_EQ(state().reading().book(), 43);
        EXPECT_EQ(state().reading().chapter(), 3);
        EXPECT_EQ(state().reading().verse(), 16);
        EXPECT_EQ(state().user()->setting(u"last_loc"_s), u"43.3.16"_s);
        // Back to Genesis 1, so that the narrow round has to store John 3:16 again and cannot pass
        // on what the wide round left.
        state().reading().open(1, 1);
        settle();
    }
}

TEST_F(ReaderPickersTest, TheVersePieceOpensTheVersesAndFindingNarrowsToFirstCorinthians)
{
    show(1280, 800);
    click(screen().findChild<QWidget*>(u"reader-trail-chapter"_s), u"reader-trail-chapter"_s);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->level(), PickerLevel::Chapter);
    // The picker opened on the chapters; its own trail leads back up to the books, where the find
    // row is used.
    click(inPicker(u"trail-book"_s), u"trail-book"_s);
    click(inPicker(u"picker-find-open"_s), u"picker-find-open"_s);
    auto* field = inPicker<QLineEdit>(u"picker-find"_s);
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, u"1 co"_s);
    settle();
    EXPECT_EQ(tileKeys(), QStringList{u"book-46"_s});
    shootPicker(u"picker-find-1280"_s);
    // The key goes to whichever widget has the focus, as a real key press would. This first Escape
    // leaves the picker open, and the next click still needs it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    click(inPicker(u"picker-list-toggle"_s), u"picker-list-toggle"_s);
    EXPECT_NE(inPicker(u"book-list"_s), nullptr);
    shootPicker(u"picker-list-1280"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(picker(), nullptr);
}

TEST_F(ReaderPickersTest, AParallelChosenInTheSheetStandsBesideTheText)
{
    show(1280, 800);
    auto* languages = screen().findChild<QWidget*>(u"reader-languages"_s);
    click(languages, u"reader-languages"_s);
    // The search starts at the window so that it also reaches a sheet opened over the reader.
    QWidget* window = screen().window();
    auto* layout = window->findChild<QWidget*>(u"layout-choice"_s);
    ASSERT_NE(layout, nullptr);
    // With a single text there is nothing to lay out side by side, so the choice stays disabled
    // until a parallel is picked.
    EXPECT_FALSE(layout->isEnabled());
    click(window->findChild<QWidget*>(u"parallel-chip-es"_s), u"parallel-chip-es"_s);
    EXPECT_EQ(state().parallel(), QStringList{u"es"_s});
    // Looked up again instead of using the earlier pointer, so the check holds even if the choice
    // made the sheet build its parts anew.
    EXPECT_TRUE(window->findChild<QWidget*>(u"layout-choice"_s)->isEnabled());
    EXPECT_TRUE(waitFor([this] { return screen().look().sideBySide; }));
    shoot(u"language-sheet-1280"_s);
    show(480, 800);
    settle();
    shoot(u"language-sheet-480"_s);
}

} // namespace
} // namespace qf
