/*
 * Drives the word study by clicks and direct calls inside a page stack over the carried packs,
 * then reads the outcome from named widgets, the history, the view's focus and chosen number, and
 * the messenger. `show` puts a new window in the fields `scope`, `stack` and `view`, and the
 * lookup helpers search whichever scope is there. Audio, network and offline state live in
 * process-wide objects, which SetUp resets before each test. Parts of a study may be built in
 * later turns of the event loop, so tests turn it or wait before they check, and flush deferred
 * deletes before they trust that an old widget is gone.
 */
#include "ui/original/wordstudy/StrongsView.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "data/audio/playback/AudioFocus.h"
#include "data/audio/words/HeShards.h"
#include "data/audio/words/LemmaAudioController.h"
#include "data/audio/words/ReaderIndex.h"
#include "data/scripture/LangDb.h"
#include "data/user/SettingsTable.h"
#include "data/user/UserStore.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/original/WordStudyOpeners.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "support/audio/FakeAudioBackend.h"
#include "ui/CarriedStart.h"
#include "ui/original/wordstudy/HeaderButtons.h"
#include "ui/original/wordstudy/LinkedText.h"
#include "ui/original/wordstudy/NoStrongsView.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/PageStack.h"
#include "ui/shell/sheets/LowerSheet.h"
#include "ui/verse/VerseListScreen.h"
#include "ui/widgets/controls/MoreInPlace.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

// The word study over the carried packs, inside a page stack at a fixed size.
class StrongsViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These objects outlive a test, so an offline switch or a reader index left by the last
        // one would otherwise change this one.
        NetGate::instance().resetForTests();
        AudioFocus::instance().resetForTests();
        RequestList::instance().resetForTests();
        ReaderIndex::instance().resetForTests(QString());
        HeShards::instance().resetForTests(QString(), QString());
        // Taken before the skips below, because TearDown runs after a skip too and puts this value
        // back.
        clipDefaults = LemmaAudioController::defaults();
#ifdef QF_PACKS_WORK
        test::CarriedStart started =
            test::startOnCarriedPacks(QStringLiteral(QF_PACKS_WORK), dir.path(u"root"_s), dir.path(u"assets"_s));
        // No state at all skips the test, while a start that began but did not finish, or ended in
        // an error, fails it. Either way the test body does not run.
        if (!started.state)
            GTEST_SKIP() << "the carried packs are not built";
        state = std::move(started.state);
        ASSERT_TRUE(started.finished);
        ASSERT_FALSE(state->startError());
#else
        GTEST_SKIP() << "the carried packs are not built";
#endif
    }

    void TearDown() override
    {
        // The widgets go before the state, since the view works on sources and openers taken from
        // it. After a skipped SetUp both pointers are null and the resets do nothing.
        scope.reset();
        state.reset();
        LemmaAudioController::setDefaults(clipDefaults);
        NetGate::instance().resetForTests();
        AudioFocus::instance().resetForTests();
    }

    // Word clips play through a fake player from `site`.
    void clipsFrom(const QString& site)
    {
        // The tests call this before `show`, as it sets the defaults for controllers and not the
        // options of one already made. Whoever calls the factory owns the player; `backend` only
        // borrows the latest one and stays null until a player is asked for.
        LemmaAudioController::Options options;
        options.site = site;
        options.makeBackend = [this] {
            auto made = std::make_unique<test::FakeAudioBackend>();
            backend = made.get();
            return made;
        };
        LemmaAudioController::setDefaults(std::move(options));
    }

    // An installed pack of one voice holding one clip.
    void installClip(const QString& set, const QString& id)
    {
        // The folder lies under the root that SetUp started the state on: set "strongs" with id
        // "G25" gives root/audio/strongs/G25.m4a. The 64 equal bytes are what a test later
        // recognizes as the source of the player. A failed ASSERT leaves only this helper, not the
        // test that called it.
        const QString folder = dir.path(u"root/audio/"_s + set);
        QDir().mkpath(folder);
        QFile index(folder + u"/index.json"_s);
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write(R"({"built_at":"2026-01-01"})");
        QFile clip(folder + u'/' + id + u".m4a"_s);
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
        clip.write(QByteArray(64, 'k'));
    }

    QString said() const
    {
        // A hidden messenger counts as silent, so a message that has already gone cannot pass for
        // a new one.
        const Messenger* messenger = scope->findChild<Messenger*>();
        return messenger && messenger->isVisible() ? messenger->text() : QString();
    }

    StrongsView& show(StrongsViewArgs args, int width = 480, int height = 800)
    {
        // The assignment destroys the window of an earlier `show`, and `stack` and `view` point
        // into the old one until they are set below. Any onClose the caller put into the arguments
        // is replaced by the counter.
        scope = std::make_unique<AppScope>();
        auto* first = new QWidget;
        stack = new PageStack(first);
        new Messenger(first);
        scope->setChild(stack);
        args.onClose = [this] { ++closed; };
        view = new StrongsView(wordStudySources(*state), StateOpeners::of(*state), std::move(args), first);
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

    template <class T = QWidget> T* find(const QString& key) const
    {
        // Searches the whole scope, so pages opened over the first one are covered too. A missing
        // widget is reported here without ending the test, which is why some tests call this
        // alone, only to check that a widget exists.
        T* found = scope->findChild<T*>(key);
        EXPECT_TRUE(found) << key.toStdString();
        return found;
    }

    QString textOf(const QString& key) const
    {
        // A missing label has already failed the test in `find`; the empty text only lets the
        // remaining checks run.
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

    // Declared first and so destroyed last, after the state that was started on folders inside it.
    test::TempDir dir;
    LemmaAudioController::Options clipDefaults;
    test::FakeAudioBackend* backend = nullptr;
    std::unique_ptr<AppState> state;
    std::unique_ptr<AppScope> scope;
    PageStack* stack = nullptr;
    StrongsView* view = nullptr;
    // `show` does not set this back, so it counts over all the views one test opens.
    int closed = 0;
};

} // namespace

