// The start error page as the reader meets it after a start that failed on the user database.
#include "ui/shell/start/StartErrorPage.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "data/user/UserStore.h"
#include "main/pages/shell/StartErrorPageOpener.h"
#include "platform/sql/SqlDatabase.h"
#include "support/FakeFilePicker.h"
#include "support/FakePlatform.h"
#include "support/SqlFixture.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/ShellFixture.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

// Runs a real start against a user database that is garbage or cannot be written, mounts the error
// page over the failed state and reads its widgets by object name. The order matters: the data and
// the spoiled file come first, then the start, then the page. A fresh start from the page calls
// the same end callback again, so `m_ends` going from 1 to 2 tells the tests that it has finished.
// The picker is a fake that answers with a file laid in beforehand.
class StartErrorPageTest : public test::ShellFixture
{
protected:
    // Runs the start; `m_ends` counts how often it ended (a fresh start ends it again).
    void startOnce()
    {
        make();
        m_state->start().init(false, false, [this] { ++m_ends; });
        // A failed ASSERT leaves only this helper, not the test that called it, so the tests check
        // startFailure() themselves afterwards.
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_ends == 1; }, 5000));
    }

    // The page with the test's picker; a backup is told over `afterStart` when given.
    StartErrorPage* mountPage(QWidget* afterStart = nullptr)
    {
        return mount<StartErrorPage>([this, afterStart](QWidget* parent) {
            return new StartErrorPage(
                startErrorSourcesOf(*m_state, m_picker), [afterStart] { return afterStart; }, parent);
        });
    }

    // An unreadable user database, as found before the start.
    QByteArray spoilUserDb()
    {
        // 22 characters repeated 200 times make 4400 bytes, well over SQLite's 100-byte header and
        // without its opening signature. An empty file would not do, as SQLite takes that for a
        // new database.
        const QByteArray garbage = QByteArray("not a database at all ").repeated(200);
        QFile file(root() + u"/user.sqlite"_s);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
        return garbage;
    }

    template <class T> T* find(const QString& key) const
    {
        T* found = m_window->findChild<T*>(key);
        // Puts the missing name in the log before the null pointer goes back to a caller that uses
        // it straight away.
        EXPECT_NE(found, nullptr) << key.toStdString();
        return found;
    }

    // Saves the page at both widths for looking at; never compared.
    void look(const QString& name)
    {
        for (const int width : {1280, 480}) {
            resizeTo({width, 800});
            const QString file = name + u"-"_s + QString::number(width) + u".png"_s;
            m_window->grab().save(m_dir.path(file));
            if (qEnvironmentVariableIsSet("QF_LOOK_DIR"))
                m_window->grab().save(qEnvironmentVariable("QF_LOOK_DIR") + u'/' + file);
        }
    }

    int m_ends = 0;
    FakeFilePicker m_picker;
};

TEST_F(StartErrorPageTest, AnUnreadableUserDatabaseIsExplainedAndReplacedOnlyWhenTheReaderAsks)
{
    // With the Bible data in place, the user database is the only thing left to stop the start.
    installBible();
    const QByteArray garbage = spoilUserDb();
    startOnce();
    ASSERT_TRUE(m_state->startFailure());

    auto* page = mountPage();
    EXPECT_EQ(find<QLabel>(u"start-error-title"_s)->text(), u"Quillfold could not start"_s);
    EXPECT_TRUE(find<QLabel>(u"start-error-what"_s)->text().startsWith(u"Your history, bookmarks"_s));
    EXPECT_EQ(find<QLabel>(u"start-error-where"_s)->text(), u"It is here: "_s + root() + u"/user.sqlite"_s);
    auto* technical = find<QPlainTextEdit>(u"start-error"_s);
    EXPECT_TRUE(technical->isReadOnly());
    EXPECT_TRUE(technical->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(technical->toPlainText().isEmpty());
    // The technical text is read by users, so names from the code's own namespace must not show up
    // in it.
    EXPECT_FALSE(technical->toPlainText().contains(u"qf::"_s));
    auto* fresh = find<QPushButton>(u"start-error-fresh"_s);
    ASSERT_TRUE(fresh->isVisible());
    EXPECT_TRUE(find<QPushButton>(u"start-error-fresh-import"_s)->isVisible());
    EXPECT_TRUE(find<QPushButton>(u"start-error-quit"_s)->isVisible());
    // Each label has room around it, not the style's bare frame.
    for (const QString& key : {u"start-error-fresh"_s, u"start-error-fresh-import"_s}) {
        SCOPED_TRACE(key.toStdString());
        const auto* button = find<QPushButton>(key);
        // 32 pixels over the text's width leave 16 on each side: a label 100 wide needs a button
        // of at least 132. The height asks for 8 above and below in the same way.
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + 32);
        EXPECT_GE(button->height(), button->fontMetrics().height() + 16);
    }
    look(u"start-error"_s);
    {
        // The inner scope closes the file before the fresh start sets it aside; on Windows an open
        // handle could prevent the rename.
        QFile kept(root() + u"/user.sqlite"_s);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), garbage) << "nothing is written before the reader agrees";
    }

    QTest::mouseClick(fresh, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_ends == 2; }, 5000));
    EXPECT_FALSE(m_state->startError());
    EXPECT_TRUE(m_state->databases().hasData());
    // The unreadable file is kept under a "damaged" name, exactly once, and not deleted.
    EXPECT_EQ(QDir(root()).entryList({u"user.sqlite.damaged-*"_s}).size(), 1);
    // Gives a picker opened through the event loop time to appear; checked at once, the list could
    // be empty just because nothing had run yet.
    QTest::qWait(20);
    EXPECT_TRUE(m_picker.opens.isEmpty()) << "the plain fresh start asks for no file";
    (void)page;
}

