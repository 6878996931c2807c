/*
 * Checks the storage list on two levels: first the free functions that decide what may be removed
 * and how big something is, then the mounted widget over databases and files in a temporary
 * folder. The screen tests share one fixture whose calls have an order: SetUp starts the state or
 * skips the test, mount() builds the section in a window root, and open() unfolds it and waits for
 * the measured signal. From then on lines() holds the rows. A removal is a click on a row's button
 * followed by answer() on its dialog, and the tests wait for a new measuring or a message before
 * they look at the outcome.
 */
#include "ui/library/StorageSection.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "data/packs/DatasetInfo.h"
#include "platform/host/SmallServices.h"
#include "platform/sql/DatabaseBytes.h"
#include "platform/sql/SqlDatabase.h"
#include "state/AppState.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/texts/EditionLabels.h"
#include "support/EventDrain.h"
#include "support/TempDir.h"
#include "ui/CarriedStart.h"
#include "ui/library/WindowRoot.h"
#include "ui/shell/Messenger.h"

namespace qf {
namespace {

using namespace Qt::StringLiterals;

// The name is derived from the other two parts: "strongs" and "ogg" give "strongs.ogg.zip".
DatasetInfo audioEntry(const QString& set, const QString& format, qint64 bytes)
{
    DatasetInfo entry;
    entry.name = set + u'.' + format + u".zip"_s;
    entry.kind = DatasetKind::Audio;
    entry.set = set;
    entry.format = format;
    entry.bytes = bytes;
    return entry;
}

TEST(StorageSection, OnlyAudioSetsAndLanguagePacksMayBeRemoved)
{
    // An id has to fit as a whole. "lang_es.sqlite/.." starts with a good name and
    // "../lang_es.sqlite" ends with one, so matching just a part would let a path out of the
    // folder through. Capitals, an empty set name and a four-letter language code are refused too,
    // while two and three letters pass.
    const struct
    {
        const char* id;
        bool removable;
    } cases[] = {
        {"audio:strongs", true},
        {"audio:modern", true},
        {"audio:reader", true},
        {"lang_es.sqlite", true},
        {"lang_grc.sqlite", true},
        {"core.sqlite", false},
        {"user", false},
        {"reading", false},
        {"audio:../../etc", false},
        {"audio:", false},
        {"lang_../x.sqlite", false},
        {"lang_ES.sqlite", false},
        {"lang_es.sqlite/..", false},
        {"../lang_es.sqlite", false},
        {"lang_abcd.sqlite", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(storageRemovable(QString::fromUtf8(c.id)), c.removable);
    }
}

TEST(StorageSection, ListedAudioSizesComeFromTheCatalogueThenTheRememberedPacks)
{
    // The numbers are chosen so that a result names its source. For strongs, 2 can only be the
    // catalogue's m4a entry: the ogg entry would give 1, and both the sum of the two and the
    // remembered entry would give 3. Modern is found only among the remembered packs, so it gives
    // 4.
    const QList<DatasetInfo> catalogue{audioEntry(u"strongs"_s, u"ogg"_s, 1), audioEntry(u"strongs"_s, u"m4a"_s, 2)};
    const QList<DatasetInfo> remembered{audioEntry(u"strongs"_s, u"m4a"_s, 3), audioEntry(u"modern"_s, u"m4a"_s, 4)};
    EXPECT_EQ(listedAudioBytes(catalogue, remembered, u"strongs"_s), 2);
    EXPECT_EQ(listedAudioBytes(catalogue, remembered, u"modern"_s), 4);
    // A set that neither list knows has no size at all, which is not the same as a size of 0.
    EXPECT_EQ(listedAudioBytes(catalogue, remembered, u"reader"_s), std::nullopt);
}

TEST(StorageSection, DatabaseSizeIsPagesTimesPageSize)
{
    // A null pointer and a database that was never opened both give an empty result instead of 0,
    // so a caller can tell "unknown" from "empty".
    EXPECT_EQ(dbBytes(nullptr), std::nullopt);
    SqlDatabase closed;
    EXPECT_EQ(dbBytes(&closed), std::nullopt);
    SqlDatabase memory = SqlDatabase::openMemory();
    // The page size has to be set before the first table, because SQLite fixes it once the
    // database has content. After that a size is a whole number of pages, such as 2 * 4096 = 8192,
    // and the remainder check below holds for whatever number of pages SQLite uses.
    memory.exec(u"PRAGMA page_size = 4096; CREATE TABLE t (x); INSERT INTO t VALUES (1);"_s);
    const std::optional<qint64> bytes = dbBytes(&memory);
    ASSERT_TRUE(bytes);
    EXPECT_GT(*bytes, 0);
    EXPECT_EQ(*bytes % 4096, 0);
}

class StorageSectionScreenTest : public ::testing::Test
{
protected:
    // A skip here keeps the test body from running, so the tests may use state without checking
    // it. TearDown still runs after a skip and then resets empty pointers, which does nothing.
    void SetUp() override
    {
#ifdef QF_PACKS_WORK
        test::CarriedStart started = test::startOnCarriedPacks(
            QStringLiteral(QF_PACKS_WORK), dir.path(u"root"_s), dir.path(u"assets"_s), [this](const QString&) {
                // An installed audio pack of Strong's pronunciations.
                const QString pack = dir.path(u"root/audio/strongs"_s);
                // QFile does not create missing folders, so the path has to exist before the two
                // files are opened.
                QDir().mkpath(pack);
                QFile index(pack + u"/index.json"_s);
                if (index.open(QIODevice::WriteOnly))
                    index.write(R"({"built_at": "2026-11-01T00:00:00Z"})");
                // These 5000 bytes are the lower bound that the list test later expects for the
                // size of audio:strongs.
                QFile clip(pack + u"/H1.m4a"_s);
                if (clip.open(QIODevice::WriteOnly))
                    clip.write(QByteArray(5000, 'x'));
            });
        if (!started.state || !started.finished)
            GTEST_SKIP() << "the carried packs are not built";
        state = std::move(started.state);
#else
        GTEST_SKIP() << "the carried packs are not built";
#endif
    }
    void TearDown() override
    {
        // The widgets go before the state, since the section was built with references into it.
        // The temporary folder is a member declared before both and so outlives them.
        scope.reset();
        state.reset();
    }

    StorageSection& mount()
    {
        // The page has no parent yet. windowRoot() puts it into the root's layout, which makes the
        // root its owner, and the section goes with the page. That is why section is a plain
        // pointer that nobody here deletes.
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // Most sources are references into state, so state must outlive the section. The audio
        // store is given as a function instead, and is fetched when the section asks for it.
        const StorageSources sources{.databases = state->databases(),
                                     .platform = state->platform(),
                                     .labels = state->labels(),
                                     .readingDownloads = state->readingDownloads(),
                                     .userData = state->userData(),
                                     .packs = state->packs(),
                                     .texts = *state,
                                     .audioStore = [this]() -> IoAudioStore& { return state->audioStore(); }};
        section = new StorageSection(
            sources, [this] { ++removedCalls; }, page);
        column->addWidget(section);
        column->addStretch(1);
        scope = test::windowRoot(page);
        messenger = new Messenger(scope.get());
        scope->resize(480, 800);
        scope->show();
        return *section;
    }
    void open()
    {
        // wait() counts only signals that arrive after it is called, so the measuring has to end
        // in a later turn of the event loop than the click.
        QSignalSpy measured(section, &StorageSection::measured);
        QTest::mouseClick(find<QAbstractButton>(u"storage"_s), Qt::LeftButton);
        ASSERT_TRUE(measured.wait(5000));
    }
    // Searches the whole tree under the root by object name and type, so asking for
    // QAbstractButton finds a button of whatever kind. A miss is recorded as a failure with its
    // key, so a test that expects a widget to be absent calls findChild directly.
    template <class T> T* find(const QString& key)
    {
        T* found = scope->findChild<T*>(key);
        EXPECT_NE(found, nullptr) << key.toStdString();
        return found;
    }
    QStringList ids() const
    {
        // Gives an empty list while nothing has been measured, so ids() can be called at any time
        // after mount().
        QStringList out;
        for (const StorageLine& line : section->lines().value_or(QList<StorageLine>()))
            out << line.id;
        return out;
    }
    // Says yes (or no) to the oldest open removal dialog.
    void answer(bool yes)
    {
        // Takes the first visible match. A dialog that was answered but is still in the tree is
        // hidden and so passed over, which lets two open dialogs be answered one after the other.
        QDialog* dialog = nullptr;
        for (QDialog* found : scope->findChildren<QDialog*>(u"remove-dialog"_s))
            if (found->isVisible() && !dialog)
                dialog = found;
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->findChild<QPushButton*>(yes ? u"storage-remove-yes"_s : u"remove-cancel"_s),
                          Qt::LeftButton);
    }

    test::TempDir dir;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> scope;
    StorageSection* section = nullptr;
    Messenger* messenger = nullptr;
    int removedCalls = 0;
};

TEST_F(StorageSectionScreenTest, ListsEveryPackTheAudioAndTheUserDatabaseWithSizesAndTotal)
{
    mount();
    EXPECT_FALSE(section->lines()) << "nothing is measured while closed";
    EXPECT_FALSE(find<QLabel>(u"storage-total"_s)->isVisibleTo(scope.get()));
    open();
    EXPECT_EQ(ids(),
              (QStringList{u"core.sqlite"_s, u"lang_en.sqlite"_s, u"lang_es.sqlite"_s, u"audio:strongs"_s, u"user"_s}));
    // The raw bytes are added up and formatted once at the end, so the total has to be the rounded
    // sum, not a sum of rounded rows.
    qint64 total = 0;
    for (const StorageLine& line : *section->lines()) {
        SCOPED_TRACE(line.id.toStdString());
        ASSERT_TRUE(line.bytes);
        total += *line.bytes;
        EXPECT_EQ(find<QLabel>(u"storage-size-"_s + line.id)->text(), storageMb(*line.bytes));
    }
    EXPECT_EQ(section->lines()->at(0).label, u"Hebrew, Greek, Strong's and references (needed by every language)"_s);
    EXPECT_EQ(section->lines()->at(2).label, state->labels().langNamesBoth(u"es"_s));
    EXPECT_GT(section->lines()->at(3).bytes.value_or(0), 5000 - 1);
    EXPECT_EQ(find<QLabel>(u"storage-total"_s)->text(), u"All together: "_s + storageMb(total));
    // Two readable languages: both may go; the core and the user database never.
    EXPECT_NE(scope->findChild<QWidget*>(u"storage-remove-lang_es.sqlite"_s), nullptr);
    EXPECT_NE(scope->findChild<QWidget*>(u"storage-remove-lang_en.sqlite"_s), nullptr);
    EXPECT_EQ(scope->findChild<QWidget*>(u"storage-remove-core.sqlite"_s), nullptr);
    EXPECT_EQ(scope->findChild<QWidget*>(u"storage-remove-user"_s), nullptr);

    // Busy switches the remove buttons off without taking them away, and the end of busy must
    // bring them back.
    section->setBusy(true);
    EXPECT_FALSE(find<QToolButton>(u"storage-remove-lang_es.sqlite"_s)->isEnabled());
    section->setBusy(false);
    EXPECT_TRUE(find<QToolButton>(u"storage-remove-lang_es.sqlite"_s)->isEnabled());
}

TEST_F(StorageSectionScreenTest, SpanishGoesAfterTheDialogThenTheLastLanguageStays)
{
    mount();
    open();
    QTest::mouseClick(find<QToolButton>(u"storage-remove-lang_es.sqlite"_s), Qt::LeftButton);
    answer(false);
    // Lets work that a wrongly handled "no" might have started run first, so that the check below
    // would notice it.
    test::drainEvents();
    EXPECT_TRUE(ids().contains(u"lang_es.sqlite"_s));

    // A removal ends with a new measuring, and its signal tells that lines() holds the new list.
    QSignalSpy measured(section, &StorageSection::measured);
    QTest::mouseClick(find<QToolButton>(u"storage-remove-lang_es.sqlite"_s), Qt::LeftButton);
    answer(true);
    ASSERT_TRUE(measured.wait(10000));
    EXPECT_EQ(ids(), (QStringList{u"core.sqlite"_s, u"lang_en.sqlite"_s, u"audio:strongs"_s, u"user"_s}));
    EXPECT_FALSE(state->databases().readableLangs().contains(u"es"_s));
    // One language left: only the audio pack can be removed.
    for (const StorageLine& line : *section->lines())
        EXPECT_EQ(line.removable, line.id == u"audio:strongs"_s) << line.id.toStdString();
    // The callback given to the section is not run for a language pack, while the audio test below
    // expects exactly one call.
    EXPECT_EQ(removedCalls, 0);
}

TEST_F(StorageSectionScreenTest, AnAudioPackIsRemovedAndTheLibraryTold)
{
    mount();
    open();
    QSignalSpy measured(section, &StorageSection::measured);
    QTest::mouseClick(find<QToolButton>(u"storage-remove-audio:strongs"_s), Qt::LeftButton);
    answer(true);
    ASSERT_TRUE(measured.wait(5000));
    EXPECT_EQ(removedCalls, 1);
    EXPECT_FALSE(ids().contains(u"audio:strongs"_s));
    EXPECT_FALSE(QFileInfo::exists(dir.path(u"root/audio/strongs"_s)));
    EXPECT_TRUE(messenger->text().isEmpty());
}

TEST_F(StorageSectionScreenTest, ARemovalThatFailsSaysSo)
{
    mount();
    open();
    // Both languages asked to go at once: the second would be the last one and stays.
    QTest::mouseClick(find<QToolButton>(u"storage-remove-lang_es.sqlite"_s), Qt::LeftButton);
    // Both dialogs are opened before either is answered, while two languages are still there and
    // both rows have their button. The first answer() then takes Spanish, and the second meets
    // English as the last one.
    QTest::mouseClick(find<QToolButton>(u"storage-remove-lang_en.sqlite"_s), Qt::LeftButton);
    QSignalSpy measured(section, &StorageSection::measured);
    answer(true);
    ASSERT_TRUE(measured.wait(10000));
    EXPECT_TRUE(messenger->text().isEmpty());
    answer(true);
    // The refused removal is recognised by its message, so the wait is for the text and not for
    // another measuring.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messenger->text().isEmpty(); }, 10000));
    EXPECT_EQ(messenger->text(), u"It could not be removed from this device. Try again."_s);
    EXPECT_EQ(state->databases().readableLangs(), QStringList{u"en"_s});
}

} // namespace
} // namespace qf