TEST_F(StrongsViewTest, LovedInJohnThreeSixteenShowsTheStudyOfG25)
{
    // Books count from one, so Ref{43, 3, 16} is John 3:16 and Ref{1, 1, 1} further down is
    // Genesis 1:1.
    show({{u"G25"_s}, u"en"_s, u"loved"_s, true, Ref{43, 3, 16}, std::nullopt, {}});
    EXPECT_EQ(textOf(u"strongs-chip"_s), u"G25"_s);
    // Absence is checked with findChild itself, because `find` would report the missing widget as
    // a failure.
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

    // The verse list opens over the first page, with the number's words marked.
    find<QPushButton>(u"ws-count-G25"_s)->click();
    // The cast gives null if the stack shows any other page, so it checks the kind of page as well
    // as the opening.
    auto* page = qobject_cast<VerseListScreen*>(stack->currentWidget());
    ASSERT_TRUE(page);
    const QAbstractItemModel* rows = page->list()->model();
    EXPECT_GT(rows->rowCount(), 100);
    EXPECT_TRUE(rows->index(0, 0).data().toString().startsWith(u"Matthew"_s));
    // Runs the list's own marking on the first verse with the number that was asked for: no marks
    // would mean a verse is listed without a word that carries G25.
    const auto [text, marked] = VerseListScreen::highlightTagged(page->units().first().text, u"G25"_s);
    EXPECT_FALSE(marked.isEmpty()) << text.toStdString();
}

TEST_F(StrongsViewTest, TwoNumbersGetChipsAndHeadingsAndARelatedWordOpensInPlace)
{
    show({{u"H430"_s, u"G2316"_s}, u"en"_s, u"God"_s, true, std::nullopt, std::nullopt, {}}, 1280, 800);
    // The first of the numbers is the chosen one at the start; a click on the other chip moves
    // `chosen` to index 1.
    EXPECT_TRUE(find<QPushButton>(u"strongs-choice-H430"_s)->isChecked());
    EXPECT_FALSE(find<QPushButton>(u"strongs-choice-G2316"_s)->isChecked());
    EXPECT_TRUE(textOf(u"strongs-heading-H430"_s).startsWith(u"1 / 2"_s));
    EXPECT_TRUE(textOf(u"strongs-heading-G2316"_s).startsWith(u"2 / 2"_s));
    shoot(u"strongs-two-1280"_s);

    find<QPushButton>(u"strongs-choice-G2316"_s)->click();
    EXPECT_EQ(view->chosen(), 1);

    const QList<QPushButton*> relatedWords = scope->findChildren<QPushButton*>(QRegularExpression(u"^ws-related-"_s));
    ASSERT_FALSE(relatedWords.isEmpty());
    QPushButton* related = relatedWords.first();
    // The button's name ends in the number it opens, so the test follows whatever the pack lists
    // first instead of fixing a number.
    const QString id = related->objectName().mid(QStringLiteral("ws-related-").size());
    related->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(view->focus(), id);
    // The chips of the two-number study may still be waiting for their deletion, and findChild
    // would see them until then.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(scope->findChild<QWidget*>(u"strongs-choice-H430"_s)) << "no chips while one number is open";
    ASSERT_FALSE(state->user()->history(5).isEmpty());
    EXPECT_EQ(state->user()->history(5).first().extra, id);
    find<QWidget>(u"strongs-back"_s);
    qobject_cast<QAbstractButton*>(scope->findChild<QWidget*>(u"strongs-back"_s))->click();
    QCoreApplication::processEvents();
    // The back button returns to the study the view was opened with. It clears the focus and does
    // not ask the owner to close.
    EXPECT_FALSE(view->focus());
    EXPECT_EQ(closed, 0);
}

