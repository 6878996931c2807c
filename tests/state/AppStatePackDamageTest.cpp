// Packs whose header and size are whole but whose pages are damaged inside: the first read that
// finds the damage sets the pack aside at once; a carried pack comes back from the bundle, any other
// is offered again; the reader is told; the set-aside copy goes once the restored pack has opened.
#include <QFile>

#include "AppStateFixture.h"
#include "data/scripture/LangDb.h"
#include "state/StartSequence.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using test::AppStateWiring;

// A file that cannot be opened reads as empty, so comparing with the bytes taken earlier also
// fails when the pack is gone.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Overwrites every page but the first (header and schema) and the last, so the size stays and the
// start's check of the header and schema passes.
void overwriteMiddlePages(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray head = file.read(18);
    // Bytes 16 and 17 of an SQLite header hold the page size, high byte first: 0x10 0x00 gives
    // 4096. 65536 does not fit in two bytes and is stored as 1, hence the special case.
    const int pageSize =
        (quint8(head[16]) << 8 | quint8(head[17])) == 1 ? 65536 : quint8(head[16]) << 8 | quint8(head[17]);
    const qint64 pages = file.size() / pageSize;
    // The assertion leaves only this helper; the calling test records the failure and runs on.
    ASSERT_GE(pages, 3) << "the pack has pages in the middle";
    file.seek(pageSize);
    // With ten pages of 4096 bytes this writes eight pages, from offset 4096 up to 36864, and
    // leaves the tenth alone. The file is closed when the function returns, so the damage is on
    // disk before the next start.
    file.write(QByteArray(int((pages - 2) * pageSize), 'x'));
}

class AppStatePackDamageTest : public AppStateWiring
{
protected:
    QString pack(const QString& name) const { return datasets() + u'/' + name; }

    // Destroys the running state before building the next one on the same directory. A reference
    // kept from an earlier start dangles after this call.
    AppState& startAgain(bool coreLater = false)
    {
        m_state.reset();
        return start(coreLater);
    }

    // Reads what the reader shows; a damaged pack throws inside.
    static void readChapter(AppState& state)
    {
        if (LangDb* edition = state.databases().lang(u"en"_s)) {
            // The exception is swallowed because the tests look at what the failed read sets off,
            // not at the read itself.
            try {
                (void)edition->chapter(43, 3);
            } catch (const std::exception&) {
            }
        }
    }
};

TEST_F(AppStatePackDamageTest, ACarriedPackDamagedInsideIsRestoredOnItsFirstFailedReadAndItsCopyGoes)
{
    for (const QString& file : {u"lang_en.sqlite"_s, u"core.sqlite"_s}) {
        SCOPED_TRACE(file.toStdString());
        // The state goes first, so that no object of the last pass is still using the files
        // removed below. Removing the user database as well makes each pass begin like a new
        // device.
        m_state.reset();
        QDir(datasets()).removeRecursively();
        QDir().mkpath(datasets());
        QFile::remove(root() + u"/user.sqlite"_s);
        carry({{u"core.sqlite"_s, core()}, {u"lang_en.sqlite"_s, english()}});
        start(false).reading().open(43, 3, 16);
        // Taken after the start has put the pack in place and before the damage, as the yardstick
        // for the restored file.
        const QByteArray whole = contents(pack(file));

        overwriteMiddlePages(pack(file));
        AppState& state = startAgain();
        readChapter(state);
        const QString told = file == u"core.sqlite"_s
                                 ? u"The shared Bible data on this device was damaged and has been restored."_s
                                 : u"The English (KJV) Bible on this device was damaged and has been restored."_s;
        // The repair may still be running when the read returns, so the notice is waited for; the
        // checks below rely on it having arrived.
        ASSERT_TRUE(waitFor([&] { return state.start().notices().contains(told); }))
            << state.start().notices().join(u" | "_s).toStdString();
        EXPECT_EQ(state.start().notices().count(told), 1) << "one repair however many reads failed";
        EXPECT_EQ(contents(pack(file)), whole);
        EXPECT_TRUE(state.databases().hasData());
        ASSERT_NE(state.databases().lang(u"en"_s), nullptr);
        EXPECT_FALSE(state.databases().lang(u"en"_s)->chapter(43, 3).isEmpty());
        EXPECT_EQ(state.reading().chapter(), 3);
        EXPECT_FALSE(QFile::exists(pack(file) + u".damaged"_s)) << "the restored pack opened";
        EXPECT_TRUE(reports.contains(u"data pack read"_s)) << reports.join(u", "_s).toStdString();
    }
}

