// History rows: their measures as relations in a carried font offscreen (the title column's share
// of the room, line counts within their limits, the shared width map starting again), their element
// keys, the one real link button, taps, and a window listing a row of every kind, saved as images
// (light and dark, wide and narrow) into QF_SHOT_DIR when it is set.

#include "ui/history/rows/HistoryRow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "main/pages/history/HistoryStateParts.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/history/HistoryFixture.h"
#include "ui/history/rows/HistoryRowDelegate.h"
#include "ui/history/rows/HistoryRowModel.h"
#include "ui/history/rows/HistoryRowPlan.h"
#include "ui/history/rows/HistoryRowView.h"
#include "ui/history/words/HistoryWords.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf::test {
namespace {

// The carried Latin and Hebrew faces as the application font.
QFont carriedFont()
{
    // The font files are registered once per process and the family names kept, because each call
    // to addApplicationFont would load the file again. A missing or unreadable file gives -1 and
    // is passed over.
    static const QStringList families = [] {
        QStringList found;
        for (const char* path : {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                                 "/usr/share/fonts/truetype/noto/NotoSerifHebrew-Regular.ttf"}) {
            const int id = QFile::exists(QString::fromLatin1(path))
                               ? QFontDatabase::addApplicationFont(QString::fromLatin1(path))
                               : -1;
            if (id >= 0)
                found += QFontDatabase::applicationFontFamilies(id);
        }
        return found;
    }();
    // With neither file present the default family is kept at the same size. The checks therefore
    // compare widths and line counts as relations, not as pixel values of one face.
    QFont font;
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPointSizeF(10.5);
    // This sets the font for the whole application, so widgets made later in the same process use
    // it too.
    QApplication::setFont(font);
    return font;
}

HistoryRow rowOf(const HistoryEntry& entry)
{
    HistoryRow row;
    row.entry = entry;
    return row;
}

class HistoryRowTest : public HistoryFixture
{
protected:
    void SetUp() override
    {
        fonts = HistoryRowFonts::from(carriedFont(), 1.0);
        // The map of column widths is shared by all rows and outlives a test, so it is emptied
        // here. Otherwise the counts would depend on which tests ran before.
        HistoryRow::forgetColumnWidths();
    }

    // The entry is turned into the texts to draw, using the state's lookups and the fixture's
    // time, so start() must have run before this is called.
    HistoryRowContent content(const HistoryEntry& entry, bool words = true, bool current = false)
    {
        HistoryRow row = rowOf(entry);
        row.words = words;
        row.current = current;
        return row.content(historyLookups(*m_state), now);
    }