TEST_F(StrongsViewTest, AnotherWordShownInTheSameViewStartsFromTheTopWithItsOwnStudy)
{
    show({{u"G25"_s}, u"en"_s, u"loved"_s, false, Ref{43, 3, 16}, std::nullopt, {}}, 360, 800);
    auto* scroll = find<QScrollArea>(u"strongs-scroll"_s);
    ASSERT_TRUE(scroll);
    view->openInPlace(u"G5368"_s);
    QCoreApplication::processEvents();
    // Looked up again after each change of study, so the test does not depend on the scroll area
    // surviving a rebuild.
    scroll = find<QScrollArea>(u"strongs-scroll"_s);
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // Without a real scroll away from the top, the check for 0 at the end would prove nothing. The
    // narrow width makes the column long enough for one.
    ASSERT_GT(scroll->verticalScrollBar()->value(), 0);
    view->showWord({u"G2316"_s, u"G3588"_s}, u"en"_s, u"God,"_s, Ref{43, 3, 16});
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view->focus());
    EXPECT_EQ(view->chosen(), 0);
    EXPECT_FALSE(scope->findChild<QWidget*>(u"ws-lemma-G25"_s)) << "the last word's study is gone";
    EXPECT_EQ(textOf(u"ws-lemma-G2316"_s), u"θεός"_s);
    EXPECT_TRUE(find<QPushButton>(u"strongs-choice-G2316"_s)->isChecked());
    scroll = find<QScrollArea>(u"strongs-scroll"_s);
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    EXPECT_EQ(closed, 0);
}

TEST_F(StrongsViewTest, OpeningTheSheetWritesOneStrongsLine)
{
    show({{u"G26"_s}, u"en"_s, {}, true, std::nullopt, std::nullopt, {}});
    // Counted after the first view is up, so that only lines written by the sheet add to it. The
    // number must stay below the limit of 50, or one more line would not show in the size.
    const qsizetype before = state->user()->history(50).size();
    showWordStudySheet(stack, *state, {u"G25"_s, u"G26"_s}, u"en"_s, u"love"_s, Ref{43, 3, 16});
    QCoreApplication::processEvents();
    const QList<HistoryEntry> lines = state->user()->history(50);
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.first().kind, HistoryKind::Strongs);
    // One line stands for the whole tapped word: its numbers are joined by a semicolon in their
    // given order.
    EXPECT_EQ(lines.first().extra, u"G25;G26"_s);
    QWidget* sheet = nullptr;
    // The sheet is looked for in every top-level window. Both studies carry the same object name,
    // so the one that is not `view` must be the sheet's.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = top->findChild<StrongsView*>(u"strongs-view"_s); found && found != view)
            sheet = found;
    }
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->findChild<QPushButton*>(u"strongs-choice-G26"_s));
}

