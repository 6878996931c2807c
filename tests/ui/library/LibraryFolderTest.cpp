// The Library over a local folder of packs ("data_base" names it): audio packs, damaged and
// refused downloads, packs gone from the disk, a bad catalogue, a newer edition, recorded books.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "data/audio/reading/ReadingDownloads.h"
#include "data/audio/words/IoAudioStore.h"
#include "data/scripture/LangDb.h"
#include "data/user/SettingsTable.h"
#include "main/pages/StateOpeners.h"
#include "main/pages/library/LibraryScreenOpener.h"
#include "main/pages/reader/ReaderScreenOpener.h"
#include "platform/host/SmallServices.h"
#include "platform/sql/SqlDatabase.h"
#include "platform/sql/SqlStatement.h"
#include "state/AppStateFixture.h"
#include "support/EventDrain.h"
#include "support/PackFolder.h"
#include "support/audio/FakeReadingAudioStore.h"
#include "ui/library/LibraryScreen.h"
#include "ui/library/WindowRoot.h"
#include "ui/reader/ReaderItems.h"
#include "ui/reader/ReaderScreen.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/Theme.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// The tiles show this stamp cut to the minute, as 2026-06-01 08:30, and a test below spells that
// text out, so the two change together.
constexpr const char* kNewer = "2026-06-01T08:30:00Z";

// Each test fills the device and the folder first, then starts the state, then calls mount. The
// finders search under scope, so they work only once mount has run.
class LibraryFolderTest : public test::AppStateWiring
{
protected:
    void TearDown() override
    {
        // The screen is built over services of the running state. Left to the member destructors,
        // the window would outlive the base class's TearDown, so it is dropped here first.
        scope.reset();
        AppStateWiring::TearDown();
    }
    // English, Swedish and the core on the device; the folder holds the same core, a newer Swedish
    // and Hebrew, and the Strong's audio pack.
    AppState& startOnFolder()
    {
        install(u"lang_en.sqlite"_s, english());
        install(u"lang_sv.sqlite"_s, swedish());
        install(u"core.sqlite"_s, core());
        // The order of these four calls is relied on: files[2] is the Hebrew pack and files[3] the
        // audio pack when the first test adds up the download size.
        folder.addPack(u"core.sqlite"_s, core(), QString::fromLatin1(kSiteBuild));
        folder.addPack(u"lang_sv.sqlite"_s, swedish(), QString::fromLatin1(kNewer));
        folder.addPack(u"lang_he.sqlite"_s, hebrew(), QString::fromLatin1(kNewer));
        folder.addAudio(u"strongs"_s, {u"H1"_s, u"G3056"_s}, QString::fromLatin1(kNewer), u"Read by a volunteer"_s);
        folder.publish();
        // The setting is put in place before start, so the state comes up already reading from the
        // folder.
        preset({{u"data_base"_s, folder.path()}});
        return start(false);
    }
    // Returns once the first catalogue is held and the tiles are drawn, so a test can look for
    // tiles straight away.
    LibraryScreen& mount(AppState& state)
    {
        screen = new LibraryScreen(libraryScreenSources(state), state.datasetDownloads());
        scope = test::windowRoot(screen);
        scope->resize(1280, 800);
        scope->show();
        // This is EXPECT because a fatal gtest check cannot stand in a function that returns a
        // value. After a timeout the test goes on with a screen that has no catalogue.
        EXPECT_TRUE(waitFor([&] { return screen->catalogue().has_value(); }));
        test::drainEvents();
        return *screen;
    }
    // Looks a widget up by type and object name. A missing one fails the test here, yet the null
    // still goes back to the caller. Tiles may be made anew after a change, so look a widget up
    // again rather than keep its pointer.
    template <class T> T* find(const QString& key)
    {
        T* found = scope->findChild<T*>(key);
        EXPECT_NE(found, nullptr) << key.toStdString();
        return found;
    }
    // Tells whether the widget exists in the tree; a hidden one counts too.
    bool has(const QString& key) { return scope->findChild<QWidget*>(key) != nullptr; }
    QString message() { return scope->findChild<Messenger*>()->text(); }
    // The build stamp of the Swedish pack on the disk.
    QString svBuild()
    {
        // Opens the file itself, read only, and not through the state, so the answer is what lies
        // on the disk and can be had before start. It is empty when the pack has no built_at row.
        SqlDatabase db = SqlDatabase::openReadOnly(datasets() + u"/lang_sv.sqlite"_s);
        SqlStatement read = db.prepare(u"SELECT value FROM meta WHERE key = 'built_at'"_s);
        return read.next() ? read.text(0) : QString();
    }
    // Presses download-selected and waits for the whole press to end.
    void downloadSelected()
    {
        // The spy must be there before the click, or a press that ends inside click() would go
        // unseen.
        QSignalSpy done(screen, &LibraryScreen::downloadsDone);
        find<QPushButton>(u"download-selected"_s)->click();
        // wait() answers only to a signal that comes while it waits, so the count is looked at
        // first. A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(done.count() > 0 || done.wait(20000));
        test::drainEvents();
    }

