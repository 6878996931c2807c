// The tags tab over the test edition: keys of entries, where a dragged row lands, the colour a new
// tag gets, empty tags, the order menu, moving to a place, deleting only after asking, notes, and
// the copy texts of chosen entries.

#include "ui/tags/TagsScreen.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "data/user/UserStore.h"
#include "main/pages/tags/TagsScreenOpener.h"
#include "ui/IconInk.h"
#include "ui/history/rows/HistoryPlainRow.h"
#include "ui/shell/ShellFixture.h"
#include "ui/shell/Theme.h"
#include "ui/tags/TagEntries.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Tests the tags tab at two levels. The plain functions that name entries and work out where a
// drop lands are run over tables of cases, without a widget. The screen itself is mounted in the
// shell's window over an installed edition, and its tests go round the same path: tags are written
// to the user store, the screen is shown, a row, menu or dialog is driven by object name, and then
// both the store and the visible rows are read. Events have to be drained between an action and
// its check, because the screen may catch up only when the queue runs.
TaggedVerse verse(Ref from, Ref to)
{
    TaggedVerse entry;
    entry.kind = u"verse"_s;
    entry.from = from;
    entry.to = to;
    return entry;
}

TEST(TagEntries, EntryKeysNameKindsAndRanges)
{
    // A Strong's entry is named by its key alone, so its places are left at their defaults.
    TaggedVerse strongs;
    strongs.kind = u"strongs"_s;
    strongs.key = u"H25"_s;
    struct Case
    {
        const char* name;
        TaggedVerse entry;
        QString expected;
    };
    // The end of a range repeats only what differs from its start: "-18" in the same chapter,
    // "-4.2" in another chapter and "-9.1.1" in another book. A range that ends where it starts
    // gets no end at all.
    const Case cases[] = {
        {"a Strong's number", strongs, u"strongs-H25"_s},
        {"a verse", verse({43, 3, 16}, {43, 3, 16}), u"43.3.16"_s},
        {"a range in a chapter", verse({43, 3, 16}, {43, 3, 18}), u"43.3.16-18"_s},
        {"across chapters", verse({43, 3, 16}, {43, 4, 2}), u"43.3.16-4.2"_s},
        {"across books", verse({8, 4, 22}, {9, 1, 1}), u"8.4.22-9.1.1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(entryKey(c.entry), c.expected);
    }
}

TEST(TagEntries, ADropLandsAtTheIndexCountedWithoutTheDraggedRow)
{
    struct Case
    {
        int from;
        int dropRow; // before this row, counted with the dragged one in place
        std::optional<int> expected;
    };
    // Taking the dragged row out shifts the rows below it up by one, so a drop further down loses
    // one: from 0 before row 3 gives 2. A drop further up keeps its number: from 3 before row 0
    // gives 0. Before the row itself or just after it, as with 3 before 3 or 3 before 4, nothing
    // moves and the result is nullopt.
    const Case cases[] = {
        {0, 0, std::nullopt}, {0, 1, std::nullopt}, {0, 3, 2}, {0, 4, 3}, {3, 0, 0},
        {3, 3, std::nullopt}, {3, 4, std::nullopt}, {2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " before " + std::to_string(c.dropRow));
        EXPECT_EQ(dropIndexWithout(c.from, c.dropRow), c.expected);
    }
    // The target index counts the list without the moved id: taking 1 out leaves 2, 3, 4, and
    // putting it in at index 2 gives 2, 3, 1, 4.
    EXPECT_EQ(movedIds({1, 2, 3, 4}, 0, 2), (QList<qint64>{2, 3, 1, 4}));
    EXPECT_EQ(movedIds({1, 2, 3, 4}, 3, 0), (QList<qint64>{4, 1, 2, 3}));
}

class TagsScreenTest : public ShellFixture
{
protected:
    // The base version must be called by hand, since this override replaces it, and it comes first
    // because the steps after it build on what it sets up.
    void SetUp() override
    {
        ShellFixture::SetUp();
        installBible();
        started();
    }

    // The screen is handed a parent, which owns it, so the pointer kept here is only for looking
    // and must not be deleted.
    TagsScreen* show(QSize size = {800, 700})
    {
        m_screen = mount<TagsScreen>(
            [this](QWidget* parent) { return new TagsScreen(tagsScreenSources(*m_state), parent); }, size);
        drain();
        return m_screen;
    }

    // Several passes, because an event handled in one can post more for the next.
    void drain()
    {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    }

    // Gives direct access to the store, past the screen, both to prepare tags and to check what an
    // action really saved.
    UserStore& user() { return *m_state->user(); }

    // Several widgets may carry the same name, so hidden ones are passed over rather than taking
    // the first match. Null means absent or hidden alike; a check against nullptr therefore proves
    // only that nothing of that name is visible.
    template <typename T = QWidget> T* find(const QString& key)
    {
        for (T* widget : m_window->findChildren<T*>(key))
            if (widget->isVisibleTo(m_window.get()))
                return widget;
        return nullptr;
    }

    // Clicks close to the top left corner of the row and then drains, so the caller sees the
    // result of the click.
    void tap(const QString& key)
    {
        QWidget* row = find(key);
        ASSERT_NE(row, nullptr) << key.toStdString();
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(4, 4));
        drain();
    }

    // Answers the open text dialog.
    void answer(const QString& text, bool ok = true)
    {
        auto* field = m_window->findChild<QLineEdit*>(u"ask-text-field"_s);
        ASSERT_NE(field, nullptr);
        field->setText(text);
        m_window->findChild<QPushButton*>(ok ? u"ask-text-ok"_s : u"ask-text-cancel"_s)->click();
        drain();
    }

    // The action is triggered directly, without opening the menu. The check that it is enabled
    // makes a greyed-out action fail here, not later as an order that did not change.
    void choose(const QString& menuKey, const QString& actionKey)
    {
        auto* button = find<QToolButton>(menuKey);
        ASSERT_NE(button, nullptr) << menuKey.toStdString();
        QAction* action = button->menu()->findChild<QAction*>(actionKey);
        ASSERT_NE(action, nullptr) << actionKey.toStdString();
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        drain();
    }

    // Verses are added one by one in the order given. The tests of the own order rely on this,
    // since a new tag first lists its entries as they were added.
    qint64 tagWith(const QString& name, const QList<Ref>& verses)
    {
        const qint64 id = user().createTag(name, 0xFF1E88E5);
        for (const Ref& v : verses)
            user().setTagged(id, v, true);
        return id;
    }

    // The titles of a tag's rows from the top of the list down.
    QStringList titlesOf(qint64 tagId)
    {
        // Child widgets come in the order of the widget tree, which need not be the order on the
        // screen, so titles are sorted by their vertical position.
        QList<std::pair<int, QString>> shown;
        // The dash after the id matters: without it tag 1 would also match the rows of tag 12.
        for (HistoryPlainRow* row : m_screen->findChildren<HistoryPlainRow*>())
            if (row->objectName().startsWith(u"tag-title-"_s + QString::number(tagId) + u'-') &&
                row->isVisibleTo(m_screen))
                shown.append({row->mapTo(m_screen, QPoint(0, 0)).y(), row->content().title});
        std::sort(shown.begin(), shown.end());
        QStringList out;
        for (const auto& row : shown)
            out << row.second;
        return out;
    }

    TagsScreen* m_screen = nullptr;
};

