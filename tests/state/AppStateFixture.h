#pragma once
// The application state started on a temporary data root, with the data site and the community
// site on the local test server, a fixed clock, a credential store in memory, and the pauses of
// the start shortened to the next turn of the event loop.

#include <memory>
#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "StateFixtures.h"
#include "community/Community.h"
#include "community/CredentialStore.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/NetGate.h"
#include "platform/net/RequestList.h"
#include "platform/sql/SqlDatabase.h"
#include "state/AppState.h"
#include "state/Lifecycle.h"
#include "state/StartSequence.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/chores/Chores.h"
#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/Packs.h"
#include "state/reading/Reading.h"
#include "state/settings/Settings.h"
#include "state/view/ViewState.h"
#include "support/CoreFixtures.h"
#include "support/FakePlatform.h"
#include "support/LangFixtures.h"
#include "support/LocalHttpServer.h"
#include "support/SqlFixture.h"
#include "support/TempDir.h"

namespace qf::test {

using namespace Qt::StringLiterals;

class AppStateWiring : public ::testing::Test
{
protected:
    static constexpr const char* kOldCore = "2026-01-01T00:00:00Z";
    static constexpr const char* kSiteBuild = "2026-02-01T00:00:00Z";

    void SetUp() override
    {
        QDir().mkpath(datasets());
        NetGate::instance().resetForTests();
        RequestList::instance().resetForTests();
        resetSessionLog();
        setErrorSink([this](const QString& kind, const QString&, const QString& where, const QString&) {
            reports << kind + u' ' + where;
        });
        ASSERT_TRUE(server.start());
    }

    void TearDown() override
    {
        m_state.reset();
        server.stop();
        setErrorSink({});
        resetSessionLog();
        NetGate::instance().resetForTests();
    }

    QString root() const { return m_dir.path(QStringLiteral("root")); }
    QString datasets() const { return m_dir.path(QStringLiteral("root/datasets")); }
    QString assets() const { return m_dir.path(QStringLiteral("assets")); }

    // Pack bytes built from the fixtures.
    QByteArray english() { return built(buildEnglishEdition(folder(u"en"_s))); }
    QByteArray swedish() { return built(buildRenumberedEdition(folder(u"sv"_s))); }
    QByteArray hebrew() { return built(buildHebrewEdition(folder(u"he"_s))); }
    QByteArray core(const QString& builtAt = QString::fromLatin1(kSiteBuild))
    {
        return built(buildCore(folder(u"core-"_s + QString(builtAt).remove(u':')), coreSql(builtAt)));
    }

    // A pack already on the device.
    void install(const QString& name, const QByteArray& bytes)
    {
        QFile file(datasets() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The search edition and the small core on the device, as the search runs need them.
    void installSearchPacks()
    {
        QFile file(buildSearchEdition(m_scratch.path()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        install(u"lang_en.sqlite"_s, file.readAll());
        QFile coreFile(buildCoreDb(folder(u"core"_s)));
        ASSERT_TRUE(coreFile.open(QIODevice::ReadOnly));
        install(u"core.sqlite"_s, coreFile.readAll());
    }

    // Packs the build carries among its assets.
    void carry(const QList<std::pair<QString, QByteArray>>& packs)
    {
        Json files = Json::array();
        for (const auto& [name, bytes] : packs) {
            const QByteArray packed = gzip(bytes);
            m_assetFiles.write(u"base/"_s + name + u".gz"_s, packed);
            files.push_back(packEntry(name, packed, QString::fromLatin1(kSiteBuild), bytes.size()));
        }
        m_assetFiles.write(u"base/base_manifest.json"_s, dumpJson(Json{{"export", "set-1"}, {"files", files}}));
    }

    // Settings an earlier run left.
    void preset(const QList<std::pair<QString, QString>>& settings)
    {
        UserStore store(SqlDatabase::openReadWrite(root() + u"/user.sqlite"_s), [] {});
        for (const auto& [key, value] : settings)
            store.setSetting(key, value);
    }

    AppState& make()
    {
        // Both sites are the local server unless a test set them or wants none.
        if (!noSites) {
            UserStore store(SqlDatabase::openReadWrite(root() + u"/user.sqlite"_s), [] {});
            if (!store.setting(u"data_base"_s))
                store.setSetting(u"data_base"_s, site.base());
            if (!store.setting(u"community_site"_s))
                store.setSetting(u"community_site"_s, server.baseUrl());
        }

        AppState::Options options;
        options.clock = [this] { return now; };
        options.fontRegistrar = [](const QByteArray&) { return true; };
        auto soon = [](QObject* context, std::function<void()> then) {
            QTimer::singleShot(0, context, std::move(then));
        };
        options.lull = soon;
        options.firstRunPause = soon;
        options.credentials = [] { return std::make_unique<MemoryCredentialStore>(); };
        m_state =
            std::make_unique<AppState>(std::make_unique<FakePlatform>(root()), m_assetFiles.path(), std::move(options));
        return *m_state;
    }

    // A start that runs to its end (the first-run pages, when shown, must be answered meanwhile).
    AppState& start(bool coreLater, bool firstRunPages = false)
    {
        AppState& state = m_state ? *m_state : make();
        bool done = false;
        state.start().init(coreLater, firstRunPages, [&done] { done = true; });
        EXPECT_TRUE(QTest::qWaitFor([&done] { return done; }, 10000));
        EXPECT_FALSE(state.startError()) << state.startError().value_or(QString()).toStdString();
        return state;
    }

    // Forgets the state and the user database, keeping the packs.
    void restart()
    {
        m_state.reset();
        QFile::remove(root() + u"/user.sqlite"_s);
    }

    // Session-log notes that begin with the text.
    QStringList notes(const QString& prefix) const
    {
        QStringList out;
        const Json record = sessionLog().current();
        for (const Json& event : record["events"])
            if (event.is_array() && event.size() > 1 && event[1].is_string())
                if (const QString text = fromStd(event[1].get<std::string>()); text.startsWith(prefix))
                    out << text;
        return out;
    }

    // Turns the event loop until the condition holds; false when it did not within `ms`.
    [[nodiscard]] bool waitFor(const std::function<bool()>& condition, int ms = 10000)
    {
        return QTest::qWaitFor(condition, ms);
    }

    QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-19T12:00:00.000Z"), Qt::ISODateWithMs);
    TempDir m_dir;
    TempDir m_scratch;
    TempDir m_assetFiles;
    LocalHttpServer server;
    Site site{server};
    QStringList reports;
    // The start leaves both site settings unset (and the user database untouched), so only the
    // built-in addresses count.
    bool noSites = false;
    std::unique_ptr<AppState> m_state;

private:
    QString folder(const QString& name)
    {
        const QString path = m_scratch.path(name);
        QDir().mkpath(path);
        return path;
    }
    QByteArray built(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace qf::test
