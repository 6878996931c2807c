// The bookmarks list built from its facets alone, without the program: the English test edition and
// the core in a pack keeper, an in-memory user store, the built-in English texts and openers that
// record. Its rows follow the bookmarks facet, its taps and deletions go through it, and its header
// reaches the openers.

#include <memory>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "state/StateOptions.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/PackFonts.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "support/CoreFixtures.h"
#include "support/EventDrain.h"
#include "ui/FacetsAlone.h"
#include "ui/RecordingOpeners.h"
#include "ui/info/InfoTexts.h"
#include "ui/reader/bookmarks/BookmarksList.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Holds the few parts the list needs and hands them over by reference, so a test can change a
// field or the store directly and then look at the rows.
class BookmarksListAloneTest : public ::testing::Test
{
protected:
    BookmarksListAloneTest()
    {
        // The core names the books of the codes.
        test::buildCoreDb(facets.dir.path(u"root/datasets"_s));
        // The edition is opened and made primary before the place is set and before the bookmarks
        // and packs are built on top of them.
        facets.keeper.openFirst(u"en"_s, {}, false);
        facets.fields.primary = u"en"_s;
        facets.reading->open(1, 1, 1);
        bookmarks = std::make_unique<Bookmarks>(*facets.reading, test::quietBookmarkHost());
        // Joins the facet to the same store that add() writes to, so the list and the checks look
        // at the same rows.
        bookmarks->attach(facets.store);
        packs = std::make_unique<Packs>(facets.platform, facets.keeper, fonts, facets.fields, downloads, options,
                                        QString(), test::quietPacksHost());
    }

    BookmarksList* list(bool inSheet)
    {
        // The host owns the list, so no test deletes it. The rows are filled by the explicit
        // rebuild(), and the host is shown because the helpers below accept visible widgets only.
        auto* made = new BookmarksList(BookmarksListSources{*bookmarks, *facets.reading, *packs, *facets.settings,
                                                            facets.keeper, facets.fields, texts, openers},
                                       inSheet, &host);
        // Stands in for the sheet: nothing is closed, the request is only counted.
        made->setCloseSheet([this] { ++closed; });
        made->resize(600, 400);
        made->rebuild();
        host.show();
        made->show();
        test::drainEvents();
        return made;
    }
    qint64 add(const QString& code)
    {
        const qint64 id = facets.store.addBookmark(code, {});
        // Writing to the store tells nobody. This call is what makes a list that is already on
        // screen take up the new row.
        bookmarks->bookmarkChanged(id);
        test::drainEvents();
        return id;
    }
    template <typename T = QWidget> static T* shown(QWidget* where, const QString& key)
    {
        // Rows replaced by a rebuild may linger hidden, so hidden matches are passed over.
        for (T* found : where->findChildren<T*>(key))
            if (found->isVisible())
                return found;
        return nullptr;
    }
    static void press(QWidget* where, const QString& key)
    {
        auto* button = shown<QAbstractButton>(where, key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        test::drainEvents();
    }
    static QString row(qint64 id) { return u"bm-row-"_s + QString::number(id); }

    // Order matters for the members: they are destroyed from the last to the first. The host goes
    // early and takes the list with it while the stores, texts and openers the list refers to
    // still exist.
    test::FacetsAlone facets;
    PackFonts fonts{[](const QByteArray&) { return true; }};
    DatasetDownloads downloads;
    StateOptions options;
    // Held by pointer so that the constructor body can build them once the edition is open and
    // every member they refer to exists.
    std::unique_ptr<Bookmarks> bookmarks;
    std::unique_ptr<Packs> packs;
    test::EnglishTextsOnly texts;
    test::RecordingOpeners openers;
    QWidget host;
    int closed = 0;
};

TEST_F(BookmarksListAloneTest, RowsFollowTheBookmarksAndTheHeaderReachesTheOpeners)
{
    const qint64 john = add(u"qf:en/john/3/16"_s);
    BookmarksList* shownList = list(false);
    ASSERT_NE(shown(shownList, row(john)), nullptr);
    // The stored code holds no display title. "John 3:16" is made from it with the book names of
    // the core.
    EXPECT_EQ(shown<QLabel>(shownList, u"bm-row-title-"_s + QString::number(john))->text(), u"John 3:16"_s);

    // A bookmark made after the list was built shows once the facet tells of it.
    const qint64 psalm = add(u"qf:en/psalms/23/1"_s);
    EXPECT_NE(shown(shownList, row(psalm)), nullptr);

    press(shownList, u"note-screen:history"_s);
    press(shownList, u"help-tags"_s);
    // The openers keep their calls in order, and comparing the whole list also shows that nothing
    // else was opened.
    EXPECT_EQ(openers.calls(), (QStringList{u"feedback screen:history"_s, u"help tags"_s}));

    // Each switch of the fields hides its own button.
    facets.fields.feedbackMode = false;
    // The fields are plain values that announce no change, so the list has to be rebuilt by hand
    // to read them again.
    shownList->rebuild();
    test::drainEvents();
    EXPECT_EQ(shown(shownList, u"note-screen:history"_s), nullptr);
    EXPECT_NE(shown(shownList, u"help-tags"_s), nullptr);
    facets.fields.helpIcons = false;
    shownList->rebuild();
    test::drainEvents();
    EXPECT_EQ(shown(shownList, u"help-tags"_s), nullptr);
}

TEST_F(BookmarksListAloneTest, InTheSheetATapGoesThereAndADeletionCanBeUndone)
{
    const qint64 john = add(u"qf:en/john/3/16"_s);
    const qint64 psalm = add(u"qf:en/psalms/23/1"_s);
    BookmarksList* sheet = list(true);

    // The row leaves the store at once and does not wait for the undo offer to run out. Undo
    // brings it back under the same id, so the same row name finds it again.
    press(sheet, u"bm-delete-"_s + QString::number(psalm));
    EXPECT_FALSE(facets.store.bookmarkRow(psalm));
    EXPECT_EQ(shown(sheet, row(psalm)), nullptr);
    // In the sheet the undo button lies within the list itself, so it is looked up there and not
    // in a messenger.
    press(sheet, u"deleted-undo-action"_s);
    EXPECT_TRUE(facets.store.bookmarkRow(psalm));
    EXPECT_NE(shown(sheet, row(psalm)), nullptr);

    press(sheet, row(john));
    // Exactly one request to close: deleting and undoing left the sheet open, and only the tap on
    // a row asked for it.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(bookmarks->activeBookmark(), john);
    // The tap also moves the reader from Genesis 1 to the bookmark's chapter, John 3.
    EXPECT_EQ(std::make_pair(facets.reading->book(), facets.reading->chapter()), std::make_pair(43, 3));
}

} // namespace
} // namespace qf