TEST_F(StrongsViewTest, OfflineAnInstalledClipPlaysAndASiteClipSaysSoWithoutARequest)
{
    // The server really runs and is set as the site, so a count of zero requests at the end shows
    // that the offline setting held them back, not that there was nowhere to send them.
    test::LocalHttpServer server;
    ASSERT_TRUE(server.start());
    clipsFrom(server.baseUrl());
    installClip(u"strongs"_s, u"G25"_s);
    NetGate::instance().setOffline(true);
    show({{u"G25"_s}, u"en"_s, u"loved"_s, true, Ref{43, 3, 16}, std::nullopt, {}});

    find<QPushButton>(u"audio-strongs-G25"_s)->click();
    // The player is made only when it is needed, so the pointer is tested before its calls are
    // read.
    ASSERT_TRUE(QTest::qWaitFor([this] { return backend && backend->calls.contains(u"resume"_s); }, 3000));
    // These are the bytes `installClip` wrote, which shows that the clip came from the installed
    // pack.
    EXPECT_EQ(backend->source, QByteArray(64, 'k'));
    EXPECT_EQ(view->audio().playingKey(), u"G25/strongs"_s);

    find<QPushButton>(u"audio-modern-G25"_s)->click();
    EXPECT_TRUE(QTest::qWaitFor([this] { return said().startsWith(u"The Offline setting is on."_s); }, 3000))
        << said().toStdString();
    EXPECT_EQ(server.totalRequests(), 0);
    // Asking for the second voice also ends the first: no clip counts as playing after the
    // refusal.
    EXPECT_TRUE(view->audio().playingKey().isEmpty());
}

TEST_F(StrongsViewTest, ClipMessagesNameAMissingClipAndAMissingSite)
{
    test::LocalHttpServer server;
    ASSERT_TRUE(server.start());
    clipsFrom(server.baseUrl());
    show({{u"G25"_s}, u"en"_s, u"loved"_s, true, Ref{43, 3, 16}, std::nullopt, {}});
    find<QPushButton>(u"audio-modern-G25"_s)->click();
    EXPECT_TRUE(QTest::qWaitFor([this] { return said() == u"No clip for this entry"_s; }, 5000))
        << said().toStdString();
    // One click costs two requests for the same path. The second is a HEAD, and the message about
    // the missing clip comes after it.
    EXPECT_EQ(server.requestCount(u"/assets/audio/lemma/modern/G25.m4a"_s), 2) << "the clip, then HEAD";
    EXPECT_EQ(server.requests().last().method, QByteArray("HEAD"));

    // The first view goes before the defaults change, so its controller can add nothing to the
    // count taken below.
    scope.reset();
    clipsFrom(QString());
    show({{u"G25"_s}, u"en"_s, u"loved"_s, true, Ref{43, 3, 16}, std::nullopt, {}});
    // The first half already made requests, so the end is compared with this number and not with
    // zero.
    const int before = server.totalRequests();
    find<QPushButton>(u"audio-strongs-G25"_s)->click();
    EXPECT_TRUE(QTest::qWaitFor([this] { return said() == u"No audio site is set"_s; }, 3000)) << said().toStdString();
    // The reader's recording says the same, not that a connection is missing.
    if (auto* ask = find<QPushButton>(u"audio-reader-ask-G25"_s)) {
        // The expected text is the same as the last one. Hiding the messenger makes `said` empty,
        // so only a new message can end the wait.
        scope->findChild<Messenger*>()->hide();
        ask->click();
        EXPECT_TRUE(QTest::qWaitFor([this] { return said() == u"No audio site is set"_s; }, 3000))
            << said().toStdString();
    }
    EXPECT_EQ(server.totalRequests(), before);
}

TEST_F(StrongsViewTest, TheVersesFormsGetTheirRowAndTheHebrewEntryItsReaderControls)
{
    show({{u"H430"_s}, u"en"_s, u"God"_s, true, Ref{1, 1, 1}, std::nullopt, {}});
    EXPECT_TRUE(find<QLabel>(u"ws-here-label-H430"_s) || find<QLabel>(u"ws-same-root-H430"_s));
    find<QWidget>(u"ws-audio-H430"_s);
    find<QPushButton>(u"audio-strongs-H430"_s);
    // The label is compared with the translated text for Hebrew, so a change of wording in the
    // language file does not break the test.
    EXPECT_EQ(find<QPushButton>(u"audio-modern-H430"_s)->text(), state->t(u"app.audio_modern_he"_s));
    find<QWidget>(u"he-reader-row-H430"_s);
    shoot(u"strongs-h430-480"_s);

    // The Name of God has no reader recording: only the note.
    show({{u"H3068"_s}, u"en"_s, u"LORD"_s, true, Ref{1, 2, 4}, std::nullopt, {}});
    find<QLabel>(u"he-reader-name-H3068"_s);
    EXPECT_FALSE(scope->findChild<QWidget*>(u"he-reader-first-H3068"_s));
}

