// The reading-language sheet over English and a second edition: primary and parallel chips, the
// column numbers, the layout choice and the way to the library, and the count of open sheets.

#include "ui/pickers/LanguageSheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "main/pages/pickers/LanguageSheetOpener.h"
#include "state/settings/Settings.h"
#include "ui/pickers/LanguageChip.h"
#include "ui/shell/ShellFixture.h"
#include "ui/shell/Theme.h"
#include "ui/widgets/fit/FitSegments.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// Keeps a language sheet open over a plain caller widget. A choice changes the state and has the
// sheet made again, so tests look widgets up by object name after each step.
class LanguageSheetTest : public ShellFixture
{
protected:
    // Called by each test in its own body, because the second edition has to be built before
    // started() runs. It leaves one sheet open.
    void start(bool second)
    {
        installBible();
        if (second)
            buildHebrewEdition(datasets());
        started();
        m_caller = mount<QWidget>([](QWidget* parent) { return new QWidget(parent); });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        showLanguageSheet(m_caller, *m_state, [this] { ++m_closed; });
        settle();
    }

    // Sends the deferred deletes itself, so that chips and sheets already replaced or closed are
    // no longer found. A pointer fetched before this call may be dangling after it.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Searches the whole window, so null after a close shows that the sheet has really been
    // deleted and not merely hidden.
    template <typename T = QWidget> T* find(const QString& key) const { return m_window->findChild<T*>(key); }

    // A failed ASSERT returns from this helper only, not from the test.
    void click(const QString& key)
    {
        auto* widget = find(key);
        ASSERT_NE(widget, nullptr) << key.toStdString();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    QWidget* m_caller = nullptr;
    int m_closed = 0;
};

TEST_F(LanguageSheetTest, OneLanguageLeavesTheParallelRowEmptyAndTheLayoutDisabled)
{
    start(false);
    auto* english = find<LanguageChip>(u"lang-chip-en"_s);
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(english->selected());
    EXPECT_TRUE(english->text().startsWith(u"EN · "_s));
    // The language being read is not offered as its own parallel, so a single edition leaves
    // nothing for this row.
    EXPECT_TRUE(find(u"parallel-chips"_s)->findChildren<LanguageChip*>().isEmpty());
    EXPECT_NE(find(u"layout-hint"_s), nullptr);
    EXPECT_FALSE(find(u"layout-choice"_s)->isEnabled());
    EXPECT_EQ(m_state->reading().openLanguageSheets(), 1);
}

TEST_F(LanguageSheetTest, TheChosenLayoutStaysReadableWhileTheChoiceIsDisabled)
{
    start(false);
    for (const ThemeMode theme : {ThemeMode::Light, ThemeMode::Dark}) {
        SCOPED_TRACE(theme == ThemeMode::Dark ? "dark" : "light");
        // The palette changes while the sheet is open, so the control has to take up the new
        // colours without being reopened.
        m_window->setPalette(paletteFor(theme));
        settle();
        QToolButton* chosen = nullptr;
        // A checked button that is hidden inside the control is passed over, since only the
        // visible one shows the user the choice.
        for (QToolButton* segment : find(u"layout-choice"_s)->findChildren<QToolButton*>())
            if (segment->isChecked() && segment->isVisibleTo(m_window.get()))
                chosen = segment;
        ASSERT_NE(chosen, nullptr);
        // Its letters against its fill: the strongest difference of any pixel from the fill.
        const QImage image = chosen->grab().toImage();
        // Sampled three pixels below the top edge, where the fill is expected and no letter
        // reaches.
        const QColor fill = image.pixelColor(image.width() / 2, 3);
        int strongest = 0;
        // The margins of 4 rows and 8 columns keep the border and corners out, as their contrast
        // could pass for that of the letters.
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 8; x < image.width() - 8; ++x) {
                const QColor c = image.pixelColor(x, y);
                strongest = std::max(strongest, std::abs(c.red() - fill.red()) + std::abs(c.green() - fill.green()) +
                                                    std::abs(c.blue() - fill.blue()));
            }
        // The sum over three channels runs from 0 to 765. On a white fill, letters of grey 128
        // give 3 × 127 = 381 and pass, while grey 180 gives 3 × 75 = 225 and fails.
        EXPECT_GT(strongest, 250) << strongest << " " << fill.name().toStdString();
    }
}

