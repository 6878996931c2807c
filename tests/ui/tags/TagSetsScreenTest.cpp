// The tag sets page over the test store: choosing tags with the all row, the file name of an
// export, saving that fails, bringing sets in (numbered names, the star, backups, bad and large
// files) and keeping, merging and removing them.

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeZone>

#include "data/user/TagSet.h"
#include "data/user/TagSetFile.h"
#include "data/user/UserStore.h"
#include "main/pages/tags/TagSetsScreenOpener.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/ShellFixture.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

class TagSetsScreenTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        installBible();
        started();
    }

    TagSetsScreen* show(TagSetFiles files = {})
    {
        // Sets both m_page and m_messenger, which belong to the window. After m_window.reset()
        // they point at nothing until show() has run again.
        m_page = mount<TagSetsScreen>(
            [&](QWidget* parent) { return new TagSetsScreen(tagSetsSources(*m_state), std::move(files), parent); },
            {800, 700});
        m_messenger = new Messenger(m_window.get());
        return m_page;
    }

    UserStore& user() { return *m_state->user(); }

    template <typename T = QWidget> T* find(const QString& key)
    {
        // A rebuilt page can briefly hold an old and a new widget under one name, so those marked
        // "gone" or hidden are skipped. isVisibleTo() asks about the widget within the window,
        // whether or not the window itself is on screen.
        for (T* widget : m_window->findChildren<T*>(key))
            if (!widget->property("gone").toBool() && widget->isVisibleTo(m_window.get()))
                return widget;
        return nullptr;
    }

    void drain()
    {
        // Several rounds, because handling one event may post another. Deferred deletes are then
        // sent by hand, as processEvents() alone does not deliver them when called outside a
        // running event loop.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void click(const QString& key)
    {
        // Looked up as QAbstractButton so that check boxes and push buttons both work. The enabled
        // check matters because click() on a disabled button silently does nothing. A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        auto* button = find<QAbstractButton>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        ASSERT_TRUE(button->isEnabled()) << key.toStdString();
        button->click();
        drain();
    }

    // Answers the name dialog of a bring-in.
    void importAs(const QString& name)
    {
        auto* field = find<QLineEdit>(u"tagset-name"_s);
        ASSERT_NE(field, nullptr);
        field->setText(name);
        click(u"tagset-import-ok"_s);
    }

    QStringList tagNames()
    {
        // Names come in the store's own order, so two calls can be compared to show that nothing
        // changed.
        QStringList names;
        for (const UserTag& tag : user().tags())
            names << tag.name;
        return names;
    }

    // Light and dark at 1280 and 480 wide when QF_SCREENSHOTS names a folder.
    void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QF_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        for (int width : {1280, 480}) {
            m_window->resize(width, 800);
            for (const auto& [mode, suffix] :
                 {std::pair{ThemeMode::Light, u""_s}, std::pair{ThemeMode::Dark, u"-dark"_s}}) {
                m_window->setPalette(paletteFor(mode));
                m_page->rebuild();
                drain();
                m_window->grab().save(folder + u'/' + name + u'-' + QString::number(width) + suffix + u".png"_s);
            }
        }
        // Puts back the light palette and the size used by show(), so the steps after a screenshot
        // run the same with or without QF_SCREENSHOTS.
        m_window->setPalette(paletteFor(ThemeMode::Light));
        m_window->resize(800, 700);
        m_page->rebuild();
        drain();
    }

    TagSetsScreen* m_page = nullptr;
    Messenger* m_messenger = nullptr;
};

TEST_F(TagSetsScreenTest, TheAllRowTicksOnlyWhenEveryTagIsChosen)
{
    const qint64 a = user().createTag(u"Grace"_s, 0xFF1E88E5);
    const qint64 b = user().createTag(u"Hope"_s, 0xFF43A047);
    user().setTagged(a, Ref{43, 3, 16}, true);
    show();
    // The star is in the store before the other two tags are made, so the all row needs three
    // ticks, not two.
    const qint64 star = user().tags().first().id;
    EXPECT_FALSE(find<QCheckBox>(u"tagset-all"_s)->isChecked());
    EXPECT_FALSE(find<QPushButton>(u"tagset-export"_s)->isEnabled());
    for (qint64 id : {star, a, b})
        click(u"tagset-tag-"_s + QString::number(id));
    EXPECT_TRUE(find<QCheckBox>(u"tagset-all"_s)->isChecked());
    click(u"tagset-tag-"_s + QString::number(b));
    EXPECT_FALSE(find<QCheckBox>(u"tagset-all"_s)->isChecked());
    // From a partly chosen list the all row chooses everything; clicked again with everything
    // chosen, it clears the list.
    click(u"tagset-all"_s);
    EXPECT_TRUE(find<QCheckBox>(u"tagset-tag-"_s + QString::number(b))->isChecked());
    click(u"tagset-all"_s);
    EXPECT_FALSE(find<QCheckBox>(u"tagset-tag-"_s + QString::number(a))->isChecked());
}