    HistoryRowFonts fonts;
};

TEST_F(HistoryRowTest, TheTitleColumnTakesItsShareOfTheRoom)
{
    AppState& state = start();
    LangDb* english = state.databases().lang(u"en"_s);
    const HistoryRowContent row = content(read(1, u"en"_s, {43, 3, 16}, {43, 3, 16}));
    ASSERT_TRUE(row.hasRightColumn());
    // The planner works out the room first and then asks this function how much of it the title
    // column takes.
    const HistoryRowPlan plan = planHistoryRow(row, fonts, 300, 70, [&](qreal room) {
        return HistoryRow::columnWidthFor(english, fonts.titleBase, fonts.scale, room);
    });
    // Of the 300, the 70 passed in and another 60 are taken off before the columns share the rest:
    // 300 - 70 - 60 = 170. The title column must then lie between 71.4 and 105.4.
    EXPECT_DOUBLE_EQ(plan.room, 170);
    EXPECT_GE(plan.titleColumn, 0.42 * 170);
    EXPECT_LE(plan.titleColumn, 0.62 * 170);
    // On a wide row the longest word of a book name decides, below the upper share.
    const qreal wide = HistoryRow::columnWidthFor(english, fonts.titleBase, 1.0, 1000);
    // The lower share wins here: 42 % of 1000 is 420, and the texts to fit need less.
    EXPECT_DOUBLE_EQ(wide, 420) << "\"150:176\" and \"Genesis\" are narrower than 42 % of 1000";
    EXPECT_GE(HistoryRow::columnWidthFor(english, fonts.titleBase, 1.0, 100), 42);
}

TEST_F(HistoryRowTest, LineCountsStayWithinTheirLimits)
{
    AppState& state = start();
    LangDb* english = state.databases().lang(u"en"_s);
    // 24 long words cannot fit the lines allowed on a narrow row, so this title has to be cut
    // there.
    const QString longTopic = u"Nave|"_s + QStringList(24, u"righteousness"_s).join(u' ');
    const HistoryEntry entries[] = {
        read(1, u"en"_s, {43, 3, 16}, {43, 3, 16}),
        other(2, HistoryKind::Topic, u"en"_s, longTopic),
        word(3, u"en"_s, Ref{43, 3, 16}, u"G25;G26|2|"_s + QStringList(12, u"loved"_s).join(u' ')),
        span(4, u"he"_s, {1, 1, 1}, {1, 1, 2}, 95),
    };
    for (const HistoryEntry& entry : entries) {
        for (const int width : {240, 300, 480, 800, 1280}) {
            SCOPED_TRACE((QString::number(entry.id) + u" at "_s + QString::number(width)).toStdString());
            const HistoryRowContent row = content(entry);
            const HistoryRowPlan plan = planHistoryRow(row, fonts, width, 70, [&](qreal room) {
                return HistoryRow::columnWidthFor(english, fonts.titleBase, fonts.scale, room);
            });
            // A title beside a right-hand column may take two to four lines and the column two to
            // three. A title alone may take two to three.
            if (row.hasRightColumn()) {
                EXPECT_GE(plan.titleLines, 2);
                EXPECT_LE(plan.titleLines, 4);
                EXPECT_GE(plan.rightLines, 2);
                EXPECT_LE(plan.rightLines, 3);
                // The columns may touch but not overlap.
                EXPECT_GE(plan.right.left(), plan.titleRect.right());
            } else {
                EXPECT_GE(plan.titleLines, 2);
                EXPECT_LE(plan.titleLines, 3);
            }
            // titleLines is the number of lines allowed and title holds the lines laid out, so a
            // short title has fewer lines than its limit.
            EXPECT_LE(plan.title.size(), plan.titleLines);
            EXPECT_GE(plan.height, 48);
            EXPECT_LE(plan.end.right(), width);
        }
    }
    // A topic of many words beside no right-hand column takes three lines on a narrow row.
    const HistoryRowPlan narrow = planHistoryRow(content(entries[1]), fonts, 300, 70, {});
    EXPECT_EQ(narrow.titleLines, 3);
    // The third line ends in an ellipsis, which shows that the rest of the topic was cut.
    EXPECT_TRUE(narrow.title.last().endsWith(u"…"_s));
}

TEST_F(HistoryRowTest, AWordStudyWithNothingBesideItHasNoRightHandColumn)
{
    AppState& state = start();
    // An id the lookups do not know has no word and no gloss to show, so the bare id is the title
    // and nothing stands beside it.
    const HistoryRowContent unknown = content(word(1, u"en"_s, std::nullopt, u"G9999"_s), false);
    EXPECT_FALSE(unknown.hasRightColumn());
    EXPECT_EQ(unknown.title, u"G9999"_s);
    // With a place the title is the verse, and the id with its original word moves to the language
    // line. Without one, as in the last check of this test, the id, the word and its
    // transliteration make up the title.
    const HistoryRowContent known = content(word(2, u"en"_s, Ref{43, 3, 16}, u"G25|4|loved"_s), false);
    EXPECT_TRUE(known.hasRightColumn());
    EXPECT_EQ(known.title, u"John 3:16"_s);
    EXPECT_EQ(known.langLine, u"G25 ἀγαπάω"_s);
    EXPECT_EQ(known.glosses, (QStringList{u"to love (in a social or moral sense)"_s}));
    EXPECT_EQ(content(word(3, u"en"_s, std::nullopt, u"G25"_s), false).title, u"G25 ἀγαπάω agapaō"_s);
    (void)state;
}

TEST_F(HistoryRowTest, LanguageLinesAndKeysCarryTheLine)
{
    start();
    // The span made from 5 has the id -5, so its keys have two hyphens: one from the key, one from
    // the sign. Its 90 seconds are shown as 2 min.
    const HistoryRowContent trail = content(span(5, u"en"_s, {43, 1, 1}, {43, 1, 2}, 90), true, true);
    EXPECT_EQ(trail.langLine, u"TEV · 2 min · You are here"_s);
    EXPECT_TRUE(trail.current && trail.lit());
    EXPECT_EQ(historyRowKeys(trail), (QStringList{u"history-title--5"_s, u"history-words--5"_s, u"history-date--5"_s,
                                                  u"history-time--5"_s, u"history-link--5"_s}));
    const HistoryRowContent closed = content(read(6, u"fr"_s, {43, 3, 1}, {43, 3, 1}));
    EXPECT_EQ(closed.langLine, u"fr"_s) << "a language that is not installed shows its code";
    // The words were asked for, but a language that is not installed has none to give, so the row
    // turns them off.
    EXPECT_FALSE(closed.words);

    HistoryRowContent snippet = content(read(7, u"en"_s, {43, 3, 16}, {43, 3, 16}));
    snippet.snippet = u"so loved"_s;
    snippet.trailing = HistoryTrailing::Ticked;
    // The snippet's key takes the place of the words' key, and a row ending in a tick has no link
    // key.
    EXPECT_EQ(historyRowKeys(snippet),
              (QStringList{u"history-title-7"_s, u"history-snippet-7"_s, u"history-date-7"_s, u"history-time-7"_s}));
    // A note makes the row a plain one. It keeps its title and link, and the keys for words, date
    // and time are gone.
    HistoryRow plain = rowOf(read(8, u"en"_s, {43, 3, 16}, {43, 3, 16}, u"v"_s));
    plain.note = u"A note"_s;
    const HistoryRowContent tagged = plain.content(historyLookups(*m_state), now);
    EXPECT_TRUE(tagged.plain);
    EXPECT_EQ(tagged.title, u"John 3:16"_s);
    EXPECT_EQ(historyRowKeys(tagged), (QStringList{u"history-title-8"_s, u"history-link-8"_s}));
}

// Each of the 70 rooms asked for is a different entry, so a map that never emptied would hold 70.
// It may start again at any point, since a width depends only on what is asked and can be worked
// out anew.
TEST_F(HistoryRowTest, TheWidthMapStartsAgainAndGivesTheSameWidths)
{
    AppState& state = start();
    LangDb* hebrew = state.databases().lang(u"he"_s);
    QList<qreal> first;
    for (int room = 100; room < 170; ++room)
        first.append(HistoryRow::columnWidthFor(hebrew, fonts.titleBase, 1.0, room));
    EXPECT_LE(HistoryRow::columnWidthCount(), 65);
    EXPECT_LT(HistoryRow::columnWidthCount(), 70) << "the map was emptied on the way";
    // Asked a second time, some widths have to be worked out again and must match the first
    // answer. Room 100 is at index 0 of the list, hence the subtraction.
    for (int room = 100; room < 170; ++room)
        EXPECT_DOUBLE_EQ(HistoryRow::columnWidthFor(hebrew, fonts.titleBase, 1.0, room), first.at(room - 100));
}

// A window listing a row of every kind.
class HistoryRowWindow : public HistoryRowTest
{
protected:
    HistoryRowView* mount(QSize size, bool dark)
    {
        // The view belongs to the window and the model to the view, so replacing the window
        // deletes those of an earlier mount. Pointers from that mount must not be used afterwards.
        window = std::make_unique<QWidget>();
        window->setPalette(paletteFor(dark ? ThemeMode::Dark : ThemeMode::Light));
        window->setAutoFillBackground(true);
        window->resize(size);
        auto* view = new HistoryRowView(historyLookups(*m_state), window.get());
        view->setGeometry(QRect(QPoint(), size));
        model = new HistoryRowModel(view);
        QList<HistoryRowContent> rows;
        auto add = [&](const HistoryEntry& entry, bool current = false, const QString& snippet = {}) {
            HistoryRow row = rowOf(entry);
            row.words = true;
            row.current = current;
            row.snippet = snippet;
            rows.append(row.content(historyLookups(*m_state), now));
        };
        // The time is moved back a day, so that the list holds more than one date.
        HistoryEntry yesterday = read(1, u"en"_s, {43, 3, 16}, {43, 3, 16}, u"v"_s);
        yesterday.time = now.addDays(-1);
        add(yesterday);
        add(read(2, u"he"_s, {1, 1, 1}, {1, 1, 1}), true);
        add(read(3, u"es"_s, {43, 3, 16}, {43, 3, 16}, u"v"_s), false, u"amó Dios al mundo"_s);
        add(word(4, u"en"_s, Ref{43, 3, 16}, u"G25;G26|4|loved"_s));
        add(word(5, u"en"_s, std::nullopt, u"H430"_s));
        add(other(6, HistoryKind::Topic, u"en"_s, u"Nave|Faith"_s));
        add(other(7, HistoryKind::Search, u"en"_s, u"love one another"_s, u"nt"_s));
        add(other(8, HistoryKind::Original, u"en"_s, u"1.1.1"_s));
        HistoryEntry older = span(9, u"en"_s, {43, 1, 1}, {43, 2, 3}, 420);
        older.time = QDateTime::fromString(u"2025-12-24T23:59:00Z"_s, Qt::ISODate);
        add(older);
        HistoryRow tagged = rowOf(read(10, u"en"_s, {19, 23, 1}, {19, 23, 1}, u"v"_s));
        tagged.note = u"Read this one at the bedside, slowly, and then again the next morning."_s;
        rows.append(tagged.content(historyLookups(*m_state), now));
        model->setRows(rows);
        view->setModel(model);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return view;
    }