TEST_F(TagsScreenTest, TheDrawnIconsTakeANewTheme)
{
    const qint64 tag = tagWith(u"Light"_s, {{43, 3, 16}});
    show();
    // One screen goes through both themes, so the second pass checks icons that have already been
    // drawn in another colour.
    for (const ThemeMode theme : {ThemeMode::Dark, ThemeMode::Light}) {
        const bool dark = theme == ThemeMode::Dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        m_window->setPalette(paletteFor(theme));
        drain();
        const QColor expected = (dark ? darkColors() : lightColors()).onSurfaceVariant;
        for (const QString& key : {u"tags-select"_s, u"tag-menu-"_s + QString::number(tag)}) {
            auto* button = find<QToolButton>(key);
            ASSERT_NE(button, nullptr) << key.toStdString();
            const QColor ink = qf::test::iconInk(button->icon(), 20);
            // Lightness runs from 0 to 255 and a difference of up to 23 passes, so the drawn ink
            // need not match the theme colour exactly, only lie clearly on its side.
            EXPECT_LT(std::abs(ink.lightness() - expected.lightness()), 24)
                << key.toStdString() << " " << ink.name().toStdString() << " " << expected.name().toStdString();
        }
    }
}

TEST_F(TagsScreenTest, ANewTagTakesTheNextPaletteColourAndAnEmptyTagDoesNotOpen)
{
    show();
    EXPECT_TRUE(find(u"tags-empty"_s));
    // With nothing to choose, the button for selecting entries is disabled.
    EXPECT_FALSE(find<QToolButton>(u"tags-select"_s)->isEnabled());
    tap(u"tag-new"_s);
    answer(u"  Comfort "_s);
    const QList<UserTag> tags = user().tags();
    // The store starts with one tag of its own, so the new one is second, at index 1.
    ASSERT_EQ(tags.size(), 2);
    // The blanks around the typed name are gone.
    EXPECT_EQ(tags[1].name, u"Comfort"_s);
    EXPECT_EQ(quint32(tags[1].color), 0xFF43A047u);
    // A name taken in another case, or a blank one, adds nothing.
    tap(u"tag-new"_s);
    answer(u"COMFORT"_s);
    tap(u"tag-new"_s);
    answer(u"   "_s);
    EXPECT_EQ(user().tags().size(), 2);

    const QString id = QString::number(tags[1].id);
    EXPECT_EQ(find<QLabel>(u"tag-count-"_s + id)->text(), u"0"_s);
    tap(u"tag-"_s + id);
    // A tag with no entries stays closed when tapped, and so has no order button either.
    EXPECT_FALSE(m_screen->isOpen(tags[1].id));
    EXPECT_EQ(find(u"tag-sort-"_s + id), nullptr);
}