TEST_F(StrongsViewTest, ANumberInADefinitionIsALinkThatOpensInPlaceWithAWayBack)
{
    show({{u"G25"_s}, u"en"_s, u"loved"_s, true, Ref{43, 3, 16}, std::nullopt, {}});
    const QList<LinkedText*> linked = scope->findChildren<LinkedText*>();
    ASSERT_FALSE(linked.isEmpty()) << "G25's entry names other numbers";
    // Takes the first number the text itself links to and follows it by a direct call, so the test
    // needs neither a fixed target nor the link's place on the screen.
    const QString target = linked.first()->numbers().first();
    linked.first()->follow(target);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->focus(), target);
    EXPECT_EQ(state->user()->history(5).first().extra, target);
    qobject_cast<QAbstractButton*>(scope->findChild<QWidget*>(u"strongs-back"_s))->click();
    // No turn of the event loop comes between the click and this check: going back clears the
    // focus at once.
    EXPECT_FALSE(view->focus());
}

TEST_F(StrongsViewTest, AClickOnACrossReferenceRowOpensItsNumberInPlace)
{
    show({{u"G25"_s}, u"en"_s, u"loved"_s, true, Ref{43, 3, 16}, std::nullopt, {}}, 1280, 800);
    const QList<QFrame*> rows = scope->findChildren<QFrame*>(QRegularExpression(u"^strongs-xref-"_s));
    ASSERT_FALSE(rows.isEmpty()) << "G25 has cross references";
    QFrame* row = rows.first();
    const QString target = row->objectName().mid(QStringLiteral("strongs-xref-").size());
    EXPECT_EQ(row->cursor().shape(), Qt::PointingHandCursor);
    // A press that leaves the row before the release does nothing.
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(4, 4));
    // Positions are relative to the row, so (-4, -4) lies just outside its top left corner, while
    // the press at (4, 4) was inside.
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(-4, -4));
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->focus());
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(view->focus(), target);
}

TEST_F(StrongsViewTest, TheHeaderCarriesLinkHelpAndFeedbackButtonsAsTheSettingsSay)
{
    // Set before `show`, so that the header is built with the mode already on.
    state->settings().setSwitch(Setting::FeedbackMode, true);
    show({{u"G25"_s}, u"en"_s, u"loved"_s, true, Ref{43, 3, 16}, std::nullopt, {}});
    find<QWidget>(u"strongs-link"_s);
    // The help button is there in either case and only its visibility follows the setting, so the
    // two values are compared rather than one of them expected.
    EXPECT_EQ(find<QWidget>(u"help-words"_s)->isVisibleTo(scope.get()), state->helpIcons());
    find<QWidget>(u"note-strongs:G25"_s);
    EXPECT_TRUE(searchLink(u"en"_s, u"G25"_s).endsWith(u"qf:q/en/G25"_s))
        << searchLink(u"en"_s, u"G25"_s).toStdString();
}

