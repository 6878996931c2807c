// The tags tab as a new user meets it over the carried King James: a starred verse, a tag with a
// range and a verse, the tab with the tag open, a note, and the walk through the tag over the
// reader. QF_SCREENSHOTS names a folder for the pictures.

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/reader/ReaderScreenOpener.h"
#include "main/pages/shell/HomeShellOpener.h"
#include "main/pages/tags/TagsScreenOpener.h"
#include "main/pages/verse/VersePageOpener.h"
#include "platform/net/NetGate.h"
#include "state/AppState.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "ui/CarriedScreenTest.h"
#include "ui/history/rows/HistoryPlainRow.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/HomeShell.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"
#include "ui/tags/TagsScreen.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Walks through the tags tab inside the whole home shell, with the reader next to it. Each test
// writes its tags to the user store, builds the shell with showShell(), and then switches tabs
// through the view state and clicks the widgets it finds by name. Starting a walk has to lead from
// the tags tab to the reader, so the checks read the view, bookmarks and reading state as well as
// the visible walk bar. Pictures are taken on the way when a folder is set, and the checks are the
// same without them.
class TagsTour : public CarriedScreenTest
{
protected:
    // Does nothing unless the folder is set. Each name gives two pictures, such as "tags-1280.png"
    // for light and "tags-1280-dark.png" for dark.
    void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QF_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        for (const auto& [mode, suffix] :
             {std::pair{ThemeMode::Light, u""_s}, std::pair{ThemeMode::Dark, u"-dark"_s}}) {
            scope->setPalette(paletteFor(mode));
            // Only the palette is changed, not the stored setting, so the signal is sent by hand
            // to make listeners redraw for the new theme.
            Q_EMIT state->settings().settingChanged(Setting::Theme);
            drain();
            scope->grab().save(folder + u'/' + name + suffix + u".png"_s);
        }
        // Back to light, so the steps after a picture do not go on in the dark palette left by the
        // loop.
        scope->setPalette(paletteFor(ThemeMode::Light));
        Q_EMIT state->settings().settingChanged(Setting::Theme);
        drain();
    }

    // The home shell with the reader and the tags tab, at 1280×800.
    void showShell()
    {
        // The pages are given as functions that make them, each handing its widget the parent it
        // is called with. They capture the fixture, which therefore has to outlive the shell.
        ShellPages pages;
        pages.reader = [this](QWidget* parent) -> QWidget* {
            auto* reader = new ReaderScreen(readerSourcesOf(*state), StateOpeners::of(*state), parent);
            // The reader is rebuilt before it is handed over, while the tags screen is returned
            // just as it is constructed.
            reader->rebuild();
            return reader;
        };
        pages.tags = [this](QWidget* parent) -> QWidget* { return new TagsScreen(tagsScreenSources(*state), parent); };
        scope = std::make_unique<AppScope>();
        scope->resize(1280, 800);
        // The shell is a child of the scope, so replacing or destroying the scope destroys the
        // shell too. Callers drain after this method, which does not do so itself.
        auto* shell = new HomeShell(homeShellSourcesOf(*state), pages, scope.get());
        scope->setChild(shell);
        shell->rebuild();
        scope->show();
    }

    // Hidden widgets are skipped, so a widget on a tab or page that is covered counts as not
    // found.
    template <typename T = QWidget> T* find(const QString& key)
    {
        for (T* widget : scope->findChildren<T*>(key))
            if (widget->isVisibleTo(scope.get()))
                return widget;
        return nullptr;
    }
};

