#pragma once
// A user store in memory with a clock tests move by hand, and the English test edition, for the
// tests of the history, trail and bookmark components.

#include <memory>

#include <QString>

#include <gtest/gtest.h>

#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "platform/sql/SqlDatabase.h"
#include "support/LangFixtures.h"
#include "support/TempDir.h"

namespace qf::test {

class UserStateFixture : public ::testing::Test
{
protected:
    UserStateFixture()
        : store(std::make_unique<UserStore>(
              SqlDatabase::openMemory(), [] {}, [this] { return now; })),
          en(std::make_unique<LangDb>(QStringLiteral("en"), SqlDatabase::openReadOnly(buildEnglishEdition(dir.path()))))
    {
    }

    // One number from a query such as "SELECT count(*) FROM history WHERE kind = 'read'".
    qint64 sqlCount(const QString& sql)
    {
        SqlStatement row = store->db().prepare(sql);
        return row.next() ? row.integer(0) : -1;
    }
    Unit unitOf(const Ref& native) { return en->unitAt(native).value(); }

    qint64 now = 1'700'000'000'000;
    TempDir dir;
    std::unique_ptr<UserStore> store;
    std::unique_ptr<LangDb> en;
};

} // namespace qf::test
