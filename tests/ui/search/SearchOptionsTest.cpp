/*
 * Checks how the search options are laid out and summed up, and how their scroll bars look. The
 * option lines, the summary and the choice of Bibles are computed from plain fields and results,
 * so those tests need no widgets; texts() hands them predictable words. The last test builds a
 * real chip row and options panel on a shown page and asks the style for the geometry of their
 * scroll bars.
 */
#include "ui/search/SearchOptions.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

#include "ui/search/ChipRows.h"
#include "ui/search/SearchOptionsPanel.h"
#include "ui/widgets/controls/ThinScrollBars.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// Texts come back as their own keys and editions as "name:" with the code, so a check shows which
// text was asked for. Only book 43 has a name.
OptionTexts texts()
{
    OptionTexts t;
    t.text = [](const QString& key) { return key; };
    t.langWords = [](const QString& code) { return u"name:"_s + code; };
    t.bookName = [](int book) { return book == 43 ? u"John"_s : QString(); };
    return t;
}

// The pairs are rows and columns. The cases fit a limit of eight to a row, with the entries then
// spread evenly: 9 needs two rows, so five columns, and 17 needs three rows, so six columns.
TEST(SearchOptions, BibleGridShapes)
{
    EXPECT_EQ(bibleGrid(1), std::make_pair(1, 1));
    EXPECT_EQ(bibleGrid(8), std::make_pair(1, 8));
    EXPECT_EQ(bibleGrid(9), std::make_pair(2, 5));
    EXPECT_EQ(bibleGrid(10), std::make_pair(2, 5));
    EXPECT_EQ(bibleGrid(17), std::make_pair(3, 6));
}

TEST(SearchOptions, TheLastBibleIsNeverDropped)
{
    // The answer has two levels. An empty outer optional refuses the change, as when the only
    // chosen Bible is tapped; an empty inner one accepts it and means that the primary stands
    // alone without a stored choice; otherwise the inner set is the new choice.
    EXPECT_EQ(toggledBibles({u"es"_s}, u"es"_s, u"en"_s), std::nullopt);
    // Back to the primary alone: none.
    const auto primaryAlone = toggledBibles({u"en"_s, u"es"_s}, u"es"_s, u"en"_s);
    ASSERT_TRUE(primaryAlone.has_value());
    EXPECT_FALSE(primaryAlone->has_value());
    EXPECT_EQ(toggledBibles({u"en"_s}, u"es"_s, u"en"_s),
              std::optional<std::optional<QSet<QString>>>(QSet<QString>{u"en"_s, u"es"_s}));
}

TEST(SearchOptions, LinesAndSummaryFollowTheFields)
{
    SearchFields fields;
    SearchResults results;
    results.candidates = {u"en"_s};
    results.searched = {u"en"_s};
    results.bookName = u"John"_s;
    results.bookShort = u"Jn"_s;
    results.scopeBook = 43;
    results.scopeChapter = 3;
    results.width = Width::Chapter;
    fields.width = Width::Chapter;
    // One edition gives four lines, with no line for choosing Bibles.
    QList<OptionLine> lines = optionLines(fields, results, texts());
    QStringList keys;
    for (const OptionLine& line : lines)
        keys << line.key;
    EXPECT_EQ(keys, (QStringList{u"line-type"_s, u"line-where"_s, u"line-narrow"_s, u"line-sort"_s}));
    // This refers into `lines`, so it must not be used once `lines` is filled again further down.
    const OptionLine& where = lines[1];
    ASSERT_EQ(where.chips.size(), 5);
    EXPECT_EQ(where.chips[4].key, u"scope-chapter"_s);
    EXPECT_TRUE(where.chips[4].selected);
    EXPECT_EQ(where.chips[4].shortText, u"John 3"_s);
    EXPECT_EQ(where.compact[4].shortText, u"Jn 3"_s);
    // With a single edition the summary starts at the scope; no edition is named.
    EXPECT_EQ(summaryOf(fields, results, texts(), true, u"en"_s),
              (QStringList{u"John 3"_s, u"app.search_btn_all"_s, u"app.order_bible"_s}));

    // Several editions: the grid line; pattern mode: no sort line and no order item.
    results.severalReadable = true;
    results.candidates = {u"en"_s, u"es"_s};
    results.searched = {u"en"_s, u"es"_s};
    results.chipLabels = {{u"en"_s, u"EN"_s}, {u"es"_s, u"ES"_s}};
    results.patternMode = true;
    fields.mode = MatchMode::Pattern;
    lines = optionLines(fields, results, texts());
    EXPECT_EQ(lines.last().key, u"line-bible"_s);
    EXPECT_TRUE(lines.last().grid);
    // The flag chooses between the short chip labels and the full names. Either way the editions
    // now come first, ahead of the scope.
    EXPECT_EQ(summaryOf(fields, results, texts(), true, u"en"_s).front(), u"EN + ES"_s);
    EXPECT_EQ(summaryOf(fields, results, texts(), false, u"en"_s).front(), u"name:en, name:es"_s);
    EXPECT_EQ(summaryOf(fields, results, texts(), true, u"en"_s).last(), u"app.search_btn_pattern"_s);
}

// The sideways chip row and the options panel scroll on the program's thin bars, not the style's
// bars with their arrow buttons.
TEST(SearchScrollBars, TheChipRowAndTheOptionsPanelHaveThinBarsWithoutArrows)
{
    QWidget page;
    QList<QWidget*> chips;
    for (int i = 0; i < 30; ++i)
        chips.append(compactChip(u"Chip %1"_s.arg(i), u"chip-%1"_s.arg(i), nullptr));
    // With false as its second argument chipRow() gives a scrolling row, which the cast relies on.
    // Thirty chips are far wider than the 400 pixels of the page.
    auto* row = qobject_cast<QScrollArea*>(chipRow(chips, false, &page));
    ASSERT_NE(row, nullptr);
    auto* panel = new SearchOptionsPanel(&page);
    page.resize(400, 300);
    page.show();
    for (QScrollBar* bar : {row->horizontalScrollBar(), panel->verticalScrollBar()}) {
        SCOPED_TRACE(bar->orientation() == Qt::Horizontal ? "chip row" : "options panel");
        const QSize hint = bar->sizeHint();
        // Thickness is the height of a horizontal bar but the width of a vertical one.
        EXPECT_LE(bar->orientation() == Qt::Horizontal ? hint.height() : hint.width(), kThinScrollBar);
        // The option is filled in by hand because QScrollBar keeps its own initStyleOption()
        // protected. The range and page step describe a bar that can really scroll, and all parts
        // are asked for, so an empty arrow rectangle comes from the style and not from the option.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.rect =
            bar->orientation() == Qt::Horizontal ? QRect(0, 0, 300, kThinScrollBar) : QRect(0, 0, kThinScrollBar, 300);
        option.minimum = 0;
        option.maximum = 100;
        option.pageStep = 10;
        option.subControls = QStyle::SC_All;
        for (const QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
            EXPECT_TRUE(bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty());
    }
}

} // namespace
} // namespace qf
