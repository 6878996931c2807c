/*
 * Checks how verse references are shown as chips that open in place, and the rules behind verse
 * lists and tag colours. The RefViews fixture builds a small edition and lends it to the chips
 * through a RefChipHost, whose open callback records the places asked for. Pressing a chip
 * rebuilds the chip column, so the tests find widgets by object name each time and compare the
 * column's layout as text. The list and colour rules are plain functions and are tested without
 * the fixture.
 */
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "VerseFixtures.h"
#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"
#include "ui/verse/RefChips.h"
#include "ui/verse/VerseListScreen.h"
#include "ui/verse/VerseSections.h"

using namespace qf;
using namespace qf::test;
using namespace Qt::StringLiterals;

namespace {

class RefViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = std::make_unique<LangDb>(
            u"xx"_s, SqlDatabase::openReadOnly(buildEdition(dir.path(), u"xx"_s, verseEditionSql(u" "_s))));
        // The host gets a bare pointer, and the fixture keeps ownership. Both callbacks capture
        // the fixture, so chips must not use the host after it is gone.
        host.edition = [this] { return db.get(); };
        host.open = [this](const Ref& kjv) { opened.append(kjv); };
    }

    // The chips' column top to bottom: "run:" and its chip keys, or "block:" and its key.
    static QStringList shape(InlineRefChips& chips)
    {
        QStringList out;
        QLayout* column = chips.layout();
        // Every item of the column, and of a run, must be a widget: a spacer would give a null
        // pointer here.
        for (int i = 0; i < column->count(); ++i) {
            QWidget* widget = column->itemAt(i)->widget();
            if (widget->objectName().startsWith(u"inline-"_s)) {
                // The prefix "inline-" is seven characters long, so "inline-43:3:3-0" leaves the
                // chip's key "43:3:3-0".
                out.append(u"block:"_s + widget->objectName().mid(7));
                continue;
            }
            QStringList keys;
            for (int j = 0; j < widget->layout()->count(); ++j)
                keys.append(widget->layout()->itemAt(j)->widget()->objectName());
            out.append(u"run:"_s + keys.join(u','));
        }
        return out;
    }

    static void press(InlineRefChips& chips, const QString& key)
    {
        // Only a visible chip two levels below the column, inside one of its runs, is taken, so a
        // button of the same name deeper in a block is passed over. The click remakes the chips,
        // which is why the loop returns at once and does not go on with the old list.
        for (QPushButton* chip : chips.findChildren<QPushButton*>(key))
            if (chip->parentWidget() && chip->parentWidget()->parentWidget() == &chips && !chip->isHidden()) {
                chip->click();
                return;
            }
        // FAIL leaves only this helper; the test that called it carries on, already marked as
        // failed.
        FAIL() << "no chip " << key.toStdString();
    }

    // The folder is declared before the database, so the database is closed before the folder is
    // removed.
    TempDir dir;
    std::unique_ptr<LangDb> db;
    RefChipHost host;
    QList<Ref> opened;
};

TEST_F(RefViews, OpenedChipsEndTheirRunWithTheirVersesUnderIt)
{
    // The last value of a chip is its end verse, or 0 for a single verse. It becomes the end of
    // the key: 3:4 to 5 is "43:3:4-5".
    InlineRefChips chips(host, {RefChip{Ref{43, 3, 3}, u"3:3"_s, 0}, RefChip{Ref{43, 3, 4}, u"3:4-5"_s, 5},
                                RefChip{Ref{43, 9, 9}, u"9:9"_s, 0}});
    EXPECT_EQ(shape(chips), (QStringList{u"run:43:3:3-0,43:3:4-5,43:9:9-0"_s}));

    press(chips, u"43:3:3-0"_s);
    press(chips, u"43:3:4-5"_s);
    // Each open chip closes its run and has its block right below, so two open chips out of three
    // make three runs and two blocks.
    EXPECT_EQ(shape(chips), (QStringList{u"run:43:3:3-0"_s, u"block:43:3:3-0"_s, u"run:43:3:4-5"_s, u"block:43:3:4-5"_s,
                                         u"run:43:9:9-0"_s}));
    EXPECT_EQ(chips.opened(), (QStringList{u"43:3:3-0"_s, u"43:3:4-5"_s}));

    // The block of two verses shows both; a place the edition lacks shows a dash.
    QStringList texts;
    for (QLabel* label : chips.findChild<QWidget*>(u"inline-43:3:4-5"_s)->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(u"4 verse 4"_s)) << texts.join(u" | ").toStdString();
    EXPECT_TRUE(texts.contains(u"5 verse 5"_s));
    press(chips, u"43:9:9-0"_s);
    QStringList missing;
    for (QLabel* label : chips.findChild<QWidget*>(u"inline-43:9:9-0"_s)->findChildren<QLabel*>())
        missing.append(label->text());
    EXPECT_TRUE(missing.contains(u"—"_s));

    // Collapsing the first block joins its chip to the next run again; open goes to the reader.
    chips.findChild<QWidget*>(u"inline-43:3:4-5"_s)->findChild<QPushButton*>(u"inline-open"_s)->click();
    // Open passes on the first verse of the range only: 3:4 for the chip 3:4-5.
    EXPECT_EQ(opened, (QList<Ref>{Ref{43, 3, 4}}));
    press(chips, u"43:3:3-0"_s);
    // The joined run still stops after 3:4-5, because that chip is open.
    EXPECT_EQ(shape(chips).first(), u"run:43:3:3-0,43:3:4-5"_s);
}

