/*
 * Keeps settings in a map and serves small packs over the local test server. Site::add packs the
 * bytes, routes the archive and remembers its entry; publish then routes a manifest of the entries
 * gathered so far. A pack added after publish is therefore missing from the catalogue until
 * publish is called again.
 */
#include "StateFixtures.h"

#include "support/FakePlatform.h"
#include "support/LocalHttpServer.h"
#include "support/SqlFixture.h"

using namespace Qt::StringLiterals;

namespace qf::test {

// The functions handed out refer to this object, so it must outlive them and stay where it is. In
// return, a test can change values or failWrites later and the code under test sees it at once.
SettingsAccess MemorySettings::access()
{
    SettingsAccess access;
    access.read = [this](const QString& key) -> std::optional<QString> {
        const auto it = values.constFind(key);
        // A missing key gives no value, which callers can tell from a stored empty string.
        return it == values.cend() ? std::nullopt : std::optional<QString>(*it);
    };
    access.write = [this](const QString& key, const QString& value) {
        // Thrown before anything changes, so a failed write leaves both the map and the count as
        // they were.
        if (failWrites)
            throw std::runtime_error("disk I/O error");
        values[key] = value;
        ++writes;
    };
    // Clearing ignores failWrites and is not counted as a write.
    access.clear = [this](const QString& key) { values.remove(key); };
    return access;
}

QString coreSql(const QString& builtAt)
{
    return QStringLiteral(R"sql(
CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);
INSERT INTO meta VALUES('built_at', '%1');
CREATE TABLE book(id INTEGER PRIMARY KEY, name TEXT, slug TEXT, testament TEXT);
INSERT INTO book VALUES(1, 'Genesis', 'genesis', 'OT');
INSERT INTO book VALUES(19, 'Psalms', 'psalms', 'OT');
INSERT INTO book VALUES(43, 'John', 'john', 'NT');
CREATE TABLE comment_section(level TEXT, anchor TEXT, label_key TEXT, ord INTEGER);
INSERT INTO comment_section VALUES('verse', 'overview', 'section.overview', 1);
)sql")
        .arg(builtAt);
}

QByteArray packBytes(TempDir& scratch, const QString& lang)
{
    // The language is part of the file name, so packs for de and fr can share one scratch
    // directory.
    const QString file = u"pack_"_s + lang + u".sqlite"_s;
    buildSqlite(scratch.path(file),
                u"CREATE TABLE meta(k TEXT PRIMARY KEY, v TEXT); INSERT INTO meta VALUES('lang','%1');"_s.arg(lang));
    return scratch.read(file);
}

Json packEntry(const QString& name, const QByteArray& packed, const QString& builtAt, qint64 bytes)
{
    Json entry = Json::object();
    entry["name"] = toStd(name);
    entry["kind"] = name == u"core.sqlite"_s ? "core" : "lang";
    entry["built_at"] = toStd(builtAt);
    entry["gz"] = toStd(name + u".gz"_s);
    // The checksum and gz_bytes describe the packed archive, while bytes is the size before
    // packing, as given by the caller.
    entry["gz_sha256"] = toStd(sha256Hex(packed));
    entry["gz_bytes"] = qint64(packed.size());
    entry["bytes"] = bytes;
    return entry;
}

QString Site::base() const
{
    return server.baseUrl() + u"/appdata/v1/"_s;
}

DatasetInfo Site::add(const QString& name, const QByteArray& bytes, const QString& builtAt)
{
    const QByteArray packed = gzip(bytes);
    server.route(u"/appdata/v1/"_s + name + u".gz"_s, 200, packed);
    const Json entry = packEntry(name, packed, builtAt, bytes.size());
    files.push_back(entry);
    return DatasetInfo::fromJson(entry).value();
}

void Site::publish(qint64 schema)
{
    Json manifest = {{"schema", schema}, {"files", files}};
    server.route(u"/appdata/v1/manifest.json"_s, 200, dumpJson(manifest));
}

} // namespace qf::test
