// The topics list and the topic page over the carried packs: finding Nave's FAITH, its outline as
// the module prints it, verses opened in place, choosing and copying verses, the history line of
// a topic, and a verse page's topic chip. QF_SCREENSHOTS names a folder for the pictures.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "main/pages/topics/TopicPageOpener.h"
#include "main/pages/topics/TopicsScreenOpener.h"
#include "main/pages/verse/VersePageOpener.h"
#include "platform/net/NetGate.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/CarriedScreenTest.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/Theme.h"
#include "ui/topics/RefRun.h"
#include "ui/topics/TopicPageScreen.h"
#include "ui/topics/TopicsModel.h"
#include "ui/topics/TopicsScreen.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// The tests drive a real window: a scope holds a page stack, and the stack holds the list with any
// topic page pushed over it. mountList() builds this, openFaith() goes from the list to a page,
// and page(), find() and verseRefs() look at whatever is on top of the stack at that moment, so
// their answers change after a push or a pop.
class TopicScreens : public CarriedScreenTest
{
protected:
    // The list is filled before the window is shown, and the wait lets later clicks and pictures
    // meet a window that is really on the screen. EXPECT is used because ASSERT needs a function
    // that returns nothing.
    TopicsScreen* mountList(int width = 1280, int height = 800)
    {
        scope = std::make_unique<AppScope>();
        scope->resize(width, height);
        auto* list = new TopicsScreen(topicsScreenSources(*state));
        stack = new PageStack(list);
        scope->setChild(stack);
        list->rebuild();
        scope->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(scope.get()));
        return list;
    }

    // Null when the top of the stack is another kind of page, so it also tells whether a topic was
    // opened at all.
    TopicPageScreen* page() const { return qobject_cast<TopicPageScreen*>(stack->currentWidget()); }

    // The row is found by its key and not by its place, since the filter may leave several rows.
    // The filter is not emptied first, so a test that comes back to the list opens the row
    // directly instead of calling this again.
    TopicPageScreen* openFaith(TopicsScreen* list)
    {
        QTest::keyClicks(list->findChild<QLineEdit*>(u"topics-filter"_s), u"faith"_s);
        const int row = int(list->rowKeys().indexOf(u"topic-Nave|FAITH"_s));
        EXPECT_GE(row, 0) << list->rowKeys().join(u' ').toStdString();
        list->openRow(row);
        drain();
        return page();
    }

    // Unlike verseRefs(), this does not ask whether the widget is shown. A widget of a page lower
    // in the stack is not found.
    template <typename T = QWidget> T* find(const QString& key) const
    {
        return stack->currentWidget()->findChild<T*>(key);
    }

    // The first shown verse reference of the page.
    QList<RefPiece*> verseRefs() const
    {
        QList<RefPiece*> out;
        // A reference under a closed heading does not count, so an empty list means that no
        // heading with verses is open.
        for (RefPiece* piece : stack->currentWidget()->findChildren<RefPiece*>())
            if (piece->objectName().startsWith(u"topic-ref-"_s) && piece->isVisibleTo(stack))
                out.append(piece);
        return out;
    }

    void shoot(const QString& name)
    {
        // Without the variable no picture is made and the folder is not touched, so ordinary runs
        // write nothing.
        const QString folder = qEnvironmentVariable("QF_SCREENSHOTS");
        if (folder.isEmpty() || !scope)
            return;
        QDir().mkpath(folder);
        drain();
        scope->grab().save(folder + u'/' + name + u".png"_s);
    }

    // The topic page is rebuilt after each change of palette so that its rows take the new
    // colours. The light theme is put back at the end for the steps that follow. All of this runs
    // even when no pictures are asked for, so widgets found on the page before the call should be
    // found again after it.
    void shootBoth(const QString& name)
    {
        shoot(name);
        scope->setPalette(paletteFor(ThemeMode::Dark));
        if (TopicPageScreen* shown = page())
            shown->rebuild();
        shoot(name + u"-dark"_s);
        scope->setPalette(paletteFor(ThemeMode::Light));
        if (TopicPageScreen* shown = page())
            shown->rebuild();
    }

    // Only the entries that history(100) gives back are counted, which is ample for a test that
    // opens a topic twice.
    int topicLines()
    {
        int n = 0;
        for (const HistoryEntry& line : state->user()->history(100))
            n += line.kind == HistoryKind::Topic ? 1 : 0;
        return n;
    }
};

