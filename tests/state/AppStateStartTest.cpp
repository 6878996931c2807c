// Starts on damaged data: carried packs restored from the bundle, other packs set aside and offered
// again, an unreadable user database kept untouched until the reader agrees to start fresh, and a
// data folder that cannot be made. Nothing that was whole is lost.
#include <QFile>

#include "AppStateFixture.h"
#include "platform/IoPlatform.h"
#include "state/StartSequence.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"

using namespace Qt::StringLiterals;

namespace qf {
namespace {

using test::AppStateWiring;

// The ways a pack file is found damaged on the device.
enum class Damage
{
    Overwritten, // its first bytes
    Truncated,
    Emptied,
};

void damage(const QString& path, Damage how)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    switch (how) {
    case Damage::Overwritten:
        file.write(QByteArray(64, 'x'));
        break;
    case Damage::Truncated:
        ASSERT_TRUE(file.resize(file.size() / 2));
        break;
    case Damage::Emptied:
        ASSERT_TRUE(file.resize(0));
        break;
    }
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class AppStateStartTest : public AppStateWiring
{
protected:
    QString pack(const QString& name) const { return datasets() + u'/' + name; }

    // A second run on the same device: the state goes, the user database and the packs stay.
    AppState& startAgain(bool coreLater = false)
    {
        m_state.reset();
        return start(coreLater);
    }
};

TEST_F(AppStateStartTest, ADamagedCarriedPackIsRestoredFromTheBundleAndTheReaderIsToldOnce)
{
    const struct
    {
        const char* name;
        QString file;
        Damage how;
    } cases[] = {
        {"English overwritten", u"lang_en.sqlite"_s, Damage::Overwritten},
        {"English truncated", u"lang_en.sqlite"_s, Damage::Truncated},
        {"English emptied", u"lang_en.sqlite"_s, Damage::Emptied},
        {"core overwritten", u"core.sqlite"_s, Damage::Overwritten},
        {"core truncated", u"core.sqlite"_s, Damage::Truncated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_state.reset();
        QDir(datasets()).removeRecursively();
        QDir().mkpath(datasets());
        QFile::remove(root() + u"/user.sqlite"_s);
        reports.clear();
        carry({{u"core.sqlite"_s, core()}, {u"lang_en.sqlite"_s, english()}});
        AppState& first = start(false);
        ASSERT_TRUE(first.databases().hasData());
        EXPECT_TRUE(first.start().notices().isEmpty());
        const QByteArray whole = contents(pack(c.file));
        first.settings().setSetting(u"theme"_s, u"dark"_s);
        first.reading().open(43, 3, 16);

        damage(pack(c.file), c.how);
        AppState& state = startAgain();
        EXPECT_TRUE(state.databases().hasData());
        EXPECT_EQ(state.primary(), u"en"_s);
        EXPECT_EQ(contents(pack(c.file)), whole);
        EXPECT_TRUE(QFile::exists(pack(c.file) + u".damaged"_s));
        EXPECT_EQ(state.settings().setting(u"theme"_s), u"dark"_s);
        EXPECT_EQ(state.reading().chapter(), 3);
        const QString told = c.file == u"core.sqlite"_s
                                 ? u"The shared Bible data on this device was damaged and has been restored."_s
                                 : u"The English (KJV) Bible on this device was damaged and has been restored."_s;
        EXPECT_EQ(state.start().notices(), QStringList{told});
        EXPECT_TRUE(reports.contains(u"data pack check"_s)) << reports.join(u", "_s).toStdString();
        state.start().dismissNotices();
        EXPECT_TRUE(state.start().notices().isEmpty());

        // Restored once: the next start has nothing to say.
        EXPECT_TRUE(startAgain().start().notices().isEmpty());
    }
}

TEST_F(AppStateStartTest, APackTheBuildDoesNotCarryIsSetAsideAndTheOtherEditionIsSaidToBeShown)
{
    carry({{u"core.sqlite"_s, core()}, {u"lang_en.sqlite"_s, english()}});
    AppState& first = start(false);
    const QByteArray sv = swedish();
    install(u"lang_sv.sqlite"_s, sv);
    first.user()->markInstalled(u"lang_sv.sqlite"_s, QString::fromLatin1(kSiteBuild), sv.size());
    first.settings().setSetting(u"primary"_s, u"sv"_s);

    damage(pack(u"lang_sv.sqlite"_s), Damage::Truncated);
    AppState& state = startAgain();
    EXPECT_EQ(state.primary(), u"en"_s);
    EXPECT_FALSE(QFile::exists(pack(u"lang_sv.sqlite"_s)));
    EXPECT_TRUE(QFile::exists(pack(u"lang_sv.sqlite.damaged"_s)));
    EXPECT_FALSE(state.user()->installedBuilds().contains(u"lang_sv.sqlite"_s)) << "offered again by the library";
    EXPECT_EQ(state.start().notices(),
              (QStringList{u"The SV Bible on this device was damaged. Download it again in the library."_s,
                           u"SV could not be opened, so English (KJV) is shown instead."_s}));
    // The reader's choice stays for when the edition is back.
    EXPECT_EQ(state.settings().setting(u"primary"_s), u"sv"_s);
}

TEST_F(AppStateStartTest, AnUnreadableUserDatabaseIsKeptUntilTheReaderChoosesAFreshOne)
{
    carry({{u"core.sqlite"_s, core()}, {u"lang_en.sqlite"_s, english()}});
    const QByteArray garbage = QByteArray("these are not the bytes of a database ").repeated(100);
    QFile file(root() + u"/user.sqlite"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();

    noSites = true; // the fixture must not open the file either
    AppState& state = make();
    bool done = false;
    state.start().init(false, false, [&done] { done = true; });
    ASSERT_TRUE(waitFor([&done] { return done; }));
    ASSERT_TRUE(state.startFailure());
    EXPECT_EQ(state.startFailure()->kind, StartFailure::Kind::UserStore);
    EXPECT_EQ(state.startFailure()->path, root() + u"/user.sqlite"_s);
    EXPECT_FALSE(state.startFailure()->technical.isEmpty());
    EXPECT_FALSE(state.startError()->contains(u"qf::"_s)) << state.startError()->toStdString();
    EXPECT_FALSE(state.startError()->contains(u"Error"_s)) << state.startError()->toStdString();
    EXPECT_EQ(contents(root() + u"/user.sqlite"_s), garbage) << "never written";
    EXPECT_EQ(state.user(), nullptr);

    done = false;
    const Status fresh = state.start().startFresh();
    ASSERT_TRUE(fresh.isOk()) << fresh.toString().toStdString();
    ASSERT_TRUE(waitFor([&done] { return done; })) << "the start and its continuation run again";
    EXPECT_FALSE(state.startError());
    EXPECT_TRUE(state.databases().hasData());
    ASSERT_NE(state.user(), nullptr);
    EXPECT_EQ(contents(root() + u"/user.sqlite.damaged-2026-12-19"_s), garbage);
    // A second fresh start is refused: the start did not fail.
    EXPECT_FALSE(state.start().startFresh().isOk());
}

TEST_F(AppStateStartTest, ADataFolderThatIsAFileEndsTheStartAndSaysWhereWithoutTouchingIt)
{
    test::TempDir home;
    home.write(u"quillfold"_s, "a file where the folder should be");
    qputenv("QF_HOME", home.path().toLocal8Bit());
    AppState::Options options;
    options.clock = [this] { return now; };
    AppState state(std::make_unique<IoPlatform>(), m_assetFiles.path(), std::move(options));
    bool done = false;
    state.start().init(false, false, [&done] { done = true; });
    ASSERT_TRUE(waitFor([&done] { return done; }));
    qunsetenv("QF_HOME");
    ASSERT_TRUE(state.startFailure());
    EXPECT_EQ(state.startFailure()->kind, StartFailure::Kind::DataFolder);
    EXPECT_EQ(state.startFailure()->path, home.path(u"quillfold"_s));
    EXPECT_EQ(home.read(u"quillfold"_s), QByteArray("a file where the folder should be"));
    EXPECT_FALSE(state.start().startFresh().isOk()) << "only an unreadable user database can be replaced";
}

} // namespace
} // namespace qf