TEST_F(StrongsViewTest, AWordWithoutANumberSaysWhyAndLeadsToTheVersesOriginalWords)
{
    // Built by hand because `show` makes only a StrongsView. The scope still goes into the shared
    // field, so `find` and `textOf` work as usual.
    scope = std::make_unique<AppScope>();
    auto* first = new QWidget;
    stack = new PageStack(first);
    scope->setChild(stack);
    auto* layout = new QVBoxLayout(first);
    // The word comes with its marks, “the, with a comma, and the line must show it bare: the edges
    // are cut to give the, which the sentence then puts in quotes of its own.
    auto* panel = new NoStrongsView(
        state->databases(), state->reading(), *state, StateOpeners::of(*state), u"en"_s, Ref{43, 3, 16}, u"“the,"_s,
        [this] { ++closed; }, first);
    layout->addWidget(panel);
    scope->resize(480, 800);
    scope->show();
    EXPECT_EQ(textOf(u"no-strongs-line"_s),
              u"The King James Strong’s tagging we use does not tie the word “the” to a Strong’s number."_s);
    find<QPushButton>(u"no-strongs-verse"_s)->click();
    EXPECT_EQ(closed, 1);
    EXPECT_NE(stack->currentWidget(), first) << "the verse page opened";

    struct Case
    {
        const char* word;
        const char* bare;
    };
    // Marks are cut from the ends only, so the apostrophe in God's stays. A word made of nothing
    // but marks is kept whole instead of becoming empty, and an empty word stays empty.
    const Case cases[] = {{"(loved)", "loved"}, {"“—”", "“—”"}, {"God's", "God's"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(wordWithoutEdges(QString::fromUtf8(c.word)), QString::fromUtf8(c.bare));
    }
}

TEST_F(StrongsViewTest, SectionsFollowTheirRulesOverTheCarriedPacks)
{
    struct Case
    {
        const char* number;
        const char* count; // the verse-list button's text
    };
    // One number for each wording of the button: a single verse, several verses in one book, and
    // several books. The counts belong to the carried packs and change with their data.
    const Case cases[] = {
        {"G10", "One verse"},
        {"G3343", "7 verses in one book"},
        {"G4341", "30 verses in 5 books"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const QString number = QString::fromLatin1(c.number);
        show({{number}, u"en"_s, {}, true, std::nullopt, std::nullopt, {}});
        const QPushButton* count = find<QPushButton>(u"ws-count-"_s + number);
        ASSERT_TRUE(count);
        EXPECT_EQ(count->text(), QString::fromUtf8(c.count));
        scope.reset();
    }

    // Eight renderings stand in the short line; More counts the rest, and the full line has them all.
    show({{u"G25"_s}, u"en"_s, u"loved"_s, true, Ref{43, 3, 16}, std::nullopt, {}});
    const QString shortLine = textOf(u"ws-renderings-G25"_s);
    const QString fullLine = textOf(u"ws-renderings-all-G25"_s);
    // Eight renderings have seven separators between them.
    EXPECT_EQ(shortLine.count(u", "_s), 7);
    auto* more = find<MoreInPlace>(u"ws-renderings-more-G25"_s);
    ASSERT_TRUE(more);
    // Separators plus one give all the renderings, and the eight in the short line are taken off.
    // A full line of 12 has 11 separators, so 11 + 1 - 8 makes the button read More (4).
    EXPECT_EQ(more->button()->text(), u"More (%1)"_s.arg(fullLine.count(u", "_s) + 1 - 8));

    // Topics beyond five wait behind More.
    if (auto* topics = scope->findChild<MoreInPlace*>(u"ws-topics-more-G25"_s)) {
        // Counts the topic buttons inside the folding widget, those still folded away included,
        // since findChildren does not look at visibility.
        const int shown = int(topics->findChildren<QPushButton*>(QRegularExpression(u"^ws-topic-"_s)).size());
        EXPECT_TRUE(topics->button()->text().startsWith(u"More ("_s));
        EXPECT_GE(shown, 5);
    }

    // With English as the primary language no edition lexicon is read: no English-entry field.
    for (const QLabel* label : scope->findChildren<QLabel*>())
        EXPECT_NE(label->text(), state->t(u"app.english_entry"_s));
}

TEST_F(StrongsViewTest, TheHebrewReaderOffersItsDictionaryFormAndOpensItsOtherFormsOnRequest)
{
    show({{u"H1"_s}, u"en"_s, u"father"_s, true, std::nullopt, std::nullopt, {}});
    const QPushButton* lemma = find<QPushButton>(u"he-reader-lemma-first-H1"_s);
    ASSERT_TRUE(lemma);
    EXPECT_EQ(lemma->text(), state->t(u"app.audio_reader_he"_s));
    auto* more = find<QPushButton>(u"reader-more-H1"_s);
    ASSERT_TRUE(more);
    // The number comes from the carried reader data, so a pack with other readings changes it.
    EXPECT_EQ(more->text(), u"94 more readings"_s);
    EXPECT_FALSE(find<QWidget>(u"reader-more-list-H1"_s)->isVisible());

    // No shard is carried and no audio site is set: opening the list says so in place.
    more->click();
    // The label may not exist yet when the wait begins, so the lookup is repeated each time and
    // null counts as not shown.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            const QLabel* offline = scope->findChild<QLabel*>(u"he-reader-offline-H1"_s);
            return offline && offline->isVisible();
        },
        3000));
    EXPECT_EQ(textOf(u"he-reader-offline-H1"_s), u"No audio site is set"_s);
}

