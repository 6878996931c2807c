#pragma once
// Small stand-ins for the state tests: settings in memory, and packs served as a
// website catalogue by the local test server.

#include <optional>

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

#include "data/packs/DatasetInfo.h"
#include "platform/Json.h"
#include "state/settings/SettingsAccess.h"
#include "support/TempDir.h"

namespace qf::test {

class LocalHttpServer;

struct MemorySettings
{
    QMap<QString, QString> values;
    int writes = 0;
    bool failWrites = false;
    SettingsAccess access();
};

// A core pack of three books (Genesis, Psalms, John) and one comment section with the given
// build stamp, as SQL text.
QString coreSql(const QString& builtAt = QStringLiteral("2026-11-01T10:00:00Z"));

// A tiny SQLite pack with a meta table, as file bytes.
QByteArray packBytes(TempDir& scratch, const QString& lang);

// One catalogue entry of a gzip-packed pack.
Json packEntry(const QString& name, const QByteArray& packed,
               const QString& builtAt = QStringLiteral("2026-02-01T00:00:00Z"), qint64 bytes = 0);

// A website under "/appdata/v1/": routes each pack's ".gz" and the catalogue of them.
struct Site
{
    LocalHttpServer& server;
    Json files = Json::array();
    QString base() const;
    // Adds a pack (gzip-packed) with its entry; gives the entry as read by the library.
    DatasetInfo add(const QString& name, const QByteArray& bytes,
                    const QString& builtAt = QStringLiteral("2026-02-01T00:00:00Z"));
    // Routes "manifest.json" with the entries added so far.
    void publish(qint64 schema = 1);
};

} // namespace qf::test