TEST_F(TagsScreenTest, TheOrderMenuSortsAndReversesButNeverTheOwnOrder)
{
    // Added as John, Genesis, Psalms, an order that differs from that of the books (1, 19, 43)
    // both forwards and backwards, so each order in this test can be told from the others.
    const qint64 tag = tagWith(u"Order"_s, {{43, 3, 16}, {1, 1, 1}, {19, 23, 1}});
    show();
    const QString id = QString::number(tag);
    tap(u"tag-"_s + id);
    ASSERT_TRUE(m_screen->isOpen(tag));
    // Until an order is chosen, entries stand as they were added.
    EXPECT_EQ(titlesOf(tag), (QStringList{u"John 3:16"_s, u"Genesis 1:1"_s, u"Psalms 23:1"_s}));
    choose(u"tag-sort-"_s + id, u"tag-sort-"_s + id + u"-bcv"_s);
    EXPECT_EQ(titlesOf(tag), (QStringList{u"Genesis 1:1"_s, u"Psalms 23:1"_s, u"John 3:16"_s}));
    choose(u"tag-sort-"_s + id, u"tag-sort-"_s + id + u"-desc"_s);
    EXPECT_EQ(titlesOf(tag), (QStringList{u"John 3:16"_s, u"Psalms 23:1"_s, u"Genesis 1:1"_s}));
    choose(u"tag-sort-"_s + id, u"tag-sort-"_s + id + u"-custom"_s);
    // The reversal chosen a step earlier does not touch the own order, which comes back as it was
    // added.
    EXPECT_EQ(titlesOf(tag), (QStringList{u"John 3:16"_s, u"Genesis 1:1"_s, u"Psalms 23:1"_s}));
    auto* sort = find<QToolButton>(u"tag-sort-"_s + id);
    // In the own order the reversing action is greyed out, so it cannot be chosen there.
    EXPECT_FALSE(sort->menu()->findChild<QAction*>(u"tag-sort-"_s + id + u"-desc"_s)->isEnabled());
    choose(u"tag-sort-"_s + id, u"tag-sort-"_s + id + u"-bcv"_s);
    // The reversal was kept while the own order was shown, so going back to the order of the books
    // gives it descending.
    EXPECT_EQ(titlesOf(tag), (QStringList{u"John 3:16"_s, u"Psalms 23:1"_s, u"Genesis 1:1"_s}));
}

