// The recorded readings' section of the library against the local test server: a short book comes
// chapter by chapter with the running line's texts, every other control waits meanwhile, a stop is
// no failure, a removal asks first, and without an audio site nothing is sent.

#include "ui/audio/ReadingAudioSection.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "data/audio/reading/IoReadingAudioStore.h"
#include "data/audio/reading/ReadingDownloads.h"
#include "data/audio/reading/RecordingBooks.h"
#include "platform/Result.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "support/FakePlatform.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"
#include "support/audio/AudioFixtures.h"
#include "ui/CarriedStart.h"
#include "ui/audio/listen/ReadingRunLine.h"
#include "ui/shell/AppScope.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

constexpr int kChapters = 3;

// Runs the section and its running line over real state, with the test server as the audio site.
// The raw widget pointers belong to the tree under scope and are valid only between mount() and
// TearDown().
class ReadingAudioSectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The gate and the request list are shared by the whole process, so they are reset before
        // and after each test; otherwise the check that nothing was sent could see another test's
        // lines.
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
#ifdef QF_PACKS_WORK
        test::CarriedStart started =
            test::startOnCarriedPacks(QStringLiteral(QF_PACKS_WORK), dir.path(u"root"_s), dir.path(u"assets"_s));
        state = std::move(started.state);
        // Skipping here leaves store, downloads and scope null. TearDown still runs after a skip,
        // and resetting empty pointers does no harm.
        if (!started.finished || state->startError())
            GTEST_SKIP() << "the carried packs were not built";
#else
        GTEST_SKIP() << "the carried packs were not built";
#endif
        ASSERT_TRUE(server.start());
        // Titus in three small chapters, each sent slowly enough to be seen running.
        for (int c = 1; c <= kChapters; ++c) {
            test::TimingShape shape;
            shape.book = u"tit"_s;
            shape.chapter = c;
            // The recording is made first because its length comes from the shape, and its hash
            // then goes into the same shape for the timing file. The fill byte changes with the
            // chapter ('b' for chapter 1, 'c' for 2), so the three files have different hashes.
            const QByteArray mp3 = test::recordingBytes(test::recordingLength(shape), char('a' + c));
            shape.sha256 = test::sha256Hex(mp3);
            sizes.append(mp3.size());
            server.route(u"/assets/audio/reader/el/ch/tit_%1.json"_s.arg(c), 200, test::timingFile(shape));
            test::LocalHttpServer::Reply slow;
            slow.body = mp3;
            // 2000 bytes every 40 ms is about 50,000 bytes a second, which keeps a chapter running
            // long enough for the tests to read the line and press stop.
            slow.chunkSize = 2000;
            slow.chunkIntervalMs = 40;
            server.route(u"/assets/audio/reader/el/raw/tit_%1.mp3"_s.arg(c), slow);
        }
        store = std::make_unique<IoReadingAudioStore>(dir.path(u"reading"_s));
    }

    void TearDown() override
    {
        // The order matters: the widgets hold references to the downloads, the store and the
        // state, so the window goes first, then the downloads, then the state. The server stops
        // once no download can still be using it.
        scope.reset();
        downloads.reset();
        state.reset();
        server.stop();
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
    }

    // Builds the page for one test, and is called after SetUp has filled sizes. A failed ASSERT in
    // here ends only this helper and not the test that called it.
    void mount(const QString& site, int width = 1280, int height = 800)
    {
        ReadingDownloads::Options options;
        options.site = site;
        // Only Titus gets the sizes of the files served here, in chapter order; other books keep
        // their usual sizes, so their rows still appear as downloadable.
        options.sizesOf = [this](const QString& item) -> std::optional<QList<qint64>> {
            if (item == u"el/tit"_s)
                return sizes;
            return readingSizesOrNull(item);
        };
        // Short waits keep a retried request from using up the tests' time limits.
        options.retryDelaysMs = {10, 10, 10};
        downloads = std::make_unique<ReadingDownloads>(options);
        scope = std::make_unique<AppScope>();
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // The line is built before the section and before any listener a test adds. Qt calls slots
        // in the order they were connected, so a test's own slot sees the line's new text.
        line = new ReadingRunLine(*state, state->databases(), state->reading(), state->fields(), *downloads, page);
        section = new ReadingAudioSection({.texts = *state,
                                           .fields = state->fields(),
                                           .databases = state->databases(),
                                           .reading = state->reading(),
                                           .packs = state->packs(),
                                           .downloads = *downloads,
                                           .packDownloads = state->datasetDownloads(),
                                           .store = *store},
                                          page);
        column->addWidget(line);
        column->addWidget(section);
        column->addStretch(1);
        messenger = new Messenger(page);
        scope->setChild(page);
        scope->resize(width, height);
        scope->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(scope.get()));
        drain();
    }

    // One pass can post new events, such as a layout or repaint request after a change, so several
    // passes are made.
    void drain()
    {
        for (int i = 0; i < 6; ++i)
            QCoreApplication::processEvents();
    }

    template <typename T = QWidget> T* find(const QString& key)
    {
        return scope->findChild<T*>(key);
    }

    void click(const QString& key)
    {
        auto* button = find<QAbstractButton>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        // A mouse click on a hidden or disabled button would simply have no effect, and the test
        // would fail later with a less useful message.
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        drain();
    }

    void shoot(const QString& name)
    {
        // Pictures are written only when QF_SCREENSHOTS names a folder, so an ordinary run leaves
        // no files behind.
        const QString folder = qEnvironmentVariable("QF_SCREENSHOTS");
        if (folder.isEmpty() || !scope)
            return;
        QDir().mkpath(folder);
        scope->grab().save(folder + u'/' + name + u".png"_s);
    }

    test::TempDir dir;
    test::LocalHttpServer server;
    std::unique_ptr<AppState> state;
    std::unique_ptr<IoReadingAudioStore> store;
    std::unique_ptr<ReadingDownloads> downloads;
    std::unique_ptr<AppScope> scope;
    ReadingRunLine* line = nullptr;
    ReadingAudioSection* section = nullptr;
    Messenger* messenger = nullptr;
    QList<qint64> sizes;
};