TEST_F(TopicScreens, FaithIsFoundAndItsPageShowsTheOutlineOfTheModule)
{
    TopicsScreen* list = mountList();
    // A lower bound and not an exact count, so the test holds when the carried modules gain or
    // lose a few topics.
    EXPECT_GT(list->model()->rowCount(), 4000);
    shootBoth(u"topics-1280"_s);
    TopicPageScreen* faith = openFaith(list);
    ASSERT_NE(faith, nullptr);
    ASSERT_NE(faith->outline(), nullptr);
    // A page has either an outline or a plain verse list. ATopicWithoutAnOutlineListsItsVerses
    // checks the opposite case.
    EXPECT_EQ(faith->verseList(), nullptr);
    EXPECT_TRUE(faith->outline()->longPage());
    auto* source = find<QLabel>(u"topic-source-1"_s);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->text(), u"Nave's Topical Bible"_s);
    // Long: every heading closed, with the count of its lines.
    EXPECT_TRUE(verseRefs().isEmpty());
    // The id of the first heading under the first root is part of the names of its widgets, so the
    // heading and its count can be found without knowing the number beforehand.
    const int general = faith->outline()->roots().first()->children.first()->id;
    auto* count = find<QLabel>(u"topic-heading-count-"_s + QString::number(general));
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->text().startsWith(u"("_s));

    // Opening the first heading shows its run: 2 Samuel 22:31 first.
    QWidget* heading = find(u"topic-heading-"_s + QString::number(general));
    ASSERT_NE(heading, nullptr);
    QTest::mouseClick(heading, Qt::LeftButton, {}, QPoint(30, 10));
    drain();
    QList<RefPiece*> refs = verseRefs();
    ASSERT_FALSE(refs.isEmpty());
    EXPECT_EQ(refs.first()->text(), u"2 Samuel 22:31"_s);
    // For 2 Samuel 22:31 the key ends in "|10:22:31-0", with book 10, chapter 22 and verse 31.
    // What stands before the bar is not compared.
    const QString key = refs.first()->objectName().mid(QStringLiteral("topic-ref-").size());
    EXPECT_TRUE(key.endsWith(u"|10:22:31-0"_s)) << key.toStdString();

    // Tapping it shows the verse inline, under a split run.
    QTest::mouseClick(refs.first(), Qt::LeftButton);
    drain();
    QWidget* block = find(u"inline-"_s + key);
    ASSERT_NE(block, nullptr);
    QStringList texts;
    for (QLabel* label : block->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.join(u' ').contains(u"his way is perfect"_s)) << texts.join(u" | ").toStdString();
    // The tap may have made the pieces anew, so the one with the same key is searched for again
    // and its "open" property read from there.
    bool open = false;
    for (RefPiece* piece : verseRefs())
        open = open || (piece->objectName() == u"topic-ref-"_s + key && piece->property("open").toBool());
    EXPECT_TRUE(open);
    shootBoth(u"topic-faith-1280"_s);
    // The same page must also work at a narrow width. The rebuild is called by hand so that the
    // checks below do not depend on when the resize is handled.
    scope->resize(480, 800);
    faith->rebuild();
    EXPECT_NE(find(u"topic-name"_s), nullptr);
    EXPECT_NE(find(u"topic-fold-menu"_s), nullptr);
    shootBoth(u"topic-faith-480"_s);
}

// The mean colour of what a widget draws.
QColor meanColour(QWidget* widget)
{
    // The widget is drawn into an image with its present palette, so its text and border count in
    // the mean as well as its background.
    const QImage image = widget->grab().toImage();
    qint64 r = 0, g = 0, b = 0;
    // The count comes from the image and not from the widget, since on a dense screen the image
    // holds more pixels. The sums are 64 bits wide so that a large picture can't overflow them.
    const qint64 n = qint64(image.width()) * image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
        }
    // Whole division rounds down: two pixels with red 255 and 0 give 127. An empty image gives an
    // invalid colour instead of a division by zero.
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

