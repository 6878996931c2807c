// The tags tab built from its parts alone: the tags facet over an in-memory user store, the other
// facets it follows with empty hosts, plain texts and recording openers.

#include <memory>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "state/StateOptions.h"
#include "state/StateServices.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/bookmarks/Tags.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/PackFonts.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/search/SearchHandOver.h"
#include "state/view/ViewState.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "ui/RecordingOpeners.h"
#include "ui/history/rows/HistoryRow.h"
#include "ui/tags/TagsScreen.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Every text is its key.
class KeyTexts : public StateServices
{
public:
    // The map of arguments is ignored, so a looked-up text stays the bare key whatever is passed
    // in with it.
    QString t(const QString& key, const QMap<QString, QString>&) const override { return key; }
    QString primaryLanguage() const override { return u"en"_s; }
    std::optional<QString> editionString(const QString&, const QString&) const override { return std::nullopt; }
    QString errorPlace() const override { return u"tags"_s; }
};

// The state facets are real and only their hosts, texts and openers are plain. A test fills the
// store first, then calls show(), then acts on widgets found by object name and reads the result
// from the facet, the screen or the openers.
class TagsScreenAloneTest : public ::testing::Test
{
protected:
    // The store is attached here, before any test body runs, so a test can create tags while there
    // is still no screen.
    TagsScreenAloneTest()
    {
        fields.primary = u"en"_s;
        tags.attach(user);
    }

    // The ASSERT ends this method only, not the test that called it. Tags created before the call
    // are there when the screen is built.
    void show()
    {
        // Only the row text has content: the King James place where the entry has one, otherwise
        // its extra text. The others return empty strings, so no edition has to be installed.
        TagEntryTexts entryTexts{
            .row =
                [](const HistoryRow& row, const QDateTime&) {
                    HistoryRowContent content;
                    content.title = row.entry.kjv ? row.entry.kjv->toString() : row.entry.extra;
                    return content;
                },
            .link = [](const HistoryEntry&) { return QString(); },
            .verseLine = [](const HistoryEntry&) { return QString(); },
            .quote = [](LangDb&, const QList<Unit>&, QuoteDepths&) { return QString(); },
        };
        // The clock is a fixed moment, so nothing drawn from it changes between runs.
        screen = std::make_unique<TagsScreen>(TagsScreenSources{
            .tags = tags,
            .bookmarks = bookmarks,
            .view = view,
            .reading = reading,
            .packs = packs,
            .texts = texts,
            .fields = fields,
            .openers = openers,
            .now = [] { return QDateTime::fromMSecsSinceEpoch(1'700'000'000'000); },
            .entryTexts = std::move(entryTexts),
            .feedbackButton = {},
            .helpButton = {},
        });
        screen->resize(800, 700);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        drain();
    }

    // Handling one event can post others, as when a notice leads to a rebuild and then a layout,
    // so the queue is run several times. The count is bounded: a timer that is due later is not
    // waited for.
    void drain()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // The name a tag's row shows; empty when there is no such row.
    QString shownName(qint64 tagId)
    {
        // Rows are found by object name, so the tag with id 5 is looked up as "tag-5". Visibility
        // is asked relative to the screen, which leaves out whether the window itself is showing.
        QWidget* row = screen->findChild<QWidget*>(u"tag-"_s + QString::number(tagId));
        if (!row || !row->isVisibleTo(screen.get()))
            return {};
        // The name is taken to be the first label that has text but no object name. Giving that
        // label an object name would make this return an empty string.
        for (QLabel* label : row->findChildren<QLabel*>())
            if (label->objectName().isEmpty() && !label->text().isEmpty())
                return label->text();
        return {};
    }

    // Reads the facet and not the widgets, so a test can tell what is stored from what is shown. A
    // missing tag gives nullopt, which differs from a tag with an empty name.
    std::optional<QString> storedName(qint64 tagId) const
    {
        for (const UserTag& tag : tags.tags())
            if (tag.id == tagId)
                return tag.name;
        return std::nullopt;
    }

    // Triggers the action without popping the menu up, since an open popup would wait for input.
    // The drain afterwards lets a dialog that the action opens come up before the caller looks for
    // it.
    void choose(qint64 tagId, const QString& actionKey)
    {
        auto* button = screen->findChild<QToolButton*>(u"tag-menu-"_s + QString::number(tagId));
        ASSERT_NE(button, nullptr);
        QAction* action = button->menu()->findChild<QAction*>(actionKey);
        ASSERT_NE(action, nullptr) << actionKey.toStdString();
        action->trigger();
        drain();
    }