TEST_F(ReadingAudioSectionTest, ABookComesChapterByChapterWhileTheOtherControlsWait)
{
    mount(server.baseUrl());
    click(u"reading-expand-el"_s);
    ASSERT_NE(find(u"reading-book-el/tit"_s), nullptr);
    EXPECT_EQ(find<QCheckBox>(u"reading-pick-group-el"_s)->checkState(), Qt::Unchecked);

    QStringList seen;
    auto* text = find<QLabel>(u"reading-run-text"_s);
    QObject::connect(downloads.get(), &ReadingDownloads::changed, text, [&] {
        // The line has refreshed already: it listens first.
        if (line->isVisible() && (seen.isEmpty() || seen.last() != text->text()))
            seen.append(text->text());
    });
    // Starts true and stays false once any control is found enabled during a download. Signals
    // that come when nothing is running are passed over, as the controls are usable again by then.
    bool waited = true;
    QObject::connect(downloads.get(), &ReadingDownloads::changed, text, [&] {
        if (!downloads->current())
            return;
        waited = waited && !find(u"reading-download-el/mat"_s)->isEnabled() &&
                 !find(u"reading-pick-el/mat"_s)->isEnabled() && !find(u"reading-pick-group-el"_s)->isEnabled();
    });
    click(u"reading-download-el/tit"_s);
    ASSERT_TRUE(downloads->current());
    EXPECT_TRUE(find(u"reading-stop-el/tit"_s)->isVisible());
    shoot(u"reading-section-running-1280"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !downloads->current(); }, 15000));
    drain();

    // The first and last chapters show that the count moved through the book.
    EXPECT_TRUE(seen.contains(u"Downloading Titus: chapter 1 of 3"_s)) << seen.join(u" | "_s).toStdString();
    EXPECT_TRUE(seen.contains(u"Downloading Titus: chapter 3 of 3"_s));
    EXPECT_TRUE(waited);
    EXPECT_FALSE(line->isVisible());
    EXPECT_TRUE(downloads->complete(u"el/tit"_s));
    EXPECT_TRUE(find(u"reading-remove-el/tit"_s)->isVisible());
    EXPECT_FALSE(find(u"reading-download-el/tit"_s)->isVisible());
    EXPECT_TRUE(messenger->text().isEmpty());

    // Removal only after the question is answered yes.
    click(u"reading-remove-el/tit"_s);
    auto* dialog = find<QDialog>(u"reading-remove-dialog"_s);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->findChild<QLabel*>()->text().contains(u"Titus"_s));
    // Answering no must leave the book complete; only the second round, answered yes, removes it.
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(u"reading-remove-no"_s), Qt::LeftButton);
    drain();
    EXPECT_TRUE(downloads->complete(u"el/tit"_s));
    click(u"reading-remove-el/tit"_s);
    // The dismissed dialog may still be a child of the scope under the same name, so the visible
    // one is picked rather than the first found.
    dialog = nullptr;
    for (auto* open : scope->findChildren<QDialog*>(u"reading-remove-dialog"_s))
        if (open->isVisible())
            dialog = open;
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(u"reading-remove-yes"_s), Qt::LeftButton);
    drain();
    EXPECT_FALSE(downloads->complete(u"el/tit"_s));
    // The file itself is checked as well, so that forgetting the book in memory would not pass for
    // a removal.
    EXPECT_FALSE(QFile::exists(dir.path(u"reading/el/tit_1.json"_s)));
    EXPECT_TRUE(find(u"reading-download-el/tit"_s)->isVisible());
}

