// The one lower sheet of the frame: a new one replaces the old, a tab change or a jump closes it,
// back and Esc close it, and a tall one is dragged by its handle within its limits.

#include "ui/shell/sheets/LowerSheet.h"

#include <QDialog>
#include <QLabel>
#include <QSignalSpy>

#include "main/pages/StateOpeners.h"
#include "main/pages/reader/ReaderScreenOpener.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/shell/HomeShell.h"
#include "ui/shell/ShellFixture.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Mounts a home shell over an installed Bible, opens sheets through showLowerSheet and closes them
// by each route the frame offers. Nothing here keeps hold of a sheet: tests find it in the window
// by the name "lower-sheet", and its body by the key given to open(). A closed sheet may linger
// until its deferred delete runs, so openSheets() is the way to count. SetUp installs the data
// before the start and mounts the shell last, since the sheets need the started state.
class LowerSheetTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        installBible();
        started();
        HomeShell::Options options;
        options.timer = [this] { return handTimer(); };
        m_shell = mountShell({}, options);
    }

    // Returns the sheet's body, not the sheet; the sheet is the body's parent. With `follow` the
    // sheet also closes when the selected word changes. The builder's second argument is not
    // needed by a plain label.
    QWidget* open(const QString& key, bool follow = false, bool tall = false)
    {
        showLowerSheet(
            m_shell, m_state->view(), m_state->reading(),
            [key](QWidget* parent, std::function<void()>) {
                auto* label = new QLabel(key, parent);
                label->setObjectName(key);
                return label;
            },
            follow, tall);
        return m_window->findChild<QWidget*>(key);
    }

    int openSheets()
    {
        // Runs the pending deleteLater() calls first; without this, findChildren could still
        // return sheets that are already on their way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (QWidget* sheet : m_window->findChildren<QWidget*>(u"lower-sheet"_s))
            n += sheet->isVisible() ? 1 : 0;
        return n;
    }

    HomeShell* m_shell = nullptr;
};

TEST_F(LowerSheetTest, OneSheetAtATimeClosedOnceByCloseLowerSheet)
{
    QSignalSpy shown(&LowerSheetSignals::instance(), &LowerSheetSignals::shownChanged);
    ASSERT_NE(open(u"first"_s), nullptr);
    ASSERT_NE(open(u"second"_s), nullptr);
    EXPECT_EQ(openSheets(), 1);
    EXPECT_TRUE(QTest::qWaitFor([] { return lowerSheetShown(); }, 1000));
    EXPECT_TRUE(closeLowerSheet());
    // The first call emptied the slot, so the second has nothing to close and says so.
    EXPECT_FALSE(closeLowerSheet());
    EXPECT_EQ(openSheets(), 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !lowerSheetShown(); }, 1000));
    // At least one signal for the sheet appearing and one for it going; the exact number is left
    // open because the swap from first to second may add more.
    EXPECT_GE(shown.count(), 2);
}

TEST_F(LowerSheetTest, ATabChangeAJumpOrAnotherWordClosesIt)
{
    open(u"sheet"_s);
    m_state->view().setTab(Tab::History);
    EXPECT_EQ(openSheets(), 0);

    // Back on the reader tab before the jump, so that the jump closes the sheet and not a change
    // of tab.
    m_state->view().setTab(Tab::Reader);
    open(u"sheet"_s);
    m_state->reading().open(19, 23);
    EXPECT_EQ(openSheets(), 0);

    // The word is selected before the sheet opens, so the sheet has a word to hold on to.
    m_state->reading().selectWord(WordSelection{u"en"_s, Ref{43, 3, 16}, 2, {u"G25"_s}, u"loved"_s, u"loved"_s});
    open(u"sheet"_s, true);
    // The signal comes with the same word still selected, and the sheet must stay: what counts is
    // a different word, not the signal. Clearing the selection afterwards does close it.
    Q_EMIT m_state->reading().wordChanged();
    EXPECT_EQ(openSheets(), 1);
    m_state->reading().selectWord(std::nullopt);
    EXPECT_EQ(openSheets(), 0);
}

