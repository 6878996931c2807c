// The real window on a fresh device, as a new reader would go: John 3, Psalm 23 and a search; the
// history tab (on the narrow window's bottom bar) then lists them newest first with the chapters'
// first words, and the reader's history tool opens the jump list, whose back arrow returns to the
// search and where tapping a read line moves the reader. With QF_SCREENSHOTS naming a folder, the
// tab with a filter and the jump list are saved there, wide and narrow.
#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "support/TempDataRoot.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

constexpr int kKeys = Qt::UserRole + 41;    // their element keys
constexpr int kHeading = Qt::UserRole + 42; // a day heading's text

QWidget* shown(const QString& key)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == key)
            return top;
        for (QWidget* widget : top->findChildren<QWidget*>(key))
            if (widget->isVisible())
                return widget;
    }
    return nullptr;
}

bool press(const QString& key)
{
    QWidget* widget = shown(key);
    if (!widget)
        return false;
    QTest::mouseClick(widget, Qt::LeftButton);
    QTest::qWait(200);
    return true;
}

QString bookShown()
{
    auto* book = qobject_cast<QAbstractButton*>(shown(u"reader-trail-book"_s));
    auto* chapter = qobject_cast<QAbstractButton*>(shown(u"reader-trail-chapter"_s));
    return book && chapter ? book->text() + u' ' + chapter->text() : QString();
}

// The rows of a history list from the top: each row's element keys, headings left out.
QList<QStringList> rowsOf(QAbstractItemView* list)
{
    QList<QStringList> rows;
    for (int i = 0; i < list->model()->rowCount(); ++i) {
        const QModelIndex index = list->model()->index(i, 0);
        if (!index.data(kHeading).isValid())
            rows.append(index.data(kKeys).toStringList() << index.data(Qt::DisplayRole).toString());
    }
    return rows;
}

void save(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("QF_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    for (const int width : {1280, 480}) {
        window.resize(width, 800);
        QTest::qWait(400);
        window.grab().save(folder + u"/%1-%2.png"_s.arg(name).arg(width));
    }
    window.resize(1280, 800);
    QTest::qWait(300);
}