TEST_F(TagsScreenTest, MoveToAPlaceClampsToTheEnds)
{
    const qint64 tag = tagWith(u"Mine"_s, {{1, 1, 1}, {19, 23, 1}, {43, 3, 16}});
    user().setTagSort(tag, u"custom"_s);
    show();
    const QString id = QString::number(tag);
    tap(u"tag-"_s + id);
    struct Case
    {
        const char* entry;
        QString place;
        QStringList expected;
    };
    // The cases run on one tag, each starting from the result of the last, so their order matters.
    // Place 0 counts as 1 and brings John to the top, 9 counts as 3 and sends Genesis to the end,
    // 1 brings Genesis back to the top, and "two" leaves that order alone.
    const Case cases[] = {
        {"43.3.16", u"0"_s, {u"John 3:16"_s, u"Genesis 1:1"_s, u"Psalms 23:1"_s}},
        {"1.1.1", u"9"_s, {u"John 3:16"_s, u"Psalms 23:1"_s, u"Genesis 1:1"_s}},
        {"1.1.1", u"1"_s, {u"Genesis 1:1"_s, u"John 3:16"_s, u"Psalms 23:1"_s}},
        {"19.23.1", u"two"_s, {u"Genesis 1:1"_s, u"John 3:16"_s, u"Psalms 23:1"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry + (" to " + c.place.toStdString()));
        // Looked up anew for each case, since the case before may have changed the rows.
        auto* place = find<QToolButton>(u"tag-pos-"_s + id + u'-' + QString::fromLatin1(c.entry));
        ASSERT_NE(place, nullptr);
        place->click();
        drain();
        auto* field = m_window->findChild<QLineEdit*>(u"ask-text-field"_s);
        ASSERT_NE(field, nullptr);
        // The field takes digits only; what is not a number changes nothing.
        field->setValidator(nullptr);
        answer(c.place);
        EXPECT_EQ(titlesOf(tag), c.expected);
    }
}

TEST_F(TagsScreenTest, DraggingByTheHandleStoresTheOwnOrderUnlessTheRowStaysPut)
{
    const qint64 tag = tagWith(u"Mine"_s, {{1, 1, 1}, {19, 23, 1}, {43, 3, 16}});
    user().setTagSort(tag, u"custom"_s);
    show();
    const QString id = QString::number(tag);
    tap(u"tag-"_s + id);
    // The share is how far down the target row the button is let go: 0.2 is in its upper half, 0.9
    // in its lower. The release is sent to the handle, where the press began, so the global point
    // is mapped back into the handle's own coordinates.
    auto dragTo = [&](const QString& entry, QWidget* target, double share) {
        QWidget* handle = find(u"tag-drag-"_s + id + u'-' + entry);
        ASSERT_NE(handle, nullptr);
        const QPoint global = target->mapToGlobal(QPoint(4, int(target->height() * share)));
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(global));
        drain();
    };
    // Let go on the upper half of its own row: it stays, and nothing is stored.
    const qint64 first = user().taggedVerses(tag).first().id;
    dragTo(u"1.1.1"_s, find(u"tag-entry-"_s + QString::number(first)), 0.2);
    EXPECT_FALSE(user().taggedVerses(tag).first().position);
    // Below the third row: it becomes the third, moved in place with the places renumbered.
    const qint64 third = user().taggedVerses(tag).at(2).id;
    // A QPointer becomes null when its widget is destroyed, so it shows afterwards whether the
    // same row widget is still there.
    const QPointer<QWidget> moved = find(u"tag-entry-"_s + QString::number(first));
    // In the counting of dropIndexWithout(), row 0 dropped before row 3 lands at index 2, the last
    // of three places.
    dragTo(u"1.1.1"_s, find(u"tag-entry-"_s + QString::number(third)), 0.9);
    EXPECT_EQ(titlesOf(tag), (QStringList{u"Psalms 23:1"_s, u"John 3:16"_s, u"Genesis 1:1"_s}));
    EXPECT_TRUE(moved) << "the row is moved, not made again";
    QStringList stored;
    for (const TaggedVerse& entry : user().taggedVerses(tag))
        stored << entryKey(entry);
    EXPECT_EQ(stored, (QStringList{u"19.23.1"_s, u"43.3.16"_s, u"1.1.1"_s}));
    // The places on the buttons count from 1, the list from 0.
    for (int i = 0; i < stored.size(); ++i)
        EXPECT_EQ(find<QToolButton>(u"tag-pos-"_s + id + u'-' + stored[i])->text(), QString::number(i + 1)) << i;

    // Alt+Up on the moved row: it goes up one place and keeps the focus.
    QWidget* row = find(u"tag-verse-"_s + id + u"-1.1.1"_s);
    ASSERT_NE(row, nullptr);
    // Keyboard focus takes effect only in an active window, so the window is activated and waited
    // for before the row gets the focus.
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Up, Qt::AltModifier);
    drain();
    EXPECT_EQ(titlesOf(tag), (QStringList{u"Psalms 23:1"_s, u"Genesis 1:1"_s, u"John 3:16"_s}));
    EXPECT_EQ(user().taggedVerses(tag).at(1).from, (Ref{1, 1, 1}));
    // Comparing with the old pointer shows that the focus stayed on the very same widget after the
    // move.
    EXPECT_EQ(m_window->focusWidget(), row);
    EXPECT_EQ(find<QToolButton>(u"tag-pos-"_s + id + u"-1.1.1"_s)->text(), u"2"_s);
}