TEST_F(LanguageSheetTest, AParallelGetsItsColumnNumberAndFreesTheLayout)
{
    start(true);
    auto* hebrew = find<LanguageChip>(u"parallel-chip-he"_s);
    ASSERT_NE(hebrew, nullptr);
    EXPECT_FALSE(hebrew->selected());
    click(u"parallel-chip-he"_s);
    EXPECT_EQ(m_state->parallel(), QStringList{u"he"_s});
    // Fetched again because the click had the sheet made anew.
    hebrew = find<LanguageChip>(u"parallel-chip-he"_s);
    EXPECT_TRUE(hebrew->selected());
    // The first parallel is column 2, which leaves 1 to the primary language.
    EXPECT_EQ(hebrew->column(), 2);
    EXPECT_EQ(find(u"layout-hint"_s), nullptr);
    auto* layout = find<FitSegments>(u"layout-choice"_s);
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(layout->isEnabled());
    // Set through the settings and not by a click, so this checks that the state follows the
    // setting once a parallel is chosen.
    m_state->settings().setLayout(ParallelLayout::Columns);
    settle();
    EXPECT_EQ(m_state->layout(), ParallelLayout::Columns);
    // Tapping it again takes it out.
    click(u"parallel-chip-he"_s);
    EXPECT_TRUE(m_state->parallel().isEmpty());
}

TEST_F(LanguageSheetTest, ChoosingThePrimaryAndTheLibraryButton)
{
    start(true);
    click(u"lang-chip-he"_s);
    EXPECT_EQ(m_state->primary(), u"he"_s);
    EXPECT_TRUE(find<LanguageChip>(u"lang-chip-he"_s)->selected());
    // The two languages change places: English is now on offer as a parallel and Hebrew no longer
    // is.
    EXPECT_NE(find(u"parallel-chip-en"_s), nullptr);
    EXPECT_EQ(find(u"parallel-chip-he"_s), nullptr);
    click(u"language-library"_s);
    EXPECT_EQ(find(u"language-sheet"_s), nullptr);
    EXPECT_EQ(m_closed, 1);
    EXPECT_EQ(m_state->view().tab(), Tab::More);
    EXPECT_EQ(m_state->view().moreTab(), MorePage::Library);
    // The count has to return to 0 when the sheet closes by moving to another page, too.
    EXPECT_EQ(m_state->reading().openLanguageSheets(), 0);
}

TEST_F(LanguageSheetTest, EscapeOrAPressBesideTheSheetClosesIt)
{
    start(false);
    QTest::keyClick(find(u"lang-chip-en"_s), Qt::Key_Escape);
    settle();
    EXPECT_EQ(find(u"language-sheet"_s), nullptr);
    EXPECT_EQ(m_closed, 1);

    showLanguageSheet(m_caller, *m_state, [this] { ++m_closed; });
    settle();
    auto* overlay = find(u"language-sheet-overlay"_s);
    ASSERT_NE(overlay, nullptr);
    // The point lies in the overlay's corner, outside the sheet itself.
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    EXPECT_EQ(find(u"language-sheet"_s), nullptr);
    // One for Escape and one for the press outside: each way of closing calls back once.
    EXPECT_EQ(m_closed, 2);
    EXPECT_EQ(m_state->reading().openLanguageSheets(), 0);
}

TEST_F(LanguageSheetTest, FromTheKeyboardTheSheetKeepsTheFocusOnItsChoicesAndGivesItBack)
{
    start(true);
    // QApplication::focusWidget() is null while no window of the program is active.
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    // start() has already opened a sheet. It is closed first so that the next one opens while
    // `opener` has the focus and can give it back there.
    find(u"language-sheet-overlay"_s)->close();
    settle();
    auto* opener = new QToolButton(m_caller);
    opener->setObjectName(u"opener"_s);
    opener->show();
    opener->setFocus();
    showLanguageSheet(m_caller, *m_state, [this] { ++m_closed; });
    settle();

    // It opens on the language read now, and Tab goes round its own controls.
    EXPECT_EQ(QApplication::focusWidget(), find(u"lang-chip-en"_s));
    QWidget* overlay = find(u"language-sheet-overlay"_s);
    QStringList walk;
    // Checked after each Tab, so a single step out of the overlay fails even if a later one comes
    // back.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << QApplication::focusWidget()->objectName();
        EXPECT_TRUE(overlay->isAncestorOf(QApplication::focusWidget())) << walk.join(u' ').toStdString();
    }
    EXPECT_TRUE(walk.contains(u"lang-chip-he"_s) && walk.contains(u"language-library"_s))
        << walk.join(u' ').toStdString();

    // A choice made from the keyboard keeps the focus on it while the sheet is made again.
    find(u"lang-chip-he"_s)->setFocus();
    QTest::keyClick(find(u"lang-chip-he"_s), Qt::Key_Space);
    settle();
    ASSERT_EQ(m_state->primary(), u"he"_s);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    // Compared by name because the chip has been made again, so the old pointer would not match.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"lang-chip-he"_s);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(find(u"language-sheet"_s), nullptr);
    // Closing hands the focus back to the very button that held it before the sheet opened.
    EXPECT_EQ(QApplication::focusWidget(), opener);
}

} // namespace
} // namespace qf::test