    void save(const QString& name)
    {
        // Let the first words arrive and the rows repaint.
        QTest::qWait(50);
        QCoreApplication::processEvents();
        // Without QF_SHOT_DIR the images go into the fixture's own folder. The folder is made
        // first because saving an image does not create it.
        const QString folder = qEnvironmentVariable("QF_SHOT_DIR", m_dir.path(u"shots"_s));
        QDir().mkpath(folder);
        EXPECT_TRUE(window->grab().save(folder + u'/' + name + u".png"_s));
    }

    std::unique_ptr<QWidget> window;
    HistoryRowModel* model = nullptr;
};

TEST_F(HistoryRowWindow, RowsOfEveryKindLightAndDarkWideAndNarrow)
{
    start();
    for (const bool dark : {false, true}) {
        for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            HistoryRowView* view = mount(size, dark);
            QSignalSpy answered(&historyWordsOf(*m_state), &HistoryWords::answered);
            // The size and theme are part of the name, as in history-rows-480-dark, so the four
            // images do not overwrite one another.
            save(u"history-rows-%1-%2"_s.arg(size.width()).arg(dark ? u"dark"_s : u"light"_s));
            for (int i = 0; i < model->rowCount(); ++i)
                EXPECT_GT(view->visualRect(model->index(i)).height(), 40) << i;
        }
    }
}

