/*
 * Drives the share menu of a real MainWindow through the engine's channel and checks what the
 * caller is told. A test calls share(), picks an entry with choose() or hides the menu, then waits
 * in answered() before it reads m_answer, which the channel's callback fills from the event loop.
 * Mail addresses end in MailCatcher and the saved file in a temporary folder, so the results can
 * be read back. The last test checks the file names alone, without a window.
 */
#include "plugins/SharePlugin.h"

#include <optional>

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "MainWindow.h"
#include "engine/Engine.h"
#include "support/TempDir.h"

using namespace Qt::StringLiterals;

namespace qf::host {

// Takes the addresses the desktop would open, so no mail program starts.
class MailCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

namespace {

class SharePluginTest : public ::testing::Test
{
protected:
    // The handler is called by the slot's name, so open() must stay a slot that moc sees.
    void SetUp() override { QDesktopServices::setUrlHandler(u"mailto"_s, &m_mail, "open"); }
    void TearDown() override { QDesktopServices::unsetUrlHandler(u"mailto"_s); }

    // Asks to share and returns the menu it opens.
    QMenu* share(const QString& text, const QString& subject)
    {
        // No label is sent for saving, so that entry falls back to the English text the first test
        // expects.
        m_window.engine().channels().invoke(
            u"quillfold/share"_s, u"share"_s,
            QVariantMap{{u"text"_s, text},
                        {u"subject"_s, subject},
                        {u"labels"_s, QVariantMap{{u"copy"_s, u"Kopieren"_s}, {u"mail"_s, u"Mail"_s}}}},
            &m_context, [this](const engine::ChannelResult& result) { m_answer = result; });
        QMenu* menu = nullptr;
        // EXPECT rather than ASSERT, because ASSERT cannot leave a function that returns a value;
        // the callers therefore check the pointer themselves.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                menu = m_window.findChild<QMenu*>(u"share-menu"_s);
                return menu && menu->isVisible();
            },
            2000));
        return menu;
    }
    void choose(QMenu* menu, const QString& key)
    {
        QAction* action = menu->findChild<QAction*>(key);
        // This leaves choose() only, not the test, which then goes on to answered() and fails
        // there after its 3 seconds.
        ASSERT_NE(action, nullptr) << key.toStdString();
        // The menu hides before the action fires, so the plugin must not answer "dismissed" at the
        // hide when a choice follows it.
        menu->hide();
        action->trigger();
    }
    bool answered()
    {
        return QTest::qWaitFor([&] { return m_answer.has_value(); }, 3000);
    }

    MailCatcher m_mail;
    MainWindow m_window;
    QObject m_context;
    // Empty until the callback runs; gtest builds a new fixture for each test, so no answer
    // carries over.
    std::optional<engine::ChannelResult> m_answer;
};

TEST_F(SharePluginTest, TheMenuOffersCopyMailAndAFileInTheCallersWords)
{
    QMenu* menu = share(u"In the beginning"_s, u"Genesis 1:1"_s);
    ASSERT_NE(menu, nullptr);
    QStringList labels;
    for (QAction* action : menu->actions())
        labels.append(action->text());
    EXPECT_EQ(labels, (QStringList{u"Kopieren"_s, u"Mail"_s, u"Save as a text file"_s}));
    choose(menu, u"share-copy"_s);
    ASSERT_TRUE(answered());
    EXPECT_TRUE(m_answer->ok);
    EXPECT_EQ(m_answer->value.toString(), u"copy"_s) << "the caller copies, with its own message";
}

TEST_F(SharePluginTest, ClosingTheMenuIsADismissal)
{
    QMenu* menu = share(u"text"_s, {});
    ASSERT_NE(menu, nullptr);
    menu->hide();
    ASSERT_TRUE(answered());
    EXPECT_EQ(m_answer->value.toString(), u"dismissed"_s);
    EXPECT_TRUE(m_mail.opened.isEmpty());
}

TEST_F(SharePluginTest, AMailHoldsTheWholeTextAndNothingInItBecomesAHeader)
{
    // Left unescaped in the address, & would start another field, # would cut off the rest, and %
    // would be read as an escape.
    const QString text = u"Love & peace?\nJohn 3:16 #1 cc=x@y.z\n100% ünïcode"_s;
    QMenu* menu = share(text, u"John 3:16 & more"_s);
    ASSERT_NE(menu, nullptr);
    choose(menu, u"share-mail"_s);
    ASSERT_TRUE(answered());
    EXPECT_EQ(m_answer->value.toString(), u"shared"_s);
    ASSERT_EQ(m_mail.opened.size(), 1);
    const QUrl mail = m_mail.opened.first();
    EXPECT_EQ(mail.scheme(), u"mailto"_s);
    EXPECT_TRUE(mail.path().isEmpty()) << "no recipient";
    const QUrlQuery query(mail);
    // Only subject and body: a raw & in either text would have split off a third item.
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 2);
    EXPECT_EQ(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"John 3:16 & more"_s);
    QString body = query.queryItemValue(u"body"_s, QUrl::FullyDecoded);
    // A mailto body separates its lines with CRLF, so "peace?\nJohn" arrives as "peace?\r\nJohn".
    EXPECT_EQ(body, QString(text).replace(u"\n"_s, u"\r\n"_s));
}

TEST_F(SharePluginTest, SavingWritesTheTextAsAFileUnderTheReferencesName)
{
    test::TempDir dir;
    QMenu* menu = share(u"For God so loved the world\n— ünïcode"_s, u"John 3:16"_s);
    ASSERT_NE(menu, nullptr);
    choose(menu, u"share-save"_s);
    QFileDialog* picker = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible())
                    picker = dialog;
            return picker != nullptr;
        },
        2000));
    // The part after the last slash is the proposed name; value(0) gives an empty string instead
    // of failing when nothing is selected.
    EXPECT_EQ(picker->selectedFiles().value(0).section(u'/', -1), u"John 3-16.txt"_s);
    const QString path = dir.path(u"John 3-16.txt"_s);
    // The full path moves the save out of the picker's own folder into the temporary one.
    picker->selectFile(path);
    // QFileDialog makes accept() protected while QDialog has it public; the call is virtual, so
    // the file dialog's version still runs.
    static_cast<QDialog*>(picker)->accept(); // the picker's own accept, as its Save button
    ASSERT_TRUE(answered());
    EXPECT_EQ(m_answer->value.toString(), u"shared"_s);
    QFile file(path);
    // Opened without the Text flag, so the bytes are compared as stored.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), u"For God so loved the world\n— ünïcode"_s);
}

TEST(ShareNames, AFileNameIsPlainAndNeverLeavesTheFolder)
{
    // A colon turns into a hyphen, slashes and leading dots go, and a blank subject gives the
    // program's name; commas, hyphens and inner spaces stay.
    const std::pair<QString, QString> cases[] = {
        {u"John 3:16"_s, u"John 3-16.txt"_s}, {u"../../etc/passwd"_s, u"etcpasswd.txt"_s},
        {u"  "_s, u"Quillfold.txt"_s},        {u"Psalm 23, 1-6"_s, u"Psalm 23, 1-6.txt"_s},
        {u".hidden"_s, u"hidden.txt"_s},
    };
    for (const auto& [subject, expected] : cases)
        EXPECT_EQ(textFileNameFor(subject), expected) << subject.toStdString();
}

} // namespace
} // namespace qf::host

#include "SharePluginTest.moc"
