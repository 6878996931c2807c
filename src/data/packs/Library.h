#pragma once
// The one client of the data library: reads the catalogue "manifest.json" (schema 1) from the data
// site or a local folder, fetches a pack (from there or from the carried packs), checks its SHA-256,
// unpacks it off the interface thread and installs it through the storage platform. Nothing is handed
// to the platform before the bytes pass their check, so a failed fetch leaves the installed pack as
// it was. Only names that pass the pack-name rules ever become part of a path or address.

#include <functional>
#include <optional>

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>

#include "data/packs/DatasetInfo.h"
#include "platform/Json.h"
#include "platform/Result.h"
#include "platform/net/HttpClient.h"

namespace qf {

class SqlPlatform;

// The failures callers tell apart by kind.
// AppTooOld: "the data is schema N, this app reads schema 1".
Error appTooOldError(qint64 schema);
// DamagedDownload: "the download is damaged (checksum)".
Error damagedDownloadError();

class Library : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kSchema = 1;

    // Fraction from 0 to 1.
    using Progress = std::function<void(double)>;
    // Reads a named file of the carried packs; see BaseBundle::reader().
    using PackReader = std::function<Result<QByteArray>(const QString& name)>;

    struct Manifest
    {
        QList<DatasetInfo> packs; // catalogue order
        QList<DatasetInfo> audio; // catalogue order
    };

    // `platform` must outlive the library. `base` is a web address, an absolute folder ("/...") or a
    // "file://" address. An empty factory gives quietClient() per transfer.
    Library(SqlPlatform& platform, QString base, HttpClientFactory client = {}, QObject* parent = nullptr);
    // Waits for local-folder reads still running: they use the platform, which may go next.
    ~Library() override;

    // The data site built into this copy (the build option QF_DATA_SITE); empty when none.
    static QString defaultSite();
    // defaultSite() + "/appdata/v1/"; empty when the build names no site.
    static QString defaultBase();
    // A configured base beginning with "/appdata/" is put after the data site (empty without one);
    // others are unchanged.
    static QString siteBase(const QString& configured);
    // The base for the "data_base" setting: defaultBase() when absent, else siteBase(value).
    static QString baseFromSetting(const std::optional<QString>& setting);

    const QString& base() const { return m_base; }
    void setBase(QString base) { m_base = std::move(base); }
    // False when no base is set: every fetch from the site then fails at once with NoSite
    // ("app.no_data_site") and sends nothing. Carried packs install all the same.
    bool hasSite() const { return !m_base.isEmpty(); }
    // True for a base beginning with "/" or "file://".
    bool isLocal() const;
    // The base (less "file://") joined with a file name by one "/".
    QString joined(const QString& name) const;
    // Audio packs of the last catalogue read; empty before.
    const QList<DatasetInfo>& audioPacks() const { return m_audioPacks; }

    // Reads the catalogue (12 s for the head and for each chunk) and gives its pack entries; keeps
    // its audio packs. Failures: AppTooOld for a schema above 1 (audio packs unchanged); Format for
    // text that is not a JSON object or an entry of the wrong form; "404 for manifest.json" and the
    // like for an HTTP status other than 200; "Not found: <path>" for a missing local file; Offline;
    // Network for time-outs and lost connections. `done` runs on the interface thread unless
    // `context` is gone by then.
    void fetchManifest(QObject* context, std::function<void(Result<QList<DatasetInfo>>)> done);
    // The audio packs and accepted pack entries of a decoded catalogue. Entries with names that are
    // not pack names (or packed names that are not plain) are skipped; a malformed entry fails.
    static Result<Manifest> parseManifest(const Json& catalogue);

    // The unpacked, checked bytes of a pack (a word-audio pack: its archive as it is). With `from` the packed file
    // comes from the carried packs and its digest is required. Failures: DamagedDownload (digest, gzip, or an unpacked
    // carried pack), Argument for an entry whose names break the rules, Offline (checked between
    // the steps of a remote fetch), and the failures of reading a file as in fetchManifest.
    void fetch(const DatasetInfo& entry, Progress progress, PackReader from, QObject* context,
               std::function<void(Result<QByteArray>)> done);
    // fetch(), then an Offline check for a remote fetch, then the platform's install under the
    // entry's name. The failures of fetch() and of the platform's install.
    void install(const DatasetInfo& entry, Progress progress, PackReader from, QObject* context,
                 std::function<void(Status)> done);

    // The entries to install for a chosen one: the catalogue's first core entry first when the
    // chosen entry is not a core and the installed core's build time is unknown or differs, then
    // the chosen entry.
    static QList<DatasetInfo> installPlan(const DatasetInfo& chosen, const QList<DatasetInfo>& packs,
                                          const std::optional<QString>& installedCoreBuiltAt);
    // The first pack of the set in the format "m4a"; nothing when none.
    static std::optional<DatasetInfo> audioPackFor(const QList<DatasetInfo>& audioPacks, const QString& set);
    // "2026-01-31T08:15:00Z" gives "2026-01-31 08:15"; any other text is returned unchanged.
    static QString builtLabel(const QString& builtAt);

private:
    void get(const QString& name, Progress progress, int withinMs, QObject* context,
             std::function<void(Result<QByteArray>)> done);
    void digestOk(const QByteArray& bytes, const QString& expected, bool strict, QObject* context,
                  std::function<void(bool)> done);
    void unpack(const QByteArray& packed, bool offlineCheck, QObject* context,
                std::function<void(Result<QByteArray>)> done);

    SqlPlatform& m_platform;
    QString m_base;
    HttpClientFactory m_client;
    QList<DatasetInfo> m_audioPacks;
    QList<QFuture<void>> m_localReads;
};

} // namespace qf
