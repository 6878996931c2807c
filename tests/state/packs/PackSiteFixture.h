#pragma once
// Pack installs against a data site on the local test server: a fresh fake platform, the library,
// settings in memory and the download list, with the network gates reset around each test and
// error reports gathered as "kind where". Each test makes its `installer` with the hooks it needs.

#include <memory>

#include <QStringList>

#include <gtest/gtest.h>

#include "data/packs/Library.h"
#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/sql/SqlDatabase.h"
#include "state/StateFixtures.h"
#include "state/packs/DatasetDownloads.h"
#include "state/packs/PackInstaller.h"
#include "state/packs/PackSettings.h"
#include "support/FakePlatform.h"
#include "support/ServedTest.h"
#include "support/TempDir.h"

namespace qf::test {

class PackSiteFixture : public ServedTest
{
protected:
    void SetUp() override
    {
        ServedTest::SetUp();
        platform.init();
        setErrorSink([this](const QString& kind, const QString&, const QString& where, const QString&) {
            reports << kind + u' ' + where;
        });
    }
    void TearDown() override
    {
        installer.reset();
        setErrorSink({});
        ServedTest::TearDown();
    }
    void makeInstaller(const PackInstaller::Hooks& hooks)
    {
        installer = std::make_unique<PackInstaller>(platform, library, records, packSettings, downloads, hooks);
    }

    TempDir root;
    TempDir scratch;
    FakePlatform platform{root.path()};
    Site site{server};
    Library library{platform, QString()};
    MemorySettings settings;
    UserStore records{SqlDatabase::openMemory(), {}};
    PackSettings packSettings{settings.access()};
    DatasetDownloads downloads;
    std::unique_ptr<PackInstaller> installer;
    QStringList reports;
};

} // namespace qf::test