TEST_F(LowerSheetTest, BackAndEscCloseTheSheetFirst)
{
    open(u"sheet"_s);
    EXPECT_TRUE(m_shell->back());
    EXPECT_EQ(openSheets(), 0);
    open(u"sheet"_s);
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    EXPECT_EQ(openSheets(), 0);
}

TEST_F(LowerSheetTest, ATallSheetIsDraggedWithinItsLimits)
{
    open(u"tall"_s, false, true);
    QWidget* sheet = m_window->findChild<QWidget*>(u"lower-sheet"_s);
    ASSERT_NE(sheet, nullptr);
    QWidget* host = lowerSheetHost();
    // A tall sheet starts at 55 % of its host and can be dragged between 30 % and 92 %. In a host
    // 800 high that is 440 at first, 736 at most and 240 at least. The tolerance of 1 covers
    // rounding to whole pixels.
    EXPECT_NEAR(sheet->height(), host->height() * 0.55, 1);
    QWidget* handle = sheet->findChild<QWidget*>(u"sheet-handle"_s);
    const QPoint grip(handle->width() / 2, 5);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    // 2000 pixels is meant to overshoot by far, so the limit decides the height and not the length
    // of the drag.
    QTest::mouseMove(handle, grip - QPoint(0, 2000));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(0, 2000));
    EXPECT_NEAR(sheet->height(), host->height() * 0.92, 1);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(0, 2000));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, 2000));
    EXPECT_NEAR(sheet->height(), host->height() * 0.3, 1);
}

TEST_F(LowerSheetTest, FromADialogTheSheetIsModalAndOutsideTheSlot)
{
    QDialog dialog(m_window.get());
    dialog.show();
    showLowerSheet(
        &dialog, m_state->view(), m_state->reading(),
        [](QWidget* parent, std::function<void()>) { return new QLabel(u"x"_s, parent); }, false);
    // The sheet over a dialog is not held in the frame's slot, so closeLowerSheet() finds nothing,
    // and the tab change below leaves it open as well.
    EXPECT_FALSE(closeLowerSheet());
    auto* modal = dialog.findChild<QDialog*>(u"lower-sheet-modal"_s);
    ASSERT_NE(modal, nullptr);
    m_state->view().setTab(Tab::Topics);
    EXPECT_TRUE(modal->isVisible());
    modal->close();
}

// The sheet over the reading screen at a wide and a narrow window, saved for a look when
// QF_SHOT_DIR names a folder.
TEST_F(LowerSheetTest, ASheetLiesOverTheReaderAtBothWindowSizes)
{
    // The shell from SetUp has no pages, so a second one with a real reader is mounted and put in
    // m_shell, where open() picks it up.
    ShellPages pages;
    pages.reader = [this](QWidget* parent) -> QWidget* {
        auto* reader = new ReaderScreen(readerSourcesOf(*m_state), StateOpeners::of(*m_state), parent);
        reader->rebuild();
        return reader;
    };
    HomeShell::Options options;
    options.timer = [this] { return handTimer(); };
    m_shell = mountShell(pages, options);
    for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
        resizeTo(size);
        QWidget* sheet = open(u"Word study"_s, false, true)->parentWidget();
        QCoreApplication::processEvents();
        // Both rectangles are mapped into window coordinates, as host and sheet each have their
        // own origin and could not be compared otherwise.
        const QRect area(lowerSheetHost()->mapTo(m_window.get(), QPoint()), lowerSheetHost()->size());
        const QRect placed(sheet->mapTo(m_window.get(), QPoint()), sheet->size());
        EXPECT_TRUE(area.contains(placed));
        EXPECT_EQ(placed.bottom(), area.bottom());
        if (const QString dir = qEnvironmentVariable("QF_SHOT_DIR"); !dir.isEmpty())
            m_window->grab().save(dir + QStringLiteral("/sheet-%1.png").arg(size.width()));
        closeLowerSheet();
    }
}

} // namespace
} // namespace qf::test