TEST_F(TagSetsScreenTest, TheFileIsNamedAfterTheDayInUtc)
{
    // 23:30 at five hours behind UTC is 04:30 on 2 March in UTC, so the name carries the next day.
    const QDateTime late(QDate(2025, 3, 1), QTime(23, 30), QTimeZone(-5 * 3600));
    EXPECT_EQ(TagSetsScreen::exportName(late), u"quillfold-tags-2025-03-02.qftags"_s);
    // 01:00 at five hours ahead of UTC is 20:00 on 1 March in UTC, so the name carries the day
    // before.
    const QDateTime early(QDate(2025, 3, 2), QTime(1, 0), QTimeZone(5 * 3600));
    EXPECT_EQ(TagSetsScreen::exportName(early), u"quillfold-tags-2025-03-01.qftags"_s);
}

TEST_F(TagSetsScreenTest, ASaveThatFailsCopiesTheTextAndSaysSo)
{
    const qint64 tag = user().createTag(u"Grace"_s, 0xFF1E88E5);
    user().setTagged(tag, Ref{43, 3, 16}, true);
    QString offered;
    TagSetFiles files;
    // Answers at once with a failure, so the fallback to the clipboard has already run when
    // click() returns.
    files.save = [&](const QString& name, const QByteArray&, QObject*, std::function<void(TagSetFiles::Saved)> done) {
        offered = name;
        done(TagSetFiles::Saved::Failed);
    };
    show(files);
    // Emptied first, so any text found afterwards was put there by the failed save.
    QApplication::clipboard()->clear();
    click(u"tagset-tag-"_s + QString::number(tag));
    click(u"tagset-export"_s);
    EXPECT_TRUE(offered.startsWith(u"quillfold-tags-"_s));
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(TagSetFile::tagSetBy(copied), QString());
    EXPECT_TRUE(copied.contains(u"Grace"_s));
    EXPECT_EQ(m_messenger->text(), u"Copied"_s);
}

TEST_F(TagSetsScreenTest, BringingInNumbersTakenNamesAndMergesTheStarIntoTheOwnStar)
{
    // The sender's file: their star and a tag Grace.
    const qint64 star = user().tags().first().id;
    const qint64 grace = user().createTag(u"Grace"_s, 0xFF1E88E5);
    user().setTagged(star, Ref{1, 1, 1}, true);
    user().setTagged(grace, Ref{43, 3, 16}, true);
    const QString file = TagSetFile(user()).exportTagSet(u"Ann"_s, {u"★"_s, u"Grace"_s});
    // From here the same store plays the receiver: the sender's tag and starred verse are taken
    // out again, so what turns up later came from the file.
    user().deleteTag(grace);
    user().setTagged(star, Ref{1, 1, 1}, false);
    // Differs from the coming "Grace (Shared tags)" only in case. Names are compared without
    // regard to case, so the one brought in must become "Grace (Shared tags) 2".
    user().createTag(u"grace (SHARED TAGS)"_s, 0xFF43A047);

    show();
    m_page->askImport(file);
    drain();
    ASSERT_NE(find(u"tagset-from"_s), nullptr);
    EXPECT_EQ(find<QLineEdit>(u"tagset-name"_s)->text(), u"Ann"_s);
    // An empty answer falls back to "Shared tags" as the name of the set, even though the field
    // offered "Ann".
    importAs(QString());
    EXPECT_TRUE(tagNames().contains(u"Grace (Shared tags) 2"_s)) << tagNames().join(u" | ").toStdString();
    EXPECT_TRUE(tagNames().contains(u"★ (Shared tags)"_s));
    ASSERT_NE(find(u"tagset-set-0"_s), nullptr);
    shoot(u"tagsets"_s);

    // Merging moves the starred verse to the reader's own star, whose count goes from 0 to 1, and
    // drops both the brought-in star and the record of the set.
    click(u"tagset-merge-0"_s);
    EXPECT_FALSE(tagNames().contains(u"★ (Shared tags)"_s));
    EXPECT_EQ(user().taggedVerses(star).size(), 1);
    EXPECT_TRUE(TagSet::readAll(user()).isEmpty());
}