TEST_F(TopicScreens, TheChosenSourceChipStandsOutInBothThemes)
{
    TopicsScreen* list = mountList();
    for (const ThemeMode theme : {ThemeMode::Light, ThemeMode::Dark}) {
        SCOPED_TRACE(theme == ThemeMode::Dark ? "dark" : "light");
        // The palette is set before the click and the drain, so the chips are drawn in the theme
        // under test when they are measured.
        scope->setPalette(paletteFor(theme));
        QTest::mouseClick(list->findChild<QPushButton*>(u"topics-src-Torrey"_s), Qt::LeftButton);
        drain();
        const QColor chosen = meanColour(list->findChild<QPushButton*>(u"topics-src-Torrey"_s));
        for (const QString& other : {u"topics-src-all"_s, u"topics-src-Nave"_s}) {
            const QColor open = meanColour(list->findChild<QPushButton*>(other));
            // The distance is the sum of the differences in red, green and blue, from 0 to 765. A
            // chosen chip of 40, 80, 120 beside an open one of 90, 110, 140 is 50 + 30 + 20 = 100
            // apart, which passes.
            const int apart = std::abs(chosen.red() - open.red()) + std::abs(chosen.green() - open.green()) +
                              std::abs(chosen.blue() - open.blue());
            EXPECT_GT(apart, 90) << other.toStdString() << " " << chosen.name().toStdString() << " "
                                 << open.name().toStdString();
        }
    }
}

TEST_F(TopicScreens, TheFocusShowsOnAChosenChipAndAnOpenOne)
{
    TopicsScreen* list = mountList();
    scope->activateWindow();
    // A widget takes the keyboard focus only in an active window, so without this wait the
    // pictures with and without focus could be the same.
    ASSERT_TRUE(QTest::qWaitForWindowActive(scope.get()));
    auto* chosen = list->findChild<QPushButton*>(u"topics-src-all"_s);
    auto* open = list->findChild<QPushButton*>(u"topics-src-Nave"_s);
    // The list starts with this chip chosen, so the test gets one chosen and one open chip without
    // a click.
    ASSERT_TRUE(chosen->isChecked());
    // The pixels that change when the chip takes the focus.
    const auto changed = [&](QPushButton* chip) {
        // The focus is first moved away to the filter, so the picture before is surely one without
        // focus, also for the second chip.
        list->findChild<QLineEdit*>(u"topics-filter"_s)->setFocus();
        drain();
        const QImage before = chip->grab().toImage();
        chip->setFocus(Qt::TabFocusReason);
        drain();
        const QImage after = chip->grab().toImage();
        int n = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                const QColor a = before.pixelColor(x, y);
                const QColor b = after.pixelColor(x, y);
                // Each pixel adds 1 when its three differences sum to more than 150, and 0
                // otherwise. Slight shifts in shade are ignored, so only a clear mark counts.
                n +=
                    std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 150;
            }
        return n;
    };
    for (QPushButton* chip : {chosen, open}) {
        SCOPED_TRACE(chip->objectName().toStdString());
        // Width plus height is half the way round the chip. A chip of 80 by 32 needs more than 112
        // changed pixels, so a mark along about half its edge is the least that passes.
        EXPECT_GT(changed(chip), chip->width() + chip->height());
    }
}

TEST_F(TopicScreens, TabReachesTheListAfterTheChipsAndEnterOpensTheTopic)
{
    // Controls before and after the screen in the window, as the program's bars are.
    scope = std::make_unique<AppScope>();
    // The window is put together here and not by mountList(), because Qt's default Tab order
    // follows the order in which widgets are made. One button has to be made before the list and
    // the other after it.
    scope->resize(1280, 800);
    (new QPushButton(u"before"_s, scope.get()))->setObjectName(u"before"_s);
    auto* list = new TopicsScreen(topicsScreenSources(*state));
    stack = new PageStack(list);
    scope->setChild(stack);
    list->rebuild();
    (new QPushButton(u"after"_s, scope.get()))->setObjectName(u"after"_s);
    scope->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scope.get()));
    scope->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(scope.get()));
    auto* filter = list->findChild<QLineEdit*>(u"topics-filter"_s);
    filter->setFocus();
    QTest::keyClicks(filter, u"faith"_s);
    QStringList walk;
    // Six steps are just enough for the clear button, the four source chips and the list. Each key
    // goes to the widget that has the focus at that moment, as it would from a real keyboard.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(walk.join(u' ').toStdString(),
              "topics-filter-clear topics-src-all topics-src-Nave topics-src-Torrey topics-src-Thompson topics-list");
    // One step back from the list must land on the last chip, so the order holds in both
    // directions.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "topics-src-Thompson");
    // The history arrows come before the box, also once a narrow window has made them again.
    for (const int width : {1280, 480}) {
        scope->resize(width, 800);
        drain();
        filter->setFocus();
        QTest::keyClick(filter, Qt::Key_Backtab);
        // The parent is compared and not the button, so it does not matter which of the arrows
        // takes the focus.
        EXPECT_EQ(QApplication::focusWidget()->parentWidget()->objectName().toStdString(), "history-arrows")
            << width << " " << QApplication::focusWidget()->objectName().toStdString();
    }
    // The wide layout is restored, and its events drained, before the chips are used again.
    scope->resize(1280, 800);
    drain();
    list->findChild<QPushButton*>(u"topics-src-Thompson"_s)->setFocus();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* view = list->findChild<QListView*>(u"topics-list"_s);
    // The filter still holds "faith", so the row is looked up by key in the filtered list. The
    // place of a key in rowKeys() is used as its row in the model.
    view->setCurrentIndex(list->model()->index(int(list->rowKeys().indexOf(u"topic-Nave|FAITH"_s)), 0));
    QTest::keyClick(view, Qt::Key_Return);
    drain();
    ASSERT_NE(page(), nullptr);
}

