/*
 * Runs the word study over pack databases copied into a temporary folder, so the words and counts
 * checked are actual pack data. SetUp() starts an AppState on those copies and waits until it is
 * ready; where the packs are not built, the tests are skipped. Each test calls show(), which puts
 * the view on the first page of a page stack, and then reads or clicks widgets by object name.
 * From there the tests follow the verse list, a related word and the separate sheet, and check the
 * user's history.
 */
#include "ui/original/StrongsView.h"

#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "data/user/UserStore.h"
#include "platform/net/NetGate.h"
#include "state/AppState.h"
#include "state/StartSequence.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "ui/original/OccurrencesPage.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/PageStack.h"
#include "ui/widgets/MoreInPlace.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// The word study over the carried packs, inside a page stack at a fixed size.
class StrongsViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The gate is one object for the whole process, so what an earlier test left in it is
        // cleared before the state is built.
        NetGate::instance().resetForTests();
#ifdef QF_PACKS_WORK
        const QString datasets = dir.path(u"root/datasets"_s);
        QDir().mkpath(datasets);
        for (const QString& name : {u"core.sqlite"_s, u"lang_en.sqlite"_s}) {
            // Copying fails when the source file is absent, which counts as a reason to skip and
            // not as a failure.
            if (!QFile::copy(QStringLiteral(QF_PACKS_WORK) + u'/' + name, datasets + u'/' + name))
                GTEST_SKIP() << "the carried packs are not built";
        }
        AppState::Options options;
        // Reports success without registering any font.
        options.fontRegistrar = [](const QByteArray&) { return true; };
        // Runs the postponed work on the next turn of the event loop, with no pause. Qt drops the
        // call if the context object is destroyed first.
        options.lull = [](QObject* context, std::function<void()> then) {
            QTimer::singleShot(0, context, std::move(then));
        };
        state = std::make_unique<AppState>(std::make_unique<test::FakePlatform>(dir.path(u"root"_s)),
                                           dir.path(u"assets"_s), std::move(options));
        bool done = false;
        state->start().init(false, false, [&done] { done = true; });
        // init() reports through its callback. qWaitFor() keeps the event loop turning meanwhile,
        // which the zero timers above need in order to fire.
        ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 10000));
        ASSERT_FALSE(state->startError());
#else
        GTEST_SKIP() << "the carried packs are not built";
#endif
    }

    void TearDown() override
    {
        // The scope was built on a reference to the state, so it has to go first.
        scope.reset();
        state.reset();
    }

    // Builds a new scope around the view. The stack and view pointers lead into that scope's
    // widgets and are of no use once it is reset. Any onClose in the arguments is replaced by one
    // that counts the calls.
    StrongsView& show(StrongsViewArgs args, int width = 480, int height = 800)
    {
        scope = std::make_unique<AppScope>(*state);
        auto* first = new QWidget;
        stack = new PageStack(first);
        scope->setChild(stack);
        args.onClose = [this] { ++closed; };
        view = new StrongsView(std::move(args), first);
        auto* layout = new QVBoxLayout(first);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        scope->resize(width, height);
        scope->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(scope.get()));
        view->rebuild();
        QCoreApplication::processEvents();
        return *view;
    }

    // A missing widget is recorded as a failure and null is returned, so a caller that goes on to
    // use the result checks it first. Where a widget should be absent, the tests ask
    // scope->findChild() instead.
    template <class T = QWidget> T* find(const QString& key) const
    {
        T* found = scope->findChild<T*>(key);
        EXPECT_TRUE(found) << key.toStdString();
        return found;
    }

    QString textOf(const QString& key) const
    {
        const QLabel* label = find<QLabel>(key);
        return label ? label->text() : QString();
    }

    // Saves a picture when QF_SCREENSHOTS names a folder.
    void shoot(const QString& name) const
    {
        const QString folder = qEnvironmentVariable("QF_SCREENSHOTS");
        if (!folder.isEmpty() && scope)
            scope->grab().save(folder + u'/' + name + u".png"_s);
    }

    test::TempDir dir;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AppScope> scope;
    PageStack* stack = nullptr;
    StrongsView* view = nullptr;
    int closed = 0;
};

} // namespace