TEST_F(StrongsViewTest, AClosedEditionCanBeOpenedForItsRenderingLine)
{
    if (!state->databases().closedLangs().contains(u"es"_s))
        GTEST_SKIP() << "no closed Spanish edition";
    show({{u"G25"_s}, u"en"_s, u"loved"_s, true, Ref{43, 3, 16}, std::nullopt, {}});
    find<QPushButton>(u"renderings-open-es"_s)->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(state->databases().lang(u"es"_s));
    // The study is made again in steps: the line stands once they are done.
    const QString version = state->databases().lang(u"es"_s)->version() + u": "_s;
    auto lineShown = [this, &version] {
        const QList<QLabel*> labels = scope->findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(),
                           [&version](const QLabel* label) { return label->text().startsWith(version); });
    };
    auto buttonGone = [this] { return !scope->findChild<QPushButton*>(u"renderings-open-es"_s); };
    // Both are awaited together, since within a stepped rebuild the button can be gone before the
    // line stands. The two checks after it then tell which one is missing.
    EXPECT_TRUE(QTest::qWaitFor([&] { return lineShown() && buttonGone(); }, 5000));
    EXPECT_TRUE(buttonGone()) << "the open edition has its line instead";
    EXPECT_TRUE(lineShown()) << version.toStdString();
}

TEST_F(StrongsViewTest, ASheetThatGoesTakesItsWordAlongUnlessAnotherWasChosen)
{
    const WordSelection loved{u"en"_s, Ref{43, 3, 16}, 3, {u"G25"_s}, u"loved"_s, u"loved"_s};
    const WordSelection world{u"en"_s, Ref{43, 3, 16}, 5, {u"G2889"_s}, u"world"_s, u"world"_s};

    state->reading().selectWord(loved);
    auto* content = new QWidget;
    clearSelectionWhenGone(content, *state);
    delete content; // closed by Esc or a drag
    // The selection may be cleared in a later turn than the deletion, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !state->reading().selectedWord(); }, 2000));

    state->reading().selectWord(loved);
    content = new QWidget;
    clearSelectionWhenGone(content, *state);
    // The selection changes while the old sheet's content still lives, so its deletion finds a
    // word that is no longer its own and must leave it alone.
    state->reading().selectWord(world); // a new tap closes the sheet
    delete content;
    // Gives a delayed clearing the chance to run; without this turn the check could pass before
    // anything had happened.
    QCoreApplication::processEvents();
    EXPECT_EQ(state->reading().selectedWord(), world);
}

namespace {

// The names of the widgets a view shows, in tree order.
QStringList shownNames(const QWidget* view)
{
    QStringList names;
    for (const QWidget* widget : view->findChildren<QWidget*>()) {
        // isVisibleTo asks whether the widget would show if the view did, so the answer does not
        // depend on the window being on the screen. Unnamed widgets are left out, as they could
        // not be told apart.
        if (!widget->objectName().isEmpty() && widget->isVisibleTo(view))
            names.append(widget->objectName());
    }
    return names;
}

} // namespace