    // m_dir belongs to the base class and is therefore built before this member uses it.
    test::PackFolder folder{m_dir.path(u"site"_s)};
    std::unique_ptr<QWidget> scope;
    // A plain pointer into the tree under scope; it dangles once scope is reset.
    LibraryScreen* screen = nullptr;
};

// The audio pack is ticked before Hebrew and yet Hebrew must begin first, which shows that the
// order comes from the kind of pack and not from the order of the ticks.
TEST_F(LibraryFolderTest, ALanguageAndTheAudioPackInstallFromTheFolderLanguagesFirst)
{
    AppState& state = startOnFolder();
    LibraryScreen& library = mount(state);
    QStringList begun;
    QObject::connect(&state.datasetDownloads(), &DatasetDownloads::changed, &library, [&] {
        // The signal can come several times for one pack, so a name is noted only when it differs
        // from the last one. An empty name means that nothing is running and is passed over.
        const QString name = state.datasetDownloads().name();
        if (!name.isEmpty() && (begun.isEmpty() || begun.last() != name))
            begun << name;
    });
    EXPECT_EQ(find<QLabel>(u"audio-credit-strongs"_s)->text(), u"Read by a volunteer"_s);
    EXPECT_FALSE(has(u"audio-pack-reader"_s)) << "not listed, not installed";
    find<QCheckBox>(u"pick-audio-strongs"_s)->click();
    find<QCheckBox>(u"pick-lang_he.sqlite"_s)->click();
    // The button counts what is fetched: the packed size, gz_bytes, for the Hebrew database, and
    // plain bytes for the audio pack, which is an archive already.
    const qint64 bytes = qint64(folder.files[2]["gz_bytes"]) + qint64(folder.files[3]["bytes"]);
    EXPECT_EQ(find<QPushButton>(u"download-selected"_s)->text(), u"Download 2 selected (%1)"_s.arg(storageMb(bytes)));

    downloadSelected();
    EXPECT_EQ(begun, (QStringList{u"lang_he.sqlite"_s, u"audio:strongs"_s}));
    EXPECT_TRUE(state.databases().readableLangs().contains(u"he"_s));
    EXPECT_TRUE(state.audioStore().isInstalled(u"strongs"_s));
    EXPECT_EQ(state.audioStore().builtAt(u"strongs"_s), QString::fromLatin1(kNewer));
    // The message left standing is that of the last pack done, here the audio pack.
    EXPECT_EQ(message(), u"Audio: Strong’s pronunciations is on this device."_s);
    EXPECT_TRUE(library.ticks().isEmpty());
    // A pack that has arrived must leave the stored queue, or the next start would tick it again
    // as unfinished.
    EXPECT_TRUE(state.packs().unfinishedDownloads().isEmpty());
    EXPECT_TRUE(has(u"audio-remove-strongs"_s));
    EXPECT_FALSE(has(u"pick-audio-strongs"_s));
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u", "_s).toStdString();
}