TEST_F(TagsTour, StarTagOpenWriteANoteAndWalk)
{
    UserStore& user = *state->user();
    const qint64 star = user.tags().first().id;
    user.setTagged(star, Ref{43, 3, 16}, true);
    const qint64 comfort = user.createTag(u"Comfort"_s, 0xFF43A047);
    // Two entries: a range, and a single verse written as a span whose ends are the same. The walk
    // below therefore has two steps.
    user.setTaggedSpans(comfort, {Span{Ref{19, 23, 1}, Ref{19, 23, 6}}, Span{Ref{45, 8, 28}, Ref{45, 8, 28}}}, true);

    showShell();
    state->view().setTab(Tab::Tags);
    drain();

    const QString id = QString::number(comfort);
    auto* row = find(u"tag-"_s + id);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(4, 4));
    drain();
    // The name ends in the entry's key: Psalms 23:1 to 23:6 is one entry, "19.23.1-6", and not
    // six.
    auto* note = find<QToolButton>(u"tag-note-"_s + id + u"-19.23.1-6"_s);
    ASSERT_NE(note, nullptr);
    note->click();
    drain();
    auto* field = scope->findChild<QLineEdit*>(u"ask-text-field"_s);
    ASSERT_NE(field, nullptr);
    field->setText(u"Read at the hospital, spring 2024"_s);
    scope->findChild<QPushButton*>(u"ask-text-ok"_s)->click();
    drain();
    auto* noted = find<HistoryPlainRow>(u"tag-title-"_s + id + u"-19.23.1-6"_s);
    ASSERT_NE(noted, nullptr);
    EXPECT_EQ(noted->content().note, u"Read at the hospital, spring 2024"_s);
    shoot(u"tags-1280"_s);
    scope->resize(480, 800);
    drain();
    shoot(u"tags-480"_s);
    // Back to the wide layout before the walk is started; the narrow one was only for the picture.
    scope->resize(1280, 800);
    drain();

    auto* walk = find<QPushButton>(u"tag-walk-"_s + id);
    ASSERT_NE(walk, nullptr);
    walk->click();
    drain();
    // Starting the walk switches to the reader by itself and opens the first entry, in book 19.
    EXPECT_EQ(state->view().tab(), Tab::Reader);
    ASSERT_TRUE(state->bookmarks().walk());
    EXPECT_EQ(state->reading().book(), 19);
    auto* ref = find<QLabel>(u"walk-ref"_s);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->text(), u"Psalms 23:1-6"_s);
    EXPECT_NE(find(u"walk-note"_s), nullptr);
    shoot(u"walk-1280"_s);
    scope->resize(480, 800);
    drain();
    shoot(u"walk-480"_s);
    // The step forward is taken at the narrow width, so the bar's button has to be visible there
    // as well.
    find<QToolButton>(u"walk-forward"_s)->click();
    drain();
    // The second entry is Romans 8:28, in book 45, and also the last, hence "2 of 2".
    EXPECT_EQ(state->reading().book(), 45);
    EXPECT_TRUE(find<QLabel>(u"walk-count"_s)->text().startsWith(u"2 of 2"_s));
}

TEST_F(TagsTour, AWalkStartedWhileAVersePageCoversTheReaderShowsInTheReader)
{
    const qint64 comfort = state->user()->createTag(u"Comfort"_s, 0xFF43A047);
    state->user()->setTaggedSpans(comfort, {Span{Ref{19, 23, 1}, Ref{19, 23, 6}}}, true);
    showShell();
    drain();
    auto* reader = scope->findChild<ReaderScreen*>();
    // This stack holds the reader at index 0, and a page opened over it comes after.
    PageStack* reading = scope->findChild<HomeShell*>()->stackOf(Tab::Reader);
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(reading, nullptr);
    const std::optional<Unit> unit = state->reading().lang()->unitAt(Ref{43, 3, 16});
    ASSERT_TRUE(unit.has_value());
    openVersePage(reader, *state, u"en"_s, *unit);
    drain();
    // Makes sure that the verse page really lies over the reader; without it the checks at the end
    // would prove nothing.
    ASSERT_EQ(reading->count(), 2);

    state->view().setTab(Tab::Tags);
    drain();
    auto* tag = find(u"tag-"_s + QString::number(comfort));
    ASSERT_NE(tag, nullptr);
    QTest::mouseClick(tag, Qt::LeftButton, {}, QPoint(4, 4));
    drain();
    auto* walk = find<QPushButton>(u"tag-walk-"_s + QString::number(comfort));
    ASSERT_NE(walk, nullptr);
    walk->click();
    drain();
    EXPECT_EQ(state->view().tab(), Tab::Reader);
    // The reader is in front again, and not the verse page that was opened over it.
    EXPECT_EQ(reading->currentIndex(), 0);
    EXPECT_EQ(state->reading().book(), 19);
    auto* ref = find<QLabel>(u"walk-ref"_s);
    ASSERT_NE(ref, nullptr) << "the walk bar shows, not the verse page";
    EXPECT_EQ(ref->text(), u"Psalms 23:1-6"_s);
}

} // namespace
} // namespace qf::test