TEST_F(TagsScreenTest, DeletingATagAsksFirstAndCancelKeepsEverything)
{
    const qint64 tag = tagWith(u"Gone"_s, {{43, 3, 16}});
    show();
    const QString id = QString::number(tag);
    choose(u"tag-menu-"_s + id, u"tag-delete"_s);
    auto* box = m_window->findChild<QMessageBox*>(u"tag-delete-confirm"_s);
    ASSERT_NE(box, nullptr);
    box->findChild<QPushButton*>(u"tag-delete-cancel"_s)->click();
    drain();
    // Two tags are the one the store starts with and this one; its entry is checked too, since
    // cancelling must leave both.
    EXPECT_EQ(user().tags().size(), 2);
    EXPECT_EQ(user().taggedVerses(tag).size(), 1);
    choose(u"tag-menu-"_s + id, u"tag-delete"_s);
    m_window->findChild<QMessageBox*>(u"tag-delete-confirm"_s)->findChild<QPushButton*>(u"tag-delete-yes"_s)->click();
    drain();
    EXPECT_EQ(user().tags().size(), 1);
}

TEST_F(TagsScreenTest, NotesAreKeptAsTypedAndCopiedWithTheirEntries)
{
    const qint64 tag = tagWith(u"Noted"_s, {{43, 3, 16}});
    // The tag the store starts with. The favourite set below is read back from it further down, so
    // it takes part like any other tag.
    const qint64 star = user().tags().first().id;
    user().setFavorite(u"topic"_s, u"Love"_s, u"en"_s, u"Love"_s, true);
    show();
    const QString id = QString::number(tag);
    tap(u"tag-"_s + id);
    find<QToolButton>(u"tag-note-"_s + id + u"-43.3.16"_s)->click();
    drain();
    answer(u"  אהבה — God so loved  "_s);
    // Blanks at the ends are cut off, while the Hebrew letters and the dash inside come through
    // unchanged.
    EXPECT_EQ(user().taggedVerses(tag).first().note, u"אהבה — God so loved"_s);
    const TaggedVerse topic = user().taggedVerses(star).first();
    // Set in the store while the screen is already up, and expected in the copied text below, so
    // the screen has to pick up the change.
    user().setEntryNote(topic.id, u"see also"_s);
    tap(u"tag-"_s + QString::number(star));

    // Select both entries and copy their text.
    find<QToolButton>(u"tags-select"_s)->click();
    drain();
    m_screen->selection().addAll(m_screen->choosable());
    // Returns the text and also leaves it on the clipboard, which is compared below before the
    // references and links are asked for.
    const QString text = m_screen->chosenText();
    EXPECT_TRUE(text.contains(u"For God so loved the world"_s)) << text.toStdString();
    // A verse's note goes on a line of its own in brackets, while a topic's note follows its name
    // on the same line after two blanks.
    EXPECT_TRUE(text.contains(u"\n(אהבה — God so loved)"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Love  (see also)"_s)) << text.toStdString();
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    const QString refs = m_screen->chosenRefs();
    // The lines of history name the book in full.
    EXPECT_EQ(refs, u"Love\nThe Gospel According to John 3:16"_s);
    const QString links = m_screen->chosenLinks();
    // A topic reopens as its search, a verse at its place (no data site: the link is the bare code,
    // which opens the program through its link handler).
    EXPECT_EQ(links, u"qf:q/en/Love\nqf:en/john/3/16"_s);
}

} // namespace
} // namespace qf::test