TEST_F(StartErrorPageTest, AReaderWithABackupStartsFreshAndBringsItInAtOnce)
{
    QString backup;
    {
        // The backup comes from a separate store filled with fixture rows, so it is a true export.
        // The scope closes that store before the start under test begins.
        UserStore other(SqlDatabase::openReadWrite(m_dir.path(u"other.sqlite"_s)), [] {});
        other.db().exec(test::fixtureText(u"user_backup.sql"_s));
        backup = other.exportJson();
    }
    installBible();
    spoilUserDb();
    startOnce();
    ASSERT_TRUE(m_state->startFailure());
    // The page the program shows after the start, with its messenger.
    QWidget shown;
    auto* messenger = new Messenger(&shown);
    shown.show();
    // The import reports on the messenger of the widget passed here, not on the error page, which
    // the fresh start leaves behind.
    mountPage(&shown);
    look(u"start-error-with-backup"_s);

    // The answer is laid in before the click, because the picker opens by itself after the fresh
    // start and the test gets no turn in between.
    m_picker.pick(u"quillfold-2026-12-01.qfbackup"_s, backup.toUtf8());
    QTest::mouseClick(find<QPushButton>(u"start-error-fresh-import"_s), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_ends == 2; }, 5000));
    ASSERT_FALSE(m_state->startError());
    // The import is still running when the start has ended, so its message is waited for
    // separately.
    ASSERT_TRUE(QTest::qWaitFor([messenger] { return messenger->text().startsWith(u"Brought in "_s); }, 5000))
        << messenger->text().toStdString();
    ASSERT_EQ(m_picker.opens.size(), 1) << "the picker opened by itself, once";
    EXPECT_EQ(m_picker.opens.front().title, u"Bring in a saved file"_s);
    ASSERT_NE(m_state->user(), nullptr);
    EXPECT_FALSE(m_state->user()->tags().isEmpty()) << "the backup's tags are in the fresh file";
    EXPECT_EQ(QDir(root()).entryList({u"user.sqlite.damaged-*"_s}).size(), 1) << "the old file stays beside it";
}

TEST_F(StartErrorPageTest, AUserDatabaseThatCannotBeWrittenIsSaidToBeSoWithNoFreshStart)
{
    installBible();
    // startOnce() does not fit here: the platform has to be made read-only after make() creates it
    // and before init() opens the database.
    make();
    static_cast<test::FakePlatform&>(m_state->platform()).setUserDbWritable(false);
    m_state->start().init(false, false, [this] { ++m_ends; });
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_ends == 1; }, 5000));
    ASSERT_TRUE(m_state->startFailure());

    mountPage();
    const QString what = find<QLabel>(u"start-error-what"_s)->text();
    EXPECT_TRUE(what.contains(u"cannot be written"_s)) << what.toStdString();
    // A file that cannot be written may be perfectly sound, so the page must say that nothing was
    // changed and must not speak of damage.
    EXPECT_TRUE(what.contains(u"Nothing has been changed"_s)) << what.toStdString();
    EXPECT_FALSE(what.contains(u"damaged"_s)) << what.toStdString();
    EXPECT_EQ(find<QLabel>(u"start-error-where"_s)->text(), u"It is here: "_s + root() + u"/user.sqlite"_s);
    // The buttons exist but are hidden, since find() fails on a missing one. Starting fresh would
    // need to write in the same place, so only quitting is offered.
    EXPECT_FALSE(find<QPushButton>(u"start-error-fresh"_s)->isVisible());
    EXPECT_FALSE(find<QPushButton>(u"start-error-fresh-import"_s)->isVisible());
    EXPECT_TRUE(find<QPushButton>(u"start-error-quit"_s)->isVisible());
    look(u"start-error-read-only"_s);
}

} // namespace
} // namespace qf