TEST_F(HistoryRowWindow, OnlyTheHoveredOrFocusedRowHasARealLinkButton)
{
    start();
    HistoryRowView* view = mount({480, 800}, false);
    // A focused row keeps its button without the pointer, so the focus is taken away before
    // checking that no button shows.
    view->clearFocus();
    QTest::mouseMove(view->viewport(), QPoint(5, view->viewport()->height() - 5));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->linkButton()->isVisible(); }, 1000))
        << "below the rows, without focus: no button";
    const QModelIndex third = model->index(2);
    QTest::mouseMove(view->viewport(), view->visualRect(third).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->linkButton()->isVisible(); }, 1000));
    EXPECT_EQ(view->linkButton()->objectName(), u"history-link-3"_s);
    // One button serves the whole list and moves from row to row, taking its object name from the
    // line it stands on. Links of the other rows are only drawn.
    EXPECT_EQ(window->findChildren<QToolButton*>().size(), 1);
    EXPECT_TRUE(historyRowKeysAt(third).contains(u"history-link-3"_s));
    EXPECT_TRUE(historyRowKeysAt(third).contains(u"history-snippet-3"_s));

    QSignalSpy taps(view, &HistoryRowView::tapped);
    QSignalSpy holds(view, &HistoryRowView::longPressed);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(model->index(0)).center());
    ASSERT_EQ(taps.count(), 1);
    EXPECT_EQ(taps.at(0).at(0).toModelIndex().row(), 0);
    // The point is in the viewport's coordinates and the event goes to the viewport, since that is
    // where an item view receives its menu events.
    const QPoint second = view->visualRect(model->index(1)).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, second, view->viewport()->mapToGlobal(second));
    QApplication::sendEvent(view->viewport(), &menu);
    ASSERT_EQ(holds.count(), 1);
    EXPECT_EQ(holds.at(0).at(0).toModelIndex().row(), 1);

    // The keyboard moves the focused row, and the button with it.
    view->setFocus();
    // Making a row current moves the button to it but is not a tap. The Return key below brings
    // the count from 1 to 2.
    view->setCurrentIndex(model->index(5));
    EXPECT_EQ(view->linkRow().row(), 5);
    EXPECT_EQ(view->linkButton()->objectName(), u"history-link-6"_s);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(taps.count(), 2);
}