TEST_F(ReadingAudioSectionTest, AStopIsNoFailure)
{
    mount(server.baseUrl(), 480, 800);
    click(u"reading-expand-el"_s);
    click(u"reading-download-el/tit"_s);
    // Waits until a chapter is under way, so that the stop interrupts a running download and not
    // one that is still to begin.
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads->chapter() >= 1; }, 5000));
    shoot(u"reading-section-running-480"_s);
    // This is the running line's own stop button, not the one in the book's row.
    click(u"reading-run-stop"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !downloads->current(); }, 5000));
    drain();
    EXPECT_FALSE(downloads->lastFailed());
    EXPECT_TRUE(messenger->text().isEmpty()) << messenger->text().toStdString();
    EXPECT_FALSE(line->isVisible());
}

TEST_F(ReadingAudioSectionTest, WithoutAnAudioSiteNothingIsSent)
{
    mount(QString());
    click(u"reading-expand-el"_s);
    click(u"reading-download-el/tit"_s);
    EXPECT_FALSE(downloads->current());
    EXPECT_EQ(messenger->text(), u"No audio site is set"_s);
    // Checked from both ends: the program's list shows no request and the server, which is running
    // all the while, has received none.
    EXPECT_TRUE(RequestList::instance().lines().isEmpty());
    EXPECT_EQ(server.totalRequests(), 0);
    scope->setPalette(paletteFor(ThemeMode::Dark));
    drain();
    shoot(u"reading-section-1280-dark"_s);
}

TEST_F(ReadingAudioSectionTest, FailureTextsNameWhatWentWrong)
{
    struct Case
    {
        const char* name;
        Error error;
        bool damaged;
        QString expected;
    };
    // The damaged flag travels beside the error, and only the damaged chapter sets it; the other
    // rows get their text from the error kind alone.
    const Case cases[] = {
        {"offline", Error{ErrorKind::Offline, {}, {}}, false,
         u"The Offline setting is on, so nothing is downloaded or sent."_s},
        {"damaged chapter", Error{ErrorKind::DamagedDownload, {}, {}}, true,
         u"The download arrived damaged. Try again."_s},
        {"network", Error{ErrorKind::Network, {}, {}}, false,
         u"The download did not finish. Check the connection and try again."_s},
        {"not kept", Error{ErrorKind::Io, {}, {}}, false,
         u"The download could not be saved, so it is not on this device. The disk may be full, or Quillfold may not "
         u"be allowed to write to its data folder."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(downloadFailureText(*state, c.error, c.damaged), c.expected);
    }
    EXPECT_EQ(readingBookName(state->databases(), state->reading(), state->primary(), u"el/tit"_s), u"Titus"_s);
    // A book code that no database names is shown in capitals, and an item without a slash comes
    // back unchanged.
    EXPECT_EQ(readingBookName(state->databases(), state->reading(), state->primary(), u"el/zzz"_s), u"ZZZ"_s);
    EXPECT_EQ(readingBookName(state->databases(), state->reading(), state->primary(), u"plain"_s), u"plain"_s);
}

} // namespace
} // namespace qf