TEST_F(TopicScreens, FromTheKeyboardAHeadingsVersesAreReachedAndShowTheirTextInline)
{
    TopicsScreen* list = mountList();
    (new QPushButton(u"after"_s, scope.get()))->setObjectName(u"after"_s);
    // A child added to a window that is already shown stays hidden until it is shown itself, and
    // Tab would pass over a hidden button.
    scope->findChild<QPushButton*>(u"after"_s)->show();
    scope->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(scope.get()));
    TopicPageScreen* faith = openFaith(list);
    ASSERT_NE(faith, nullptr);
    const int general = faith->outline()->roots().first()->children.first()->id;
    auto* show = find<QAbstractButton>(u"topic-heading-show-"_s + QString::number(general));
    ASSERT_NE(show, nullptr);
    show->setFocus();
    QTest::keyClick(show, Qt::Key_Space);
    drain();
    // Tab goes on from the heading to its verses, within the page.
    find(u"topic-heading-show-"_s + QString::number(general))->setFocus();
    RefPiece* reached = nullptr;
    // The walk ends at the first reference that takes the focus, and the cast gives null for the
    // other stops. Reaching "after" means that Tab left the page without meeting a verse, and ten
    // steps are the limit.
    for (int i = 0; i < 10 && !reached; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget()->objectName(), u"after"_s) << "left the page at " << i;
        reached = qobject_cast<RefPiece*>(QApplication::focusWidget());
    }
    ASSERT_NE(reached, nullptr);
    // Enter on a reference shows its verse inline or takes it away, as a tap does.
    const QString key = reached->objectName().mid(QStringLiteral("topic-ref-").size());
    // The state is noted first because the test does not depend on whether the verse is already
    // shown. Enter must turn it into the opposite.
    const bool shown = find(u"inline-"_s + key) != nullptr;
    QTest::keyClick(reached, Qt::Key_Return);
    drain();
    EXPECT_NE(find(u"inline-"_s + key) != nullptr, shown);
    // The key press may replace the reference that had the focus. The name is compared and not the
    // pointer, so a new piece with the same key is accepted.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"topic-ref-"_s + key) << "the focus stays on it";
}

TEST_F(TopicScreens, TabStopsOnAFoldingHeadingAndEnterFoldsItInPlace)
{
    TopicsScreen* list = mountList();
    scope->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(scope.get()));
    TopicPageScreen* faith = openFaith(list);
    ASSERT_NE(faith, nullptr);
    const int general = faith->outline()->roots().first()->children.first()->id;
    const QString heading = u"topic-heading-"_s + QString::number(general);
    ASSERT_FALSE(faith->outline()->isOpen(general));
    // Tab from the bar's last button reaches the heading before its own buttons.
    find(u"topic-link"_s)->setFocus();
    // The loop stops at the heading or after ten steps, and the assertion after it tells the two
    // apart.
    for (int i = 0; i < 10 && QApplication::focusWidget()->objectName() != heading; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), heading);
    // The heading is closed at the start, so Return must open it and Space must close it again.
    // The state is read before each key, so each is checked for its own change.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        const bool wasOpen = faith->outline()->isOpen(general);
        QTest::keyClick(QApplication::focusWidget(), key);
        drain();
        EXPECT_NE(faith->outline()->isOpen(general), wasOpen) << key;
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), heading) << "the focus stays on it";
    }
}

