// The start error page as the reader meets it after a start that failed on the user database.
#include "ui/shell/start/StartErrorPage.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "support/FakePlatform.h"
#include "ui/shell/ShellFixture.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

class StartErrorPageTest : public test::ShellFixture
{
protected:
    // Runs the start; `m_ends` counts how often it ended (a fresh start ends it again).
    void startOnce()
    {
        make();
        m_state->start().init(false, false, [this] { ++m_ends; });
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_ends == 1; }, 5000));
    }

    template <class T> T* find(const QString& key) const
    {
        T* found = m_window->findChild<T*>(key);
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
};

TEST_F(StartErrorPageTest, AnUnreadableUserDatabaseIsExplainedAndReplacedOnlyWhenTheReaderAsks)
{
    installBible();
    const QByteArray garbage = QByteArray("not a database at all ").repeated(200);
    QFile file(root() + u"/user.sqlite"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();
    startOnce();
    ASSERT_TRUE(m_state->startFailure());

    auto* page = mount<StartErrorPage>([](QWidget* parent) { return new StartErrorPage(parent); });
    EXPECT_EQ(find<QLabel>(u"start-error-title"_s)->text(), u"Quillfold could not start"_s);
    EXPECT_TRUE(find<QLabel>(u"start-error-what"_s)->text().startsWith(u"Your history, bookmarks"_s));
    EXPECT_EQ(find<QLabel>(u"start-error-where"_s)->text(), u"It is here: "_s + root() + u"/user.sqlite"_s);
    auto* technical = find<QPlainTextEdit>(u"start-error"_s);
    EXPECT_TRUE(technical->isReadOnly());
    EXPECT_TRUE(technical->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(technical->toPlainText().isEmpty());
    EXPECT_FALSE(technical->toPlainText().contains(u"qf::"_s));
    auto* fresh = find<QPushButton>(u"start-error-fresh"_s);
    ASSERT_TRUE(fresh->isVisible());
    EXPECT_TRUE(find<QPushButton>(u"start-error-quit"_s)->isVisible());
    look(u"start-error"_s);
    {
        QFile kept(root() + u"/user.sqlite"_s);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), garbage) << "nothing is written before the reader agrees";
    }

    QTest::mouseClick(fresh, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_ends == 2; }, 5000));
    EXPECT_FALSE(m_state->startError());
    EXPECT_TRUE(m_state->databases().hasData());
    EXPECT_EQ(QDir(root()).entryList({u"user.sqlite.damaged-*"_s}).size(), 1);
    (void)page;
}

TEST_F(StartErrorPageTest, AUserDatabaseThatCannotBeWrittenIsSaidToBeSoWithNoFreshStart)
{
    installBible();
    make();
    static_cast<test::FakePlatform&>(m_state->platform()).setUserDbWritable(false);
    m_state->start().init(false, false, [this] { ++m_ends; });
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_ends == 1; }, 5000));
    ASSERT_TRUE(m_state->startFailure());

    mount<StartErrorPage>([](QWidget* parent) { return new StartErrorPage(parent); });
    const QString what = find<QLabel>(u"start-error-what"_s)->text();
    EXPECT_TRUE(what.contains(u"cannot be written"_s)) << what.toStdString();
    EXPECT_TRUE(what.contains(u"Nothing has been changed"_s)) << what.toStdString();
    EXPECT_FALSE(what.contains(u"damaged"_s)) << what.toStdString();
    EXPECT_EQ(find<QLabel>(u"start-error-where"_s)->text(), u"It is here: "_s + root() + u"/user.sqlite"_s);
    EXPECT_FALSE(find<QPushButton>(u"start-error-fresh"_s)->isVisible());
    EXPECT_TRUE(find<QPushButton>(u"start-error-quit"_s)->isVisible());
    look(u"start-error-read-only"_s);
}

} // namespace
} // namespace qf