TEST_F(RefViews, ChipsShowTheVersesWhenThePointerRests)
{
    InlineRefChips chips(host, {RefChip{Ref{43, 3, 3}, u"3:3"_s, 0}, RefChip{Ref{43, 9, 9}, u"9:9"_s, 0}});
    EXPECT_TRUE(chips.findChild<QPushButton*>(u"43:3:3-0"_s)->toolTip().endsWith(u"\n3 verse 3"_s));
    // A place the edition lacks gets no tooltip at all, not a heading without verses.
    EXPECT_TRUE(chips.findChild<QPushButton*>(u"43:9:9-0"_s)->toolTip().isEmpty());
}

TEST(VerseList, AnchorIndexFindsTheFirstRowAtOrAfterTheBook)
{
    const auto unitsOf = [](QList<int> books) {
        QList<Unit> units;
        for (int book : books) {
            Unit unit;
            unit.ref = Ref{book, 1, 1};
            units.append(unit);
        }
        return units;
    };
    // No row has book 40, so the first later one is taken: book 45 at index 2.
    EXPECT_EQ(VerseListScreen::anchorIndex(unitsOf({1, 19, 45}), 40), 2);
    // With no book at or after 40 the result is the last row, not one past the end.
    EXPECT_EQ(VerseListScreen::anchorIndex(unitsOf({1, 19}), 40), 1);
    EXPECT_EQ(VerseListScreen::anchorIndex(unitsOf({1, 19, 45}), std::nullopt), 0);
    // An empty list gives 0 too, although it has no row 0, so the result alone does not prove that
    // a row exists.
    EXPECT_EQ(VerseListScreen::anchorIndex({}, 40), 0);
}

TEST(VerseList, HighlightMarksTheWordsOfTheNumber)
{
    const auto [text, bold] =
        VerseListScreen::highlightTagged(u"God{G2316} so{G3779} loved{G25} [the] world"_s, u"G25"_s);
    EXPECT_EQ(text, u"God so loved the world"_s);
    // Each pair is a start and a length in the stripped text: "God so " takes seven characters, so
    // "loved" is at 7 with length 5.
    EXPECT_EQ(bold, (QList<std::pair<int, int>>{{7, 5}}));

    // Punctuation that sticks to a marked word stays unmarked.
    const auto [quoted, marks] =
        VerseListScreen::highlightTagged(u"great light;{G5457} (light,){G5457} ye{G5210}"_s, u"G5457"_s);
    EXPECT_EQ(quoted, u"great light; (light,) ye"_s);
    // The second mark starts at 14, after the bracket at 13, and its five letters stop before the
    // comma.
    EXPECT_EQ(marks, (QList<std::pair<int, int>>{{6, 5}, {14, 5}}));
}

TEST(NewTags, ThePaletteComesRoundAgainAtTheEighthTag)
{
    // There are seven colours, for indexes 0 to 6, so index 7 takes the first one again.
    EXPECT_EQ(newTagColor(0), 0xFF1E88E5);
    EXPECT_EQ(newTagColor(6), 0xFF6D4C41);
    EXPECT_EQ(newTagColor(7), newTagColor(0));
}

// The chips are made anew at every press: from the keyboard, the pressed chip (or, from its block's
// collapse button, the chip of that block) keeps the focus instead of losing it to the page.
TEST_F(RefViews, AChipPressedFromTheKeyboardKeepsTheFocus)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QPushButton(u"before"_s, &window);
    column->addWidget(before);
    auto* chips =
        new InlineRefChips(host, {RefChip{Ref{43, 3, 3}, u"3:3"_s, 0}, RefChip{Ref{43, 9, 9}, u"9:9"_s, 0}}, &window);
    column->addWidget(chips);
    window.show();
    window.activateWindow();
    // A widget has keyboard focus only in the active window, so the keys are held back until this
    // window is active.
    ASSERT_TRUE(QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; }));
    // The focus is compared by name, because the chip that has it after a press is a new widget. A
    // hidden one counts as no focus.
    const auto focusedKey = [] {
        QWidget* focused = QApplication::focusWidget();
        return focused && focused->isVisible() ? focused->objectName() : QString();
    };

    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(focusedKey(), u"43:3:3-0"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Lets work queued by the press run before the focus is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(chips->opened(), QStringList{u"43:3:3-0"_s});
    EXPECT_EQ(focusedKey(), u"43:3:3-0"_s);

    // Looked up only now, since the block exists only while its chip is open.
    auto* collapse = chips->findChild<QWidget*>(u"inline-43:3:3-0"_s)->findChild<QToolButton*>(u"inline-close"_s);
    ASSERT_NE(collapse, nullptr);
    collapse->setFocus(Qt::TabFocusReason);
    QTest::keyClick(collapse, Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_TRUE(chips->opened().isEmpty());
    EXPECT_EQ(focusedKey(), u"43:3:3-0"_s);
}

} // namespace