    // Members are built in the order declared: the platform needs this path, the keeper the
    // platform, and the later facets the keeper and the fields. Moving one above what it is given
    // would hand over an unbuilt object.
    test::TempDir dir;
    test::FakePlatform platform{dir.path()};
    DatabaseKeeper keeper{platform, {}};
    MirrorFields fields;
    // Declared before the tags facet that is attached to it, so the facet is destroyed first and
    // never outlives its store.
    UserStore user{SqlDatabase::openMemory(), [] {}};
    Tags tags;
    Reading reading{keeper, fields, ReadingHost{}};
    Bookmarks bookmarks{reading, BookmarkHost{}};
    SearchHandOver search;
    ViewState view{search, ViewHost{}};
    PackFonts fonts{[](const QByteArray&) { return true; }};
    DatasetDownloads downloads;
    StateOptions options;
    Packs packs{platform, keeper, fonts, fields, downloads, options, QString(), PacksHost{}};
    KeyTexts texts;
    test::RecordingOpeners openers;
    // Declared last, so it is destroyed first, while the facets it was built from still exist. It
    // stays null until show().
    std::unique_ptr<TagsScreen> screen;
};

TEST_F(TagsScreenAloneTest, ListsTheStoredTagsAndFollowsTheFacet)
{
    // One tag is made before the screen and one after it, so both the first listing and the later
    // update are tested.
    const qint64 joy = *tags.createTag(u"Joy"_s, 0xFF1E88E5);
    show();
    EXPECT_EQ(shownName(joy), u"Joy"_s);

    // A tag made elsewhere comes in with the facet's notice.
    const qint64 evening = *tags.createTag(u"Evening"_s, 0xFF43A047);
    drain();
    EXPECT_EQ(shownName(evening), u"Evening"_s);
    EXPECT_EQ(shownName(joy), u"Joy"_s);
}

TEST_F(TagsScreenAloneTest, RenamingAndRemovingGoThroughTheFacet)
{
    const qint64 joy = *tags.createTag(u"Joy"_s, 0xFF1E88E5);
    show();

    // The dialog must not block in a loop of its own, or choose() would not return until someone
    // had answered it.
    choose(joy, u"tag-rename"_s);
    auto* field = screen->findChild<QLineEdit*>(u"ask-text-field"_s);
    ASSERT_NE(field, nullptr);
    field->setText(u"Gladness"_s);
    screen->findChild<QPushButton*>(u"ask-text-ok"_s)->click();
    drain();
    // Both sides are checked: a rename that reached only the store or only the row would fail one
    // of the two.
    EXPECT_EQ(storedName(joy), u"Gladness"_s);
    EXPECT_EQ(shownName(joy), u"Gladness"_s);

    choose(joy, u"tag-delete"_s);
    auto* box = screen->findChild<QMessageBox*>(u"tag-delete-confirm"_s);
    ASSERT_NE(box, nullptr);
    box->findChild<QPushButton*>(u"tag-delete-yes"_s)->click();
    drain();
    EXPECT_EQ(storedName(joy), std::nullopt);
    EXPECT_TRUE(shownName(joy).isEmpty());
}

TEST_F(TagsScreenAloneTest, AVerseEntryOpensItsPreviewThroughTheOpeners)
{
    const qint64 joy = *tags.createTag(u"Joy"_s, 0xFF1E88E5);
    // Written straight to the store, before the screen exists, so the entry is there when the rows
    // are first made.
    user.setTagged(joy, Ref{43, 3, 16}, true);
    show();
    // Entry rows are looked for only once their tag is open.
    screen->toggleTag(joy);
    drain();
    QWidget* entry = screen->findChild<QWidget*>(u"tag-verse-"_s + QString::number(joy) + u"-43.3.16"_s);
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(4, 4));
    drain();
    // The whole list is compared, so a second or a different opener call would fail as well.
    EXPECT_EQ(openers.calls(), (QStringList{u"preview en "_s + Ref{43, 3, 16}.toString()}));
}

} // namespace
} // namespace qf