TEST_F(StrongsViewTest, LovedInJohnThreeSixteenShowsTheStudyOfG25)
{
    show({{u"G25"_s}, u"en"_s, u"loved"_s, true, Ref{43, 3, 16}, std::nullopt, {}});
    EXPECT_EQ(textOf(u"strongs-chip"_s), u"G25"_s);
    EXPECT_FALSE(scope->findChild<QWidget*>(u"strongs-heading-G25"_s)) << "one number has no heading";
    EXPECT_EQ(textOf(u"ws-head-G25"_s), u"loved"_s);
    EXPECT_EQ(textOf(u"ws-lemma-G25"_s), u"ἀγαπάω"_s);
    EXPECT_TRUE(textOf(u"ws-translit-G25"_s).endsWith(u"(ag-ap-ah'-o)"_s)) << "transliteration and pronunciation";
    // G25 is rendered in more than eight words.
    auto* more = find<MoreInPlace>(u"ws-renderings-more-G25"_s);
    ASSERT_TRUE(more);
    EXPECT_TRUE(more->button()->text().startsWith(u"More ("_s));
    EXPECT_FALSE(textOf(u"ws-gloss-G25"_s).isEmpty());
    const QPushButton* count = find<QPushButton>(u"ws-count-G25"_s);
    ASSERT_TRUE(count);
    EXPECT_TRUE(count->text().contains(u" verses in "_s) && count->text().endsWith(u" books"_s))
        << count->text().toStdString();
    shoot(u"strongs-g25-480"_s);

    // The verse list opens over the first page, and one of its rows opens the reader.
    find<QPushButton>(u"ws-count-G25"_s)->click();
    // The click has to change the page at once. The cast gives null for any other kind of page,
    // which the next line catches.
    auto* page = qobject_cast<OccurrencesPage*>(stack->currentWidget());
    ASSERT_TRUE(page);
    // A lower bound, not an exact count. G25 is a Greek number, so its verses are in the New
    // Testament and the list starts with Matthew.
    EXPECT_GT(page->list()->count(), 100);
    EXPECT_TRUE(page->list()->item(0)->text().startsWith(u"Matthew"_s));
}

TEST_F(StrongsViewTest, TwoNumbersGetChipsAndHeadingsAndARelatedWordOpensInPlace)
{
    show({{u"H430"_s, u"G2316"_s}, u"en"_s, u"God"_s, true, std::nullopt, std::nullopt, {}}, 1280, 800);
    // The first number given is chosen at the start, as index 0; the click below moves the choice
    // to index 1.
    EXPECT_TRUE(find<QPushButton>(u"strongs-choice-H430"_s)->isChecked());
    EXPECT_FALSE(find<QPushButton>(u"strongs-choice-G2316"_s)->isChecked());
    EXPECT_TRUE(textOf(u"strongs-heading-H430"_s).startsWith(u"1 / 2"_s));
    EXPECT_TRUE(textOf(u"strongs-heading-G2316"_s).startsWith(u"2 / 2"_s));
    shoot(u"strongs-two-1280"_s);

    find<QPushButton>(u"strongs-choice-G2316"_s)->click();
    EXPECT_EQ(view->chosen(), 1);

    // Which words are related depends on the pack, so they are found by the start of their key and
    // the first is taken. Its number is what follows the prefix: "ws-related-G26" would give
    // "G26".
    const QList<QPushButton*> relatedWords = scope->findChildren<QPushButton*>(QRegularExpression(u"^ws-related-"_s));
    ASSERT_FALSE(relatedWords.isEmpty());
    QPushButton* related = relatedWords.first();
    const QString id = related->objectName().mid(QStringLiteral("ws-related-").size());
    related->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->focus(), id);
    // processEvents() leaves deferred deletions alone, so widgets given to deleteLater() could
    // still be found. This carries the deletions out before the chips are looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(scope->findChild<QWidget*>(u"strongs-choice-H430"_s)) << "no chips while one number is open";
    ASSERT_FALSE(state->user()->history(5).isEmpty());
    // The history gives the newest entry first, so opening the related word must have written this
    // one.
    EXPECT_EQ(state->user()->history(5).first().extra, id);
    find<QWidget>(u"strongs-back"_s);
    qobject_cast<QAbstractButton*>(scope->findChild<QWidget*>(u"strongs-back"_s))->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->focus());
    // Back leaves the related word and returns to the two numbers; it must not close the whole
    // view.
    EXPECT_EQ(closed, 0);
}

TEST_F(StrongsViewTest, OpeningTheSheetWritesOneStrongsLine)
{
    show({{u"G26"_s}, u"en"_s, {}, true, std::nullopt, std::nullopt, {}});
    // Taken after show(), so that any line written by opening the first view is not counted as the
    // sheet's.
    const qsizetype before = state->user()->history(50).size();
    showWordStudySheet(stack, {u"G25"_s, u"G26"_s}, u"en"_s, u"love"_s, Ref{43, 3, 16});
    QCoreApplication::processEvents();
    const QList<HistoryEntry> lines = state->user()->history(50);
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.first().kind, HistoryKind::Strongs);
    // Two numbers make a single history line, joined by a semicolon in the order given.
    EXPECT_EQ(lines.first().extra, u"G25;G26"_s);
    QWidget* sheet = nullptr;
    // The sheet is looked for among all top-level windows. The view on the page can carry the same
    // object name, so it is ruled out by its pointer.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = top->findChild<StrongsView*>(u"strongs-view"_s); found && found != view)
            sheet = found;
    }
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->findChild<QPushButton*>(u"strongs-choice-G26"_s));
}