TEST(HistoryTour, ANewReaderFindsWhatTheyReadNewestFirstAndMovesTheReaderFromTheJumpList)
{
    test::TempDataRoot dataRoot;
    host::MainWindow window;
    window.resize(1280, 800);
    window.show();
    window.startApp(QStringLiteral(QF_APP_LIBRARY));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            press(u"first-run-continue"_s);
            press(u"first-run-start"_s);
            return shown(u"reader"_s) != nullptr;
        },
        30000));

    window.takeArrival({u"quillfold"_s, u"qf:en/john/3"_s});
    ASSERT_TRUE(QTest::qWaitFor([] { return bookShown() == u"John 3"_s; }, 10000)) << bookShown().toStdString();
    QTest::qWait(1500);
    window.takeArrival({u"quillfold"_s, u"qf:en/psalms/23"_s});
    ASSERT_TRUE(QTest::qWaitFor([] { return bookShown().endsWith(u" 23"_s); }, 10000)) << bookShown().toStdString();
    QTest::qWait(1500);

    // A search.
    window.takeArrival({u"quillfold"_s, u"qf:q/en/love"_s});
    ASSERT_TRUE(QTest::qWaitFor([] { return shown(u"search-results"_s) != nullptr; }, 10000));
    QTest::qWait(1500);
    // Back to reading from the results: the search is kept.
    ASSERT_TRUE(press(u"search-to-reading"_s));
    ASSERT_TRUE(QTest::qWaitFor([] { return shown(u"reader-list"_s) != nullptr; }, 5000));
    QTest::qWait(1500);

    // The history tab is on the narrow window's bottom bar.
    window.resize(480, 800);
    ASSERT_TRUE(QTest::qWaitFor([] { return shown(u"nav-3"_s) != nullptr; }, 3000));
    ASSERT_TRUE(press(u"nav-3"_s));
    QAbstractItemView* list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (list = qobject_cast<QAbstractItemView*>(shown(u"history-list"_s))) != nullptr; }, 5000))
        << "the history tab shows its list";
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsOf(list).size() >= 3; }, 5000));
    const QList<QStringList> rows = rowsOf(list);
    QStringList titles;
    for (const QStringList& row : rows)
        titles << row.last();
    // Newest first: the search, then the psalm and John 3 (read lines, with their first words).
    const auto at = [&](const QString& part) {
        for (qsizetype i = 0; i < titles.size(); ++i)
            if (titles[i].contains(part))
                return int(i);
        return -1;
    };
    EXPECT_GE(at(u"love"_s), 0) << titles.join(u" | "_s).toStdString();
    EXPECT_GT(at(u"Psalm"_s), at(u"love"_s)) << titles.join(u" | "_s).toStdString();
    EXPECT_GT(at(u"John 3"_s), at(u"Psalm"_s)) << titles.join(u" | "_s).toStdString();
    for (const QString& read : {u"Psalm"_s, u"John 3"_s}) {
        const QStringList& keys = rows.at(at(read));
        EXPECT_TRUE(std::any_of(keys.begin(), keys.end(),
                                [](const QString& key) { return key.startsWith(u"history-words-"_s); }))
            << read.toStdString() << " shows its first words";
    }

    if (auto* filter = qobject_cast<QLineEdit*>(shown(u"history-filter"_s))) {
        filter->setFocus();
        QTest::keyClicks(filter, u"john 3"_s);
        QTest::qWait(800);
        save(window, u"history-tab-filter"_s);
        filter->clear();
        QTest::qWait(300);
    }

    // The reader's history tool: the jump list.
    window.resize(1280, 800);
    ASSERT_TRUE(QTest::qWaitFor([] { return shown(u"rail-0"_s) != nullptr; }, 3000));
    ASSERT_TRUE(press(u"rail-0"_s));
    // The toolbar's history tool, or in a wide window the jump list button beside its arrows.
    ASSERT_TRUE(press(u"reader-tool-history"_s) || press(u"history-button"_s));
    ASSERT_TRUE(QTest::qWaitFor([] { return shown(u"history-jump-list"_s) != nullptr; }, 5000));
    save(window, u"history-jump-list"_s);
    ASSERT_TRUE(QTest::qWaitFor([] { return shown(u"history-jump-list"_s) != nullptr; }, 5000));
    // Back from where history stands (the search): the search again, which closes the sheet.
    ASSERT_TRUE(press(u"history-sheet-back"_s));
    EXPECT_TRUE(QTest::qWaitFor([] { return shown(u"search-results"_s) != nullptr; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return shown(u"history-jump-list"_s) == nullptr; }, 3000));
    // From the reader once more: tapping John 3 in the list moves the reader there, the sheet open.
    ASSERT_TRUE(press(u"rail-0"_s));
    ASSERT_TRUE(press(u"reader-tool-history"_s) || press(u"history-button"_s));
    QAbstractItemView* jump = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (jump = qobject_cast<QAbstractItemView*>(shown(u"history-jump-list"_s))) != nullptr; }, 5000));
    QTest::qWait(300);
    int john = -1;
    for (int i = 0; i < jump->model()->rowCount() && john < 0; ++i)
        if (jump->model()->index(i, 0).data(Qt::DisplayRole).toString() == u"John 3:1"_s)
            john = i;
    ASSERT_GE(john, 0);
    const QRect row = jump->visualRect(jump->model()->index(john, 0));
    QTest::mouseClick(jump->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(QTest::qWaitFor([] { return bookShown() == u"John 3"_s; }, 5000)) << bookShown().toStdString();
    EXPECT_NE(shown(u"history-jump-list"_s), nullptr) << "a read line previews under the open sheet";
}

} // namespace
} // namespace qf