TEST_F(TagSetsScreenTest, KeepLeavesTheTagsAndRemoveAsksThenTakesThemAway)
{
    const qint64 grace = user().createTag(u"Grace"_s, 0xFF1E88E5);
    user().setTagged(grace, Ref{43, 3, 16}, true);
    const QString file = TagSetFile(user()).exportTagSet(QString(), {u"Grace"_s});
    show();
    // The same file comes in twice, and the set name in brackets keeps the two Grace tags apart.
    for (const char* name : {"One", "Two"}) {
        m_page->askImport(file);
        drain();
        importAs(QString::fromLatin1(name));
    }
    // The number in the key is a place in the list. Keeping "One" ends its record but not its tag,
    // so "Two" moves up and is number 0 from then on.
    click(u"tagset-keep-0"_s);
    EXPECT_TRUE(tagNames().contains(u"Grace (One)"_s));
    EXPECT_EQ(TagSet::readAll(user()).size(), 1);
    // The first click only asks. Cancelling must leave the tag, and the question has to be opened
    // again before it can be answered with yes.
    click(u"tagset-remove-0"_s);
    click(u"tagset-remove-cancel"_s);
    EXPECT_TRUE(tagNames().contains(u"Grace (Two)"_s));
    click(u"tagset-remove-0"_s);
    click(u"tagset-remove-yes"_s);
    EXPECT_FALSE(tagNames().contains(u"Grace (Two)"_s));
    EXPECT_TRUE(TagSet::readAll(user()).isEmpty());
}

TEST_F(TagSetsScreenTest, BadFilesAreRefusedWithAMessageAndChangeNothing)
{
    struct Case
    {
        const char* name;
        TagSetFiles::Opened opened;
        // Whether the name dialog opens before the refusal. Ending, size and readability are
        // checked first; garbage with the right ending passes those and is refused only once a
        // name has been given.
        bool dialog;
    };
    const Case cases[] = {
        {"an unreadable file", {u"tags.qftags"_s, {}, true}, false},
        {"another ending", {u"tags.txt"_s, "{}", false}, false},
        {"too large", {u"tags.qftags"_s, QByteArray(kTagSetMaxBytes + 1, ' '), false}, false},
        {"garbage", {u"tags.qftags"_s, "not a tag set at all", false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagSetFiles files;
        files.open = [&c](qint64, QObject*, std::function<void(TagSetFiles::Opened)> done) { done(c.opened); };
        // Each case gets a new window, so neither a widget nor a message of the case before can
        // satisfy the checks.
        m_window.reset();
        show(files);
        QApplication::clipboard()->setText(u"clipboard text"_s);
        const QStringList before = tagNames();
        click(u"tagset-import"_s);
        if (c.dialog)
            importAs(u"X"_s);
        EXPECT_EQ(m_messenger->text(), u"That file could not be read as saved Quillfold data."_s);
        EXPECT_EQ(tagNames(), before);
        EXPECT_TRUE(TagSet::readAll(user()).isEmpty());
    }
}

TEST_F(TagSetsScreenTest, ClipboardTextComesInOnlyAsItsOwnActionAndSaysWhereFrom)
{
    const qint64 grace = user().createTag(u"Grace"_s, 0xFF1E88E5);
    user().setTagged(grace, Ref{43, 3, 16}, true);
    // The export text is put on the clipboard as it is, which is the same form a failed save
    // leaves there.
    QApplication::clipboard()->setText(TagSetFile(user()).exportTagSet(QString(), {u"Grace"_s}));
    show();
    click(u"tagset-paste"_s);
    ASSERT_NE(find(u"tagset-source"_s), nullptr);
    importAs(u"Pasted"_s);
    EXPECT_TRUE(tagNames().contains(u"Grace (Pasted)"_s));
}

} // namespace
} // namespace qf::test