TEST_F(StrongsViewTest, ATappedWordShowsItsFirstScreenAfterTheTurnAndTheRestLaterAsAWholeBuildWould)
{
    show({{u"G26"_s}, u"en"_s, u"love"_s, false, Ref{43, 3, 16}, std::nullopt, {}}, 360, 800);
    // A burst of words: only the last is built, and the last study stays until then.
    view->showWord({u"G25"_s}, u"en"_s, u"loved"_s, Ref{43, 3, 16});
    view->showWord({u"G2316"_s, u"G3588"_s}, u"en"_s, u"God,"_s, Ref{43, 3, 16});
    // Both calls only note the word: the build counts as begun, but nothing of the new study
    // stands before the event loop turns.
    EXPECT_TRUE(view->building());
    EXPECT_TRUE(find<QWidget>(u"ws-lemma-G26"_s)->isVisible()) << "no blank panel before the new study";
    QCoreApplication::processEvents();
    EXPECT_FALSE(scope->findChild<QWidget*>(u"ws-entry-G25"_s)) << "a word tapped over is never built";
    // The old study is hidden first and deleted later, so its label can still be found here.
    EXPECT_FALSE(find<QWidget>(u"ws-lemma-G26"_s)->isVisible());
    EXPECT_TRUE(find<QWidget>(u"ws-lemma-G2316"_s)->isVisible());

    // The first screen is full, the second number waits for later turns.
    ASSERT_TRUE(view->building());
    EXPECT_FALSE(scope->findChild<QWidget*>(u"ws-entry-G3588"_s));
    // Delivers the waiting layout requests, so the height below is the settled one, without taking
    // the next step of the build.
    QCoreApplication::sendPostedEvents();
    auto* scroll = find<QScrollArea>(u"strongs-scroll"_s);
    ASSERT_TRUE(scroll);
    EXPECT_GE(scroll->widget()->height(), scroll->viewport()->height());
    shoot(u"strongs-first-screen-360"_s);

    // The limit turns a build that never ends into a failure at the next check instead of an
    // endless loop.
    for (int turn = 0; turn < 200 && view->building(); ++turn)
        QCoreApplication::processEvents();
    ASSERT_FALSE(view->building());
    QCoreApplication::sendPostedEvents();
    // Removes what is left of the G26 study, so that the names and the picture hold the new study
    // alone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList staged = shownNames(view);
    EXPECT_TRUE(staged.contains(u"ws-entry-G3588"_s));
    const QImage stagedPicture = scope->grab().toImage();

    // The same word in a view built at once.
    std::unique_ptr<AppScope> first = std::move(scope);
    show({{u"G2316"_s, u"G3588"_s}, u"en"_s, u"God,"_s, false, Ref{43, 3, 16}, std::nullopt, {}}, 360, 800);
    QCoreApplication::sendPostedEvents();
    // The lists are compared in order, so a section added late but in the wrong place fails as
    // well as a missing one.
    EXPECT_EQ(shownNames(view), staged);
    EXPECT_TRUE(scope->grab().toImage() == stagedPicture) << "the same pixels";
}

TEST_F(StrongsViewTest, WhatNeedsTheWholeStudyFinishesItFirst)
{
    struct Case
    {
        const char* name;
        std::function<void(StrongsView&)> ask;
    };
    // Each entry is a different way to need the part not yet built: a plain request, an entry that
    // does not exist yet, a Tab out of the first entry, and the end of the scroll range.
    const Case cases[] = {
        {"asked", [](StrongsView& study) { study.finishBuilding(); }},
        {"a jump to the second number", [](StrongsView& study) { study.scrollToEntry(1); }},
        {"focus moving on", [this](StrongsView&) { QTest::keyClick(find<QWidget>(u"ws-count-G2316"_s), Qt::Key_Tab); }},
        {"a scroll to the end of what is built",
         [this](StrongsView&) {
             QScrollBar* bar = find<QScrollArea>(u"strongs-scroll"_s)->verticalScrollBar();
             // With nothing to scroll, setting the maximum would change no value and the view
             // would not hear of it. A failure here leaves only the lambda.
             ASSERT_GT(bar->maximum(), 0);
             bar->setValue(bar->maximum());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show({{u"G26"_s}, u"en"_s, u"love"_s, false, Ref{43, 3, 16}, std::nullopt, {}}, 360, 800);
        // The staged build comes from this call, so each case starts with a fresh view showing
        // another word and then changes it.
        view->showWord({u"G2316"_s, u"G3588"_s}, u"en"_s, u"God,"_s, Ref{43, 3, 16});
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        // If the whole study were done by now, the action below would have nothing to finish and
        // the case would prove nothing.
        ASSERT_TRUE(view->building());
        c.ask(*view);
        // Checked without turning the event loop in between: the action itself must have finished
        // the build.
        EXPECT_FALSE(view->building());
        QWidget* second = find<QWidget>(u"ws-entry-G3588"_s);
        ASSERT_TRUE(second);
        EXPECT_TRUE(second->isVisible());
    }

    // The jump lands on the second number's entry, laid out in its place.
    auto* scroll = find<QScrollArea>(u"strongs-scroll"_s);
    QScrollBar* bar = scroll->verticalScrollBar();
    view->scrollToEntry(1);
    // Measured in the scrolled widget's own coordinates, so the result does not change with the
    // present scroll position.
    const int top = find<QWidget>(u"ws-entry-G3588"_s)->parentWidget()->mapTo(scroll->widget(), QPoint()).y();
    EXPECT_GT(top, 0);
    // An entry near the end cannot reach the top of the viewport, so the bar stops at its maximum:
    // with the entry at 1500 and a maximum of 1200, it rests at 1200. The bar may need some turns
    // to get there, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == std::min(top, bar->maximum()); }, 3000))
        << bar->value() << " " << top;
    EXPECT_EQ(view->chosen(), 1);
}