TEST_F(AppStatePackDamageTest, ARestoredCoreKeepsItsCopyUntilItHasOpenedBehindTheFirstPage)
{
    carry({{u"core.sqlite"_s, core()}, {u"lang_en.sqlite"_s, english()}});
    start(false);
    QFile file(pack(u"core.sqlite"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A freshly opened file is written from offset 0, so this destroys the text by which SQLite
    // knows its files, unlike the damage behind an intact first page.
    file.write(QByteArray(64, 'x')); // a damaged header: found by the start's own check
    file.close();

    // Starting with the core deferred separates restoring the file from opening it, which lets the
    // test see the set-aside copy in between.
    AppState& state = startAgain(true);
    ASSERT_TRUE(waitFor([&] { return !state.packs().carriedInstall().installing; }));
    EXPECT_TRUE(state.databases().coreDeferred());
    EXPECT_TRUE(QFile::exists(pack(u"core.sqlite.damaged"_s))) << "nothing has opened the restored core yet";
    state.start().afterFirstPage();
    ASSERT_TRUE(waitFor([&] { return state.databases().core() != nullptr; }));
    EXPECT_FALSE(QFile::exists(pack(u"core.sqlite.damaged"_s)));
}

TEST_F(AppStatePackDamageTest, AWebsitePackDamagedInsideIsSetAsideAndOfferedAgain)
{
    carry({{u"core.sqlite"_s, core()}, {u"lang_en.sqlite"_s, english()}});
    AppState& first = start(false);
    const QByteArray sv = swedish();
    // The Swedish pack is not among the carried ones, so no bundled copy can replace it. Marking
    // it as installed makes it count as a download, and the entry must be gone after the damage.
    install(u"lang_sv.sqlite"_s, sv);
    first.user()->markInstalled(u"lang_sv.sqlite"_s, QString::fromLatin1(kSiteBuild), sv.size());
    // Makes the damaged edition the primary one, so the fall back to English can be checked at the
    // end.
    first.settings().setSetting(u"primary"_s, u"sv"_s);

    overwriteMiddlePages(pack(u"lang_sv.sqlite"_s));
    AppState& state = startAgain();
    if (LangDb* edition = state.databases().lang(u"sv"_s)) {
        try {
            (void)edition->chapter(43, 3);
        } catch (const std::exception&) {
        }
    }
    const QString told = u"The SV Bible on this device was damaged. Download it again in the library."_s;
    ASSERT_TRUE(waitFor([&] { return state.start().notices().contains(told); }))
        << state.start().notices().join(u" | "_s).toStdString();
    EXPECT_FALSE(QFile::exists(pack(u"lang_sv.sqlite"_s)));
    EXPECT_TRUE(QFile::exists(pack(u"lang_sv.sqlite.damaged"_s))) << "nothing stands in its place";
    EXPECT_FALSE(state.user()->installedBuilds().contains(u"lang_sv.sqlite"_s)) << "offered again by the library";
    EXPECT_EQ(state.databases().lang(u"sv"_s), nullptr);
    EXPECT_EQ(state.primary(), u"en"_s);
    EXPECT_TRUE(state.databases().hasData());
}

} // namespace
} // namespace qf