TEST_F(TopicScreens, ThreeChosenVersesAreCopied)
{
    TopicsScreen* list = mountList();
    TopicPageScreen* faith = openFaith(list);
    ASSERT_NE(faith, nullptr);
    faith->outline()->openAll();
    faith->rebuild();
    drain();
    const QList<RefPiece*> refs = verseRefs();
    // The steps below use the references at 0, 1 and 2, so fewer than three would read past the
    // end.
    ASSERT_GE(refs.size(), 3);
    // The context menu event starts select mode with the first verse chosen. From then on a tap
    // chooses a verse, so the two taps below bring the count to 1 + 2 = 3.
    QContextMenuEvent hold(QContextMenuEvent::Mouse, QPoint(2, 2), refs[0]->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(refs[0], &hold);
    drain();
    ASSERT_NE(find(u"topic-pick-bar"_s), nullptr);
    // Each tap rebuilds the rows, so the pieces are found again.
    for (int i : {1, 2}) {
        QTest::mouseClick(verseRefs().at(i), Qt::LeftButton);
        drain();
    }
    EXPECT_EQ(faith->outline()->selection().count(), 3);
    EXPECT_TRUE(verseRefs().at(1)->property("chosen").toBool());
    EXPECT_EQ(faith->picked().size(), 3);
    shootBoth(u"topic-faith-select-1280"_s);
    // The clipboard is shared and may hold text from an earlier test, which could otherwise pass
    // for the copied verses.
    QGuiApplication::clipboard()->clear();
    auto* copy = find<QAbstractButton>(u"topic-pick-copy"_s);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isEnabled());
    copy->click();
    drain();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(u"his way is perfect"_s)) << copied.toStdString();

    // Esc leaves select mode first, then the page.
    QTest::keyClick(faith, Qt::Key_Escape);
    drain();
    EXPECT_FALSE(faith->outline()->selection().active());
    EXPECT_EQ(page(), faith);
}

TEST_F(TopicScreens, TheSameTopicOpenedTwiceLeavesOneHistoryLine)
{
    TopicsScreen* list = mountList();
    ASSERT_NE(openFaith(list), nullptr);
    stack->pop();
    drain();
    // The filter still holds its text from openFaith(), so the second visit opens the row straight
    // from its key.
    const int row = int(list->rowKeys().indexOf(u"topic-Nave|FAITH"_s));
    list->openRow(row);
    drain();
    // Two visits one after the other must count as one line. A second line here would mean that
    // repeats are no longer merged.
    EXPECT_EQ(topicLines(), 1);
    const HistoryEntry newest = state->user()->history(1).first();
    // The entry holds the source and the topic with a bar between them, which is the row key
    // "topic-Nave|FAITH" without its prefix.
    EXPECT_EQ(newest.extra, u"Nave|FAITH"_s);
    EXPECT_EQ(newest.lang, u"en"_s);
}

TEST_F(TopicScreens, AVersePageTopicChipOpensTheTopicAndBackReturns)
{
    scope = std::make_unique<AppScope>();
    // A plain widget is enough at the bottom of the stack, because this test comes to the topic
    // from a verse page and not from the list.
    auto* first = new QWidget;
    stack = new PageStack(first);
    scope->setChild(stack);
    scope->resize(1280, 800);
    scope->show();
    LangDb* english = state->databases().lang(u"en"_s);
    ASSERT_NE(english, nullptr);
    // The reference is book 43, chapter 3, verse 16, which is John 3:16. The result of unitAt() is
    // dereferenced unchecked, so the carried English edition must have this verse.
    openVersePage(first, *state, u"en"_s, *english->unitAt(Ref{43, 3, 16}));
    drain();
    // Kept so that the last check can compare pointers: Back must show this very page again and
    // not a new one for the same verse.
    QWidget* versePage = stack->currentWidget();
    QPushButton* chip = nullptr;
    // Any chip of a Nave topic will do, and the last one found is taken, so the test does not
    // depend on which topics name the verse.
    for (QPushButton* candidate : versePage->findChildren<QPushButton*>())
        if (candidate->objectName().startsWith(u"topic-chip-Nave|"_s))
            chip = candidate;
    ASSERT_NE(chip, nullptr);
    chip->click();
    drain();
    ASSERT_NE(page(), nullptr);
    auto* back = find<QAbstractButton>(u"page-back"_s);
    ASSERT_NE(back, nullptr);
    back->click();
    drain();
    EXPECT_EQ(stack->currentWidget(), versePage);
}

TEST_F(TopicScreens, ATopicWithoutAnOutlineListsItsVerses)
{
    mountList();
    // No row of the list leads to a name that does not exist, so the page is made directly and
    // pushed.
    auto* shown = new TopicPageScreen(topicPageSources(*state), u"NO SUCH TOPIC"_s, u"en"_s);
    stack->push(shown);
    shown->rebuild();
    EXPECT_NE(shown->verseList(), nullptr);
    EXPECT_EQ(shown->outline(), nullptr);
}

} // namespace
} // namespace qf::test