TEST_F(HistoryRowWindow, TheRowTheKeyboardStandsOnIsOutlined)
{
    start();
    HistoryRowView* view = mount({480, 800}, false);
    window->activateWindow();
    // A widget has the focus only while its window is active, so without this wait the outline
    // might not be drawn.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QColor primary = colorsOf(view).primary;
    // The share of the row's left edge drawn in the primary colour.
    const auto edgeInk = [&](int row) {
        QCoreApplication::processEvents();
        const QImage image = view->viewport()->grab().toImage();
        const QRect rect = view->visualRect(model->index(row));
        int inked = 0;
        // Six pixels are left out at the top and the bottom, so that the row's ends and its
        // neighbours do not count. For a row 50 high, 37 pixels are looked at and divided by 38,
        // so a full edge gives about 0.97.
        for (int y = rect.top() + 6; y < rect.bottom() - 6; ++y) {
            const QColor c = image.pixelColor(1, y);
            // A pixel counts as primary when its red, green and blue differences add up to less
            // than 60, which lets slightly blended pixels through. The comparison adds 1 or 0.
            inked += std::abs(c.red() - primary.red()) + std::abs(c.green() - primary.green()) +
                         std::abs(c.blue() - primary.blue()) <
                     60;
        }
        return double(inked) / std::max(1, rect.height() - 12);
    };
    view->setFocus();
    view->setCurrentIndex(model->index(3));
    EXPECT_GT(edgeInk(3), 0.8);
    EXPECT_LT(edgeInk(4), 0.1);
    view->clearFocus();
    EXPECT_LT(edgeInk(3), 0.1) << "without the focus the row is not marked";
}

// A long list that measures only the rows near the view: rows are made and measured as they come
// into view, those shown have their real heights, and measuring rows above the view moves nothing
// on screen.
TEST_F(HistoryRowWindow, ALongListMeasuresAndMakesOnlyTheRowsNearTheView)
{
    start();
    window = std::make_unique<QWidget>();
    window->resize(480, 400);
    auto* view = new HistoryRowView(historyLookups(*m_state), window.get());
    view->setGeometry(window->rect());
    // Set before the model is attached, so that the first layout already measures only what is
    // near the view.
    view->setMeasuringOnlyShown(true);
    model = new HistoryRowModel(view);
    constexpr int kRows = 400;
    QList<HistoryListItem> items;
    for (int i = 0; i < kRows; ++i) {
        HistoryListItem item;
        // The items carry just an id. The content is made by the function below when the model
        // asks for it, and the counter shows how often that was.
        item.row.id = i + 1;
        items.append(item);
    }
    int made = 0;
    model->setItems(items, [&](int index) {
        ++made;
        HistoryRowContent row = content(read(index + 1, u"en"_s, {43, 3, 16}, {43, 3, 16}, u"v"_s), false);
        // Every fifth row has a title of several lines.
        if (index % 5 == 0) {
            row.title = u"A title long enough to wrap onto several lines in a narrow list, and on and on, "
                        u"past the third line of the row"_s;
            row.langLine = u"English"_s;
        }
        return row;
    });
    view->setModel(model);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();

    HistoryRowDelegate& rows = view->rowDelegate();
    const int width = view->viewport()->width();
    // The height is planned afresh from the row's content at the present width, so it does not
    // rest on what the view has stored.
    auto realHeight = [&](int row) {
        return rows.planFor(model->index(row).data(historyRole::content).value<HistoryRowContent>(), width).height;
    };
    auto checkShown = [&] {
        for (int row = 0; row < kRows; ++row) {
            const QRect rect = view->visualRect(model->index(row));
            // Rows wholly above or below the viewport are skipped, as their heights may still be
            // estimates.
            if (rect.bottom() < 0 || rect.top() > view->viewport()->height())
                continue;
            EXPECT_TRUE(rows.measured(model->index(row))) << row;
            EXPECT_EQ(rect.height(), realHeight(row)) << row;
        }
    };
    checkShown();
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 40) << "rows far from the view are made";
    // Row 200 is far below a view 400 high, so it must still be without a measured height.
    EXPECT_FALSE(rows.measured(model->index(kRows / 2)));
    EXPECT_GT(realHeight(0), realHeight(1)) << "the long title wraps";

    // Jumping to the middle, then stepping up: a row on screen moves by the step and no more.
    QScrollBar* bar = view->verticalScrollBar();
    // The jump passes over rows that were never measured, so the rows above the new position have
    // only estimated heights. Stepping up brings them into view one after another.
    bar->setValue(bar->maximum() / 2);
    checkShown();
    for (int step = 0; step < 20; ++step) {
        const QModelIndex watched = view->indexAt(QPoint(10, view->viewport()->height() / 2));
        ASSERT_TRUE(watched.isValid());
        const int top = view->visualRect(watched).top();
        // The bar's value is read anew at each step, because measuring rows above the view may
        // shift it. Whatever it becomes, a step of 60 up must put the watched row exactly 60 lower
        // on screen.
        bar->setValue(bar->value() - 60);
        EXPECT_EQ(view->visualRect(watched).top(), top + 60) << step;
    }
    checkShown();
    // The jump and 20 steps of 60, 1200 pixels in all, still leave fewer than 200 contents made,
    // so the rows jumped over were not filled in.
    EXPECT_LT(made, kRows / 2);
}

} // namespace
} // namespace qf::test
