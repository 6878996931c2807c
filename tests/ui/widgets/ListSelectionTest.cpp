/*
 * Checks a list's multiple selection at three levels: the ListSelection model alone, the SelectBar
 * that shows and changes it, and copyChosenLines, which puts the chosen lines on the clipboard.
 * The model tests pass the list's keys with each tap, since a range can only be filled from the
 * order of the list. The bar tests share a fixture that binds one selection to one bar; after
 * changing the selection directly they call refresh(), while clicks on the bar go through the
 * fixture's callback. Widgets and the clipboard need a running QApplication.
 */
#include "ui/widgets/lists/ListSelection.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include "ui/widgets/lists/CopyChosenLines.h"
#include "ui/widgets/lists/SelectBar.h"

namespace qf {
namespace {

// Stands in for the app's translator, so the expected strings do not depend on its language files.
QString english(const QString& key, const TextArgs& args)
{
    static const QHash<QString, QString> table = {
        {QStringLiteral("app.select_range_hint"), QStringLiteral("Now tap the other end of the range.")},
        {QStringLiteral("app.selected_count"), QStringLiteral("{count} selected")},
        {QStringLiteral("app.select_hint"), QStringLiteral("Tap entries to choose them.")},
        {QStringLiteral("app.select_done"), QStringLiteral("Done selecting")},
        {QStringLiteral("app.select_all"), QStringLiteral("Select all")},
        {QStringLiteral("app.select_clear"), QStringLiteral("Clear")},
        {QStringLiteral("app.copy_links"), QStringLiteral("Copy links")},
        {QStringLiteral("app.copy_refs"), QStringLiteral("Copy references")},
        {QStringLiteral("app.copy_text"), QStringLiteral("Copy text")},
        {QStringLiteral("app.copied_count"), QStringLiteral("Lines copied: {count}")},
        {QStringLiteral("app.copy_failed"), QStringLiteral("Could not copy.")},
    };
    // An unknown key comes back as itself, so a missing entry shows up by name in a failed
    // comparison.
    QString text = table.value(key, key);
    // Each argument replaces its name in braces: count = 3 turns "Lines copied: {count}" into
    // "Lines copied: 3".
    for (auto it = args.begin(); it != args.end(); ++it)
        text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
    return text;
}

QList<int> keysUpTo(int n)
{
    QList<int> keys;
    for (int i = 1; i <= n; ++i)
        keys.append(i);
    return keys;
}

TEST(ListSelectionModel, LongPressThenTapChoosesTheRange)
{
    ListSelection<int> sel;
    sel.markStart(5);
    EXPECT_TRUE(sel.active());
    EXPECT_EQ(sel.anchor(), 5);
    // The tap lies before the anchor, so this also covers a range filled backwards: 2 to 5 gives
    // four keys.
    sel.tap(keysUpTo(10), 2);
    EXPECT_EQ(sel.count(), 4);
    for (int k : {2, 3, 4, 5})
        EXPECT_TRUE(sel.contains(k)) << k;
    // The range uses up the anchor; if it stayed, the next tap would start another range instead
    // of toggling.
    EXPECT_FALSE(sel.anchor().has_value());

    // After the range, taps toggle.
    sel.tap(keysUpTo(10), 3);
    EXPECT_FALSE(sel.contains(3));
    sel.tap(keysUpTo(10), 9);
    EXPECT_TRUE(sel.contains(9));
    // The order is that of choosing, not of the list: the anchor 5 first, then 2 and 4 left from
    // the range after 3 was toggled off, then 9.
    EXPECT_EQ(sel.chosen(), (QList<int>{5, 2, 4, 9}));
}

TEST(ListSelectionModel, TapOnTheAnchorKeepsItChosen)
{
    ListSelection<int> sel;
    sel.markStart(2);
    sel.tap(keysUpTo(10), 2);
    // A plain toggle would have removed 2; here the tap closes a range of one.
    EXPECT_EQ(sel.chosen(), QList<int>{2});
    EXPECT_FALSE(sel.anchor().has_value());
}

TEST(ListSelectionModel, AnchorGoneFromTheListMakesTheTapAToggle)
{
    ListSelection<QString> sel;
    sel.markStart(QStringLiteral("gone"));
    sel.tap({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("b"));
    // With no anchor in the list there is no range to fill, yet the key marked earlier stays
    // chosen beside the tapped one.
    EXPECT_EQ(sel.chosen(), (QList<QString>{QStringLiteral("gone"), QStringLiteral("b")}));
}

TEST(ListSelectionModel, ClearKeepsSelectModeLeaveEndsIt)
{
    ListSelection<int> sel;
    sel.markStart(1);
    sel.clear();
    EXPECT_TRUE(sel.active());
    EXPECT_TRUE(sel.isEmpty());
    EXPECT_FALSE(sel.anchor().has_value());
    // Marks a key again so that leave() has both a mode and a chosen key to drop.
    sel.markStart(4);
    sel.leave();
    EXPECT_FALSE(sel.active());
    EXPECT_TRUE(sel.isEmpty());
}

// Holds a selection, the keys on show and counters for what the bar calls back. A test calls
// make() first, since bar is null until then.
struct BarFixture : ::testing::Test
{
    ListSelection<int> selection;
    QList<int> keys = keysUpTo(10);
    int rebuilds = 0;
    int linkCopies = 0;
    // Declared last so that it is destroyed first: the bar was given a pointer to selection and
    // callbacks that use the fixture.
    std::unique_ptr<SelectBar> bar;

    void make(QList<int> shown)
    {
        keys = std::move(shown);
        SelectBar::Actions actions;
        actions.copyLinks = [this] { ++linkCopies; };
        actions.copyText = [] {};
        bar =
            std::make_unique<SelectBar>(QStringLiteral("history"), QStringLiteral("app.select_hint"), english, actions);
        // The keys are read through a callback at the time of use, so the bar is not tied to a
        // list taken when it was bound.
        bar->bind<int>(
            &selection, [this] { return keys; },
            [this](const SelectBar::Action& action) {
                // Runs the bar's change first and counts the rebuild after it, as a list would
                // redraw from the changed selection.
                action();
                ++rebuilds;
            });
    }
    // Finds a child by object name; the names start with the "history" that make() gives the bar.
    template <typename T> T* find(const QString& key)
    {
        T* w = bar->findChild<T*>(key);
        EXPECT_NE(w, nullptr) << key.toStdString();
        return w;
    }
    QString status() { return find<QLabel>(QStringLiteral("history-select-count"))->text(); }
};

TEST_F(BarFixture, StatusFollowsTheSelection)
{
    make(keysUpTo(10));
    EXPECT_EQ(status(), QStringLiteral("Tap entries to choose them."));
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("history-copy-links"))->isEnabled());
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("history-select-clear"))->isEnabled());
    // make() sets actions for links and text only, and an action left unset gets no button.
    EXPECT_EQ(bar->findChild<QToolButton*>(QStringLiteral("history-copy-verses")), nullptr);

    selection.markStart(5);
    bar->refresh();
    // One key is already chosen, but while an anchor waits the hint is shown in place of the
    // count.
    EXPECT_EQ(status(), QStringLiteral("Now tap the other end of the range."));
    EXPECT_TRUE(find<QToolButton>(QStringLiteral("history-select-clear"))->isEnabled());

    selection.tap(keys, 2);
    bar->refresh();
    EXPECT_EQ(status(), QStringLiteral("4 selected"));
    EXPECT_TRUE(find<QToolButton>(QStringLiteral("history-copy-links"))->isEnabled());
    EXPECT_TRUE(find<QToolButton>(QStringLiteral("history-copy-text"))->isEnabled());
    find<QToolButton>(QStringLiteral("history-copy-links"))->click();
    EXPECT_EQ(linkCopies, 1);
}