// Runs three failures one after another on the same screen, so each pass begins with what the one
// before left behind. After each, the Swedish file, its readability and its tick must be as they
// were.
TEST_F(LibraryFolderTest, ADamagedOrRefusedDownloadSaysSoAndKeepsTheOldPack)
{
    AppState& state = startOnFolder();
    mount(state);
    const QString old = svBuild();
    // If the two stamps were equal, the later check that the old pack stays would pass even after
    // a replacement.
    ASSERT_NE(old, QString::fromLatin1(kNewer));
    // Only the fake platform can be told to fail an install, so the test stops here if the state
    // runs on another.
    auto* platform = dynamic_cast<test::FakePlatform*>(&state.platform());
    ASSERT_NE(platform, nullptr);
    const QString refused = state.t(u"app.store_refused"_s);
    QFile packed(folder.filePath(u"lang_sv.sqlite.gz"_s));
    ASSERT_TRUE(packed.open(QIODevice::ReadOnly));
    // Kept so that each pass can put the good file back. The first case swaps in a well-formed
    // gzip of other bytes while the screen still holds the catalogue read at mount, which
    // describes these bytes.
    const QByteArray sound = packed.readAll();
    const struct
    {
        const char* name;
        std::function<void()> arrange;
        QString said;
    } cases[] = {
        {"digest fails", [&] { folder.overwrite(u"lang_sv.sqlite.gz"_s, test::gzip("other bytes")); },
         u"The download arrived damaged. Try again."_s},
        {"disk full",
         [&] {
             // Set for the next install only, so each case has to arrange its own failure. The
             // download itself is sound here and the error comes when the pack is put in place.
             platform->failNextInstall(Error{ErrorKind::Io, u"No space left on device"_s, {}});
         },
         refused},
        {"folder not writable",
         [&] {
             // Another system text under the same Io kind: the user must read the same words as
             // for the full disk.
             platform->failNextInstall(Error{ErrorKind::Io, u"Permission denied"_s, {}});
         },
         refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the first case. Without it the next two would stop at the digest and never reach
        // the install that is meant to fail.
        folder.overwrite(u"lang_sv.sqlite.gz"_s, sound);
        c.arrange();
        reports.clear();
        // The first pass has to tick the pack; after a failure it is still ticked, and another
        // click would untick it.
        if (!screen->ticks().contains(u"lang_sv.sqlite"_s))
            find<QCheckBox>(u"pick-lang_sv.sqlite"_s)->click();
        downloadSelected();
        EXPECT_EQ(message(), c.said);
        EXPECT_EQ(svBuild(), old) << "the old pack stays";
        EXPECT_TRUE(state.databases().readableLangs().contains(u"sv"_s));
        EXPECT_TRUE(screen->ticks().contains(u"lang_sv.sqlite"_s)) << "ticked for the next try";
        // The list is cleared at the head of each pass, so the one report counted belongs to this
        // case.
        EXPECT_EQ(reports.size(), 1) << reports.join(u", "_s).toStdString();
    }
}

// Two failures of the same audio pack: first there is nowhere to write it, then the archive holds
// no usable clip. Neither may leave the set marked as installed.
TEST_F(LibraryFolderTest, AnAudioPackThatCannotBeWrittenOrReadKeepsNothingHalfDone)
{
    AppState& state = startOnFolder();
    mount(state);
    // A file where the audio folder should be: nothing can be written under it.
    QFile blocker(root() + u"/audio"_s);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    find<QPushButton>(u"audio-install-strongs"_s)->click();
    // The name is empty before a download begins as well as after it ends, so the wait also asks
    // for a message.
    ASSERT_TRUE(waitFor([&] { return state.datasetDownloads().name().isEmpty() && !message().isEmpty(); }));
    EXPECT_EQ(message(), state.t(u"app.store_refused"_s));
    EXPECT_FALSE(state.audioStore().isInstalled(u"strongs"_s));
    // The blocking file has to go, or the second half would fail on the disk again and never get
    // as far as the archive's contents.
    QFile::remove(root() + u"/audio"_s);

    // An archive that is not a pack of clips arrives damaged.
    folder.files = Json::array();
    // The list is emptied first, so the new manifest holds the bad audio pack alone and not a
    // second entry for the same set.
    folder.addAudio(u"strongs"_s, {u"not-a-clip"_s}, QString::fromLatin1(kNewer));
    folder.publish();
    QSignalSpy loaded(screen, &LibraryScreen::loaded);
    // The screen still holds the catalogue from mount. It has to read the new manifest before the
    // install, or it would go by the size and digest of the earlier archive.
    find<QPushButton>(u"check-updates"_s)->click();
    ASSERT_TRUE(loaded.wait(10000));
    test::drainEvents();
    find<QPushButton>(u"audio-install-strongs"_s)->click();
    // Waits for the text itself: a message from the first half may still be showing, so waiting
    // for just any message could end too early.
    ASSERT_TRUE(waitFor([&] { return message() == u"The download arrived damaged. Try again."_s; }));
    EXPECT_FALSE(state.audioStore().isInstalled(u"strongs"_s));
    EXPECT_TRUE(has(u"audio-install-strongs"_s));
}

// The file is removed past the state, which learns of it when the user checks for updates. The
// tile must then turn from an installed pack into one on offer.
TEST_F(LibraryFolderTest, APackDeletedBehindTheProgramsBackIsOfferedAgain)
{
    AppState& state = startOnFolder();
    mount(state);
    // Shows that the remove button was there to begin with, so its absence below means something.
    EXPECT_TRUE(has(u"remove-lang_sv.sqlite"_s));
    ASSERT_TRUE(QFile::remove(datasets() + u"/lang_sv.sqlite"_s));
    QSignalSpy loaded(screen, &LibraryScreen::loaded);
    find<QPushButton>(u"check-updates"_s)->click();
    ASSERT_TRUE(loaded.wait(10000));
    test::drainEvents();
    EXPECT_FALSE(state.databases().readableLangs().contains(u"sv"_s));
    EXPECT_FALSE(has(u"remove-lang_sv.sqlite"_s));
    EXPECT_FALSE(find<QLabel>(u"line-lang_sv.sqlite"_s)->text().contains(u"On this device"_s));
    // "Download" and not "Update": with the file gone there is no older edition left to update.
    EXPECT_EQ(find<QPushButton>(u"install-lang_sv.sqlite"_s)->text(), u"Download"_s);
    EXPECT_TRUE(has(u"pick-lang_sv.sqlite"_s));
}

// The manifest breaks off in the middle of its list. The screen must keep the catalogue it holds,
// say that no list came and make one report.
TEST_F(LibraryFolderTest, ACatalogueThatDoesNotParseChangesNoTile)
{
    AppState& state = startOnFolder();
    mount(state);
    // Gathers the object names of the pack tiles. They are sorted because a redraw may add the
    // widgets in another order, and that is no change of tiles.
    auto tiles = [&] {
        QStringList names;
        for (QWidget* tile : scope->findChildren<QWidget*>())
            if (tile->objectName().startsWith(u"dataset-"_s) || tile->objectName().startsWith(u"audio-pack-"_s))
                names << tile->objectName();
        names.sort();
        return names;
    };
    const QStringList before = tiles();
    // Hebrew is not on the device, so its tile can come only from the catalogue. That makes the
    // comparison below more than one of installed packs.
    ASSERT_TRUE(before.contains(u"dataset-lang_he.sqlite"_s));
    reports.clear();
    folder.writeManifest("{\"schema\": 1, \"files\": [");
    QSignalSpy loaded(screen, &LibraryScreen::loaded);
    find<QPushButton>(u"check-updates"_s)->click();
    ASSERT_TRUE(loaded.wait(10000));
    test::drainEvents();
    EXPECT_EQ(tiles(), before);
    EXPECT_EQ(find<QLabel>(u"library-message"_s)->text(), state.t(u"app.no_list"_s));
    EXPECT_EQ(reports, QStringList{u"data library manifest"_s});
}

// Follows one update from the folder to the open reader: the reader is built on the old English,
// the Library installs the newer one, and the reader must then show its words.
TEST_F(LibraryFolderTest, ANewerEnglishFromTheFolderIsUpdatedAndTheReaderShowsIt)
{
    install(u"lang_en.sqlite"_s, english());
    install(u"core.sqlite"_s, core());
    folder.addPack(u"core.sqlite"_s, core(), QString::fromLatin1(kSiteBuild));
    // The newer build reads apart: every verse begins with a word of its own.
    const QString newer = m_scratch.path(u"newer-pack"_s);
    QDir().mkpath(newer);
    {
        // The inner block closes the file at its end, so the bytes are written out before
        // addPackFrom opens the database and changes it.
        QFile file(newer + u"/lang_en.sqlite"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(english());
    }
    // The SQL puts the word in front of each unit, so "In the beginning" would become "Renewed In
    // the beginning". One sight of the word in the reader proves that the new file is read.
    folder.addPackFrom(newer, u"lang_en.sqlite"_s, QString::fromLatin1(kNewer),
                       u"UPDATE unit SET text = 'Renewed ' || text"_s);
    folder.publish();
    preset({{u"data_base"_s, folder.path()}});
    AppState& state = start(false);

    // Made before the Library, so the update has to reach a reader that has already read from the
    // old database.
    auto* reader = new ReaderScreen(readerSourcesOf(state), StateOpeners::of(state));
    auto readerScope = test::windowRoot(reader);
    readerScope->resize(480, 800);
    readerScope->show();
    reader->rebuild();
    test::drainEvents();
    // Goes through the items the reader holds, not the pixels, so a verse outside the visible part
    // counts too.
    auto readerSays = [&](const QString& word) {
        for (const ReaderItem& item : reader->items())
            for (const Unit& unit : item.primaryUnits())
                if (unit.text.contains(word))
                    return true;
        return false;
    };
    // With no items at all the next check would pass without having looked at a verse.
    ASSERT_FALSE(reader->items().empty());
    EXPECT_FALSE(readerSays(u"Renewed"_s));

    mount(state);
    EXPECT_EQ(find<QLabel>(u"line-lang_en.sqlite"_s)->text().contains(u"Newer on the website: 2026-06-01 08:30"_s),
              true)
        << find<QLabel>(u"line-lang_en.sqlite"_s)->text().toStdString();
    auto* update = find<QPushButton>(u"install-lang_en.sqlite"_s);
    EXPECT_EQ(update->text(), u"Update"_s);
    update->click();
    // Matches part of the message only, since the pack's name stands in it as well.
    ASSERT_TRUE(waitFor([&] { return message().contains(u"is now on this device"_s); }, 20000));
    test::drainEvents();
    // Read through the state this time, not from the disk: the running program must have changed
    // over to the new database.
    EXPECT_EQ(state.databases().lang(u"en"_s)->meta().value(u"built_at"_s), QString::fromLatin1(kNewer));
    EXPECT_FALSE(has(u"install-lang_en.sqlite"_s));
    EXPECT_TRUE(find<QLabel>(u"line-lang_en.sqlite"_s)->text().contains(u"On this device 2026-06-01 08:30"_s));
    reader->rebuild();
    test::drainEvents();
    // The units may arrive after rebuild has returned, so the words are waited for and not looked
    // for once.
    EXPECT_TRUE(waitFor([&] { return readerSays(u"Renewed"_s); }, 3000));
}

// Books and packs share one bar: its count, its size and its Select none cover both. The test
// follows two picked books through a failed run, a clearing and a press with no audio site.
TEST_F(LibraryFolderTest, PickedRecordedBooksJoinTheBarAndTheStoppedLineGoesWithSelectNone)
{
    AppState& state = startOnFolder();
    mount(state);
    ReadingDownloads& books = state.readingDownloads();
    books.pick(u"el/mat"_s, true);
    books.pick(u"el/mrk"_s, true);
    test::drainEvents();
    const qint64 bytes = books.remaining(u"el/mat"_s) + books.remaining(u"el/mrk"_s);
    // With nothing left to fetch, the size on the button would prove nothing.
    ASSERT_GT(bytes, 0);
    EXPECT_EQ(find<QPushButton>(u"download-selected"_s)->text(), u"Download 2 selected (%1)"_s.arg(storageMb(bytes)));
    EXPECT_FALSE(has(u"download-stopped"_s));

    // A book run that failed leaves its books ticked and says so.
    test::FakeReadingAudioStore store;
    // Starts the run on a store that the test ends by hand, past the Library's button. Only el/mat
    // is given, though el/mrk is picked too.
    ASSERT_TRUE(books.download({u"el/mat"_s}, store, {}, [](const QString&, const Error&) {}));
    store.finishDownload(Result<BookDownloadEnd>::failure(ErrorKind::DamagedDownload, u"no"_s));
    test::drainEvents();
    ASSERT_TRUE(books.lastFailed());
    // The line counts what is ticked and not what was tried: one book ran and failed, the other
    // never began, and both stay ticked, hence 2.
    EXPECT_EQ(find<QLabel>(u"download-stopped"_s)->text(),
              u"The download stopped before it finished. What came is kept; 2 are still ticked. Press Download to "
              u"go on."_s);

    // The language packs on offer are not ticked yet, so the first click selects all and the
    // second selects none. The second must clear the books and the failed state along with the
    // packs.
    find<QPushButton>(u"pick-all"_s)->click();
    find<QPushButton>(u"pick-all"_s)->click();
    test::drainEvents();
    EXPECT_EQ(find<QPushButton>(u"pick-all"_s)->text(), u"Select all"_s);
    EXPECT_TRUE(books.picks().isEmpty());
    EXPECT_FALSE(books.lastFailed());
    EXPECT_FALSE(has(u"download-stopped"_s));

    // The books are the press's last group; here no audio site is set, and the press says so.
    books.pick(u"el/mat"_s, true);
    test::drainEvents();
    downloadSelected();
    EXPECT_EQ(message(), u"No audio site is set"_s);
}

TEST_F(LibraryFolderTest, TheBarThatComesWithTheFirstPickedBookLeavesTheRowsWhereTheyWere)
{
    // Everything the folder lists is on the device already: no bar until a book is picked.
    install(u"lang_en.sqlite"_s, english());
    install(u"lang_sv.sqlite"_s, swedish());
    install(u"core.sqlite"_s, core());
    folder.addPack(u"core.sqlite"_s, core(), QString::fromLatin1(kSiteBuild));
    // The folder gets the very stamp read from the installed file, so Swedish is neither missing
    // nor older and no tile has anything to offer.
    folder.addPack(u"lang_sv.sqlite"_s, swedish(), svBuild());
    folder.publish();
    preset({{u"data_base"_s, folder.path()}});
    AppState& state = start(false);
    mount(state);
    scope->resize(1280, 500);
    test::drainEvents();
    ASSERT_FALSE(has(u"download-selected"_s));
    // How far down the window the Swedish row stands (the list may be made anew meanwhile).
    const auto rowAt = [this] {
        auto* row = find<QLabel>(u"line-lang_sv.sqlite"_s);
        return row ? row->mapTo(scope.get(), QPoint(0, 0)).y() : -1;
    };
    const int before = rowAt();

    state.readingDownloads().pick(u"el/mat"_s, true);
    test::drainEvents();
    auto* selected = find<QPushButton>(u"download-selected"_s);
    ASSERT_NE(selected, nullptr);
    // Being in the tree is not enough: no parent between the button and the window may be hidden.
    EXPECT_TRUE(selected->isVisibleTo(scope.get()));
    EXPECT_EQ(rowAt(), before) << "the next click lands on the same row";
    // The bar stands in the window, clear of its foot.
    const QRect bar = QRect(selected->mapTo(scope.get(), QPoint(0, 0)), selected->size());
    EXPECT_TRUE(scope->rect().contains(bar));

    state.readingDownloads().pick(u"el/mat"_s, false);
    test::drainEvents();
    EXPECT_FALSE(has(u"download-selected"_s));
    // Taking the bar away must not move the row either, so picking and unpicking ends where it
    // began.
    EXPECT_EQ(rowAt(), before);
}

TEST_F(LibraryFolderTest, EnterPressesTheFocusedTileButtonAndSpaceTicks)
{
    AppState& state = startOnFolder();
    LibraryScreen& library = mount(state);
    auto* box = find<QCheckBox>(u"pick-lang_he.sqlite"_s);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(library.ticks().contains(u"lang_he.sqlite"_s));
    // Tab walks on to the tile's own button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"install-lang_he.sqlite"_s);
    // By itself a QPushButton outside a dialog answers Space but not Return, so this rests on the
    // Library's own handling of the key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return state.databases().readableLangs().contains(u"he"_s); }, 20000));
}

// Pictures to look at, when QF_SHOT_DIR names a folder: a pack ticked, a download running, the
// Offline banner and the Bible information dialog, wide and narrow, light and dark.
TEST_F(LibraryFolderTest, Shots)
{
    const QString shots = qEnvironmentVariable("QF_SHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "QF_SHOT_DIR is not set";
    QDir().mkpath(shots);
    AppState& state = startOnFolder();
    mount(state);
    DatasetDownloads& downloads = state.datasetDownloads();
    // Four passes, two themes by two widths. The tag keeps their files apart, as in
    // library-ticked-light-1280.png and library-ticked-dark-480.png.
    for (const bool dark : {false, true}) {
        for (const QSize size : {QSize(1280, 800), QSize(480, 800)}) {
            const QString tag = (dark ? u"-dark-"_s : u"-light-"_s) + QString::number(size.width());
            scope->setPalette(paletteFor(dark ? ThemeMode::Dark : ThemeMode::Light));
            scope->setAutoFillBackground(true);
            scope->resize(size);
            screen->setFocus();
            // setChecked and not click: the tick stays on from the pass before, and a click would
            // take it off.
            find<QCheckBox>(u"pick-audio-strongs"_s)->setChecked(true);
            test::drainEvents();
            scope->grab().save(shots + u"/library-ticked"_s + tag + u".png"_s);
            // The progress is set by hand and nothing is fetched, so the picture is the same on
            // each run. end() must follow before the next pass begins.
            downloads.begin(u"lang_he.sqlite"_s);
            downloads.moved(u"lang_he.sqlite"_s, 0.4, 0.4);
            test::drainEvents();
            scope->grab().save(shots + u"/library-download"_s + tag + u".png"_s);
            downloads.end();
            state.settings().setSwitch(Setting::OfflineMode, true);
            test::drainEvents();
            scope->grab().save(shots + u"/library-offline"_s + tag + u".png"_s);
            // Switched back so that the next pass does not start with the banner in its pictures.
            state.settings().setSwitch(Setting::OfflineMode, false);
            test::drainEvents();
            find<QToolButton>(u"bible-info-en"_s)->click();
            test::drainEvents();
            // Looked up without find, so a dialog that did not open costs its picture and does not
            // fail the run.
            if (auto* dialog = scope->findChild<QDialog*>(u"bible-info-box-en"_s)) {
                dialog->grab().save(shots + u"/library-bible-info"_s + tag + u".png"_s);
                dialog->close();
            }
            test::drainEvents();
        }
    }
}

} // namespace
} // namespace qf