TEST_F(BarFixture, ButtonsChangeTheSelectionThroughTheList)
{
    make(keysUpTo(10));
    selection.markStart(3);
    bar->refresh();
    find<QToolButton>(QStringLiteral("history-select-all"))->click();
    EXPECT_EQ(selection.count(), 10);
    // Select all leaves the anchor from markStart(3) in place, so the range hint still wins over
    // "10 selected". The text is right without a refresh() here, as the click went through the
    // bar.
    EXPECT_EQ(status(), QStringLiteral("Now tap the other end of the range."));
    find<QToolButton>(QStringLiteral("history-select-clear"))->click();
    EXPECT_TRUE(selection.isEmpty());
    EXPECT_TRUE(selection.active());
    EXPECT_EQ(status(), QStringLiteral("Tap entries to choose them."));
    find<QToolButton>(QStringLiteral("history-select-done"))->click();
    EXPECT_FALSE(selection.active());
    // One rebuild for each of the three clicks: all, clear and done. The direct refresh() adds
    // none.
    EXPECT_EQ(rebuilds, 3);
}

TEST_F(BarFixture, SelectAllIsDisabledOnAnEmptyList)
{
    make({});
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("history-select-all"))->isEnabled());
}

// A minimal list entry: copyChosenLines gets the key and the text through the two lambdas, so it
// needs no particular type.
struct Line
{
    int id;
    QString text;
};

TEST(CopyChosenLinesTest, CopiesInListOrderAndSaysTheCount)
{
    QList<Line> items;
    for (int i = 1; i <= 9; ++i)
        items.append({i, QStringLiteral("line %1").arg(i)});
    ListSelection<int> sel;
    sel.markStart(7);
    // An empty list cannot hold the anchor, so both taps toggle a single key. That gives the order
    // 7, 2, 4, which differs from the list's and lets the test tell the two apart.
    sel.tap({}, 2);
    sel.tap({}, 4);
    ASSERT_EQ(sel.chosen(), (QList<int>{7, 2, 4}));

    QString said;
    const QString copied = copyChosenLines<Line, int>(
        items, [](const Line& l) { return l.id; }, sel, [](const Line& l) { return l.text; }, english,
        [&](const QString& m) { said = m; });
    EXPECT_EQ(copied, QStringLiteral("line 2\nline 4\nline 7"));
    EXPECT_EQ(QApplication::clipboard()->text(), copied);
    EXPECT_EQ(said, QStringLiteral("Lines copied: 3"));
}

// The chosen key 5 matches no item, so the selection is not empty but there is still no line to
// copy.
TEST(CopyChosenLinesTest, NothingChosenOrGoneFromTheListCopiesNothing)
{
    // A known clipboard text shows that it was left alone, which an empty clipboard could not.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    const QList<Line> items = {{1, QStringLiteral("one")}};
    ListSelection<int> sel;
    sel.markStart(5);
    bool said = false;
    const QString copied = copyChosenLines<Line, int>(
        items, [](const Line& l) { return l.id; }, sel, [](const Line& l) { return l.text; }, english,
        [&](const QString&) { said = true; }, QStringLiteral(" | "));
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_FALSE(said);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

} // namespace
} // namespace qf
