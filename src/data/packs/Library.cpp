/*
 * Fetches the pack catalogue and single packs from a site, a local folder or the app's own carried
 * files, checks them and hands them to the platform for installing. A pack passes through reading,
 * digest check and unpacking in that order, and a failure at one step ends the chain with an
 * error. Internal steps run with the library as their context, while the caller's callback is
 * wrapped so that it is dropped once the caller's object is gone. Data from a site also passes the
 * offline gate again between steps, since the slow work leaves time for that setting to change.
 */
#include "data/packs/Library.h"

#include <memory>

#include <QFutureWatcher>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include "platform/ErrorReport.h"
#include "platform/Errors.h"
#include "platform/SqlPlatform.h"
#include "platform/net/NetGate.h"
#include "platform/net/SiteAddresses.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kHeadTimeoutMs = 20000;
constexpr int kChunkTimeoutMs = 60000;
// Passed to get() for the catalogue, where it replaces both of the limits above.
constexpr int kManifestTimeoutMs = 12000;

// Hands a worker's result back on the interface thread, or nothing when it gave none.
template <class T, class F> void whenReady(QObject* owner, QFuture<T> future, F then)
{
    auto* watcher = new QFutureWatcher<T>(owner);
    // Connected before setFuture() below, so a future that has already finished is still noticed.
    // With the owner as context, the callback does not run after the owner is destroyed.
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, then = std::move(then)]() mutable {
        std::optional<T> value;
        try {
            // A future can finish without a result, and asking it for one would be an error. The
            // callback then gets an empty optional and must handle it.
            if (watcher->future().resultCount() > 0)
                value = watcher->result();
        } catch (const std::exception& error) {
            reportException(error, u"pack worker"_s);
        } catch (...) {
            reportUnknownException(u"pack worker"_s);
        }
        // Deletion is deferred because this code runs inside the watcher's own signal.
        watcher->deleteLater();
        then(std::move(value));
    });
    watcher->setFuture(future);
}

// Wraps a callback so it runs only while the caller's context lives.
template <class Arg> std::function<void(Arg)> whileAlive(QObject* context, std::function<void(Arg)> done)
{
    // The QPointer turns null when the context is destroyed. A null context passed in has the same
    // effect: the callback is never run.
    return [alive = QPointer<QObject>(context), done = std::move(done)](Arg value) {
        if (alive && done)
            done(std::move(value));
    };
}

bool isHexDigest(const QString& digest)
{
    // Upper-case digits are refused, so digestOk lowers the expected text before it asks.
    static const QRegularExpression hex(u"\\A[0-9a-f]{64}\\z"_s);
    return hex.match(digest).hasMatch();
}

// The rule for a catalogue's packed-file name; the same rule the carried packs use.
bool packedNameOk(const QString& gz)
{
    return gz.isEmpty() || isPlainFileName(gz);
}

Error fileError(const QfError& error)
{
    // Turns a thrown error into a value, so that it can travel through a Result to the callback
    // like other failures.
    return Error{error.kind(), error.message(), {}};
}

} // namespace

Error appTooOldError(qint64 schema)
{
    // The last field carries the catalogue's schema number on its own, apart from the message
    // text.
    return Error{ErrorKind::AppTooOld,
                 u"the data is schema %1, this app reads schema %2"_s.arg(schema).arg(Library::kSchema),
                 QString::number(schema)};
}

Error damagedDownloadError()
{
    // One error stands for a failed digest, a failed unpacking and a carried entry without a
    // packed file, so callers need to handle only one kind.
    return Error{ErrorKind::DamagedDownload, u"the download is damaged (checksum)"_s, {}};
}

// The platform is kept by reference and must outlive the library.
Library::Library(SqlPlatform& platform, QString base, HttpClientFactory client, QObject* parent)
    : QObject(parent), m_platform(platform), m_base(std::move(base)), m_client(std::move(client))
{
}

QString Library::defaultSite()
{
    return builtInDataSite();
}

QString Library::defaultBase()
{
    const QString site = defaultSite();
    // Without a site the result must be empty: "/appdata/v1/" alone starts with a slash, and
    // isLocal() would take it for a folder on the device.
    return site.isEmpty() ? QString() : site + u"/appdata/v1/"_s;
}

QString Library::siteBase(const QString& configured)
{
    // Only this prefix marks a path on the site. Any other text, including another absolute folder
    // path, is used as it stands.
    if (!configured.startsWith(u"/appdata/"_s))
        return configured;
    // A path on the built-in site means nothing when the build names none.
    const QString site = defaultSite();
    return site.isEmpty() ? QString() : site + configured;
}

QString Library::baseFromSetting(const std::optional<QString>& setting)
{
    return setting ? siteBase(*setting) : defaultBase();
}

bool Library::isLocal() const
{
    // The answer decides more than how bytes are read: a local base skips the offline gate and may
    // offer unpacked files without a digest.
    return m_base.startsWith(u'/') || m_base.startsWith(u"file://"_s);
}

QString Library::joined(const QString& name) const
{
    QString base = m_base;
    if (base.startsWith(u"file://"_s))
        base = base.mid(7);
    return base.endsWith(u'/') ? base + name : base + u'/' + name;
}

Library::~Library()
{
    // The workers started in get() use the platform through a plain pointer, so they have to
    // finish before the owner can go on to destroy the platform.
    for (QFuture<void>& running : m_localReads)
        running.waitForFinished();
}

void Library::get(const QString& name, Progress progress, int withinMs, QObject* context,
                  std::function<void(Result<QByteArray>)> done)
{
    auto reply = whileAlive(context, std::move(done));
    if (!hasSite()) {
        // Answered through the event loop, so the callback does not run before this call has
        // returned.
        QTimer::singleShot(0, this, [reply] { reply(noDataSiteError()); });
        return;
    }
    if (isLocal()) {
        // A pack from a local folder can be large: it is read on a worker.
        const QString path = joined(name);
        // The worker captures the platform and the path but not the library itself, whose members
        // belong to the interface thread.
        SqlPlatform* platform = &m_platform;
        QFuture<Result<QByteArray>> read = QtConcurrent::run([platform, path]() -> Result<QByteArray> {
            try {
                if (std::optional<QByteArray> bytes = platform->readLocalFile(path))
                    return std::move(*bytes);
                return Result<QByteArray>::failure(ErrorKind::NotFound, u"Not found: "_s + path);
            } catch (const QfError& error) {
                return fileError(error);
            }
        });
        // Finished reads are dropped before the new one is added, which keeps the list from
        // growing with each call while the destructor can still wait for the rest.
        m_localReads.removeIf([](const QFuture<void>& running) { return running.isFinished(); });
        m_localReads.append(QFuture<void>(read));
        whenReady(this, read, [reply, progress, path](std::optional<Result<QByteArray>> result) {
            if (!result) {
                reply(Result<QByteArray>::failure(ErrorKind::Io, u"could not read "_s + path));
                return;
            }
            // A local read has no steps to report, so progress jumps straight to 1.0, and only on
            // success.
            if (*result && progress)
                progress(1.0);
            reply(std::move(*result));
        });
        return;
    }

    HttpRequest request;
    request.url = QUrl(joined(name));
    // A positive limit replaces both timeouts; 0 keeps the longer defaults meant for packs.
    request.headTimeoutMs = withinMs > 0 ? withinMs : kHeadTimeoutMs;
    request.chunkTimeoutMs = withinMs > 0 ? withinMs : kChunkTimeoutMs;
    HttpClient* client = netClient(m_client).release();
    // After release() no smart pointer owns the client. The parent deletes it if the library goes
    // first; otherwise the finished callback does.
    client->setParent(this);
    client->fetch(
        request,
        [progress](qint64 received, std::optional<qint64> total) {
            // Nothing is reported when the total is unknown or 0, which also avoids a division by
            // zero. 512 of 2048 bytes gives 0.25.
            if (progress && total && *total > 0)
                progress(static_cast<double>(received) / static_cast<double>(*total));
        },
        [client, name, reply](Result<HttpResponse> response) {
            client->close();
            // The client is still calling this function, so it may only be deleted later.
            client->deleteLater();
            if (!response) {
                reply(response.error());
                return;
            }
            const int status = response->head.status;
            // Only 200 counts as success. A 404 becomes NotFound, and others such as 503 become
            // Network errors.
            if (status != 200) {
                const ErrorKind kind = status == 404 ? ErrorKind::NotFound : ErrorKind::Network;
                reply(Error{kind, u"%1 for %2"_s.arg(status).arg(name), {}});
                return;
            }
            reply(std::move(response).value().body);
        });
}

void Library::fetchManifest(QObject* context, std::function<void(Result<QList<DatasetInfo>>)> done)
{
    auto reply = whileAlive(context, std::move(done));
    get(u"manifest.json"_s, {}, kManifestTimeoutMs, this, [this, reply](Result<QByteArray> bytes) {
        if (!bytes) {
            reply(bytes.error());
            return;
        }
        const std::optional<Json> json = parseJson(*bytes);
        if (!json || !json->is_object()) {
            reply(Error{ErrorKind::Format, u"the catalogue is not a JSON object"_s, {}});
            return;
        }
        // A catalogue without a schema counts as schema 1. The test comes before the entries are
        // read, so a newer layout is reported as such and not as a malformed entry.
        qint64 schema = 1;
        if (const auto it = json->find("schema"); it != json->end() && !it->is_null()) {
            if (!it->is_number_integer()) {
                reply(Error{ErrorKind::Format, u"the catalogue's schema is not a number"_s, {}});
                return;
            }
            schema = it->get<qint64>();
        }
        if (schema > kSchema) {
            reply(appTooOldError(schema));
            return;
        }
        Result<Manifest> manifest = parseManifest(*json);
        if (!manifest) {
            reply(manifest.error());
            return;
        }
        // Stored before the reply, so the callback already finds the new audio packs. After a
        // failure above, the earlier list stays in place.
        m_audioPacks = manifest->audio;
        reply(manifest->packs);
    });
}

Result<Library::Manifest> Library::parseManifest(const Json& catalogue)
{
    Manifest manifest;
    // A missing key and a value that is not an array are treated alike, as no list.
    auto list = [&](const char* key) -> const Json* {
        const auto it = catalogue.find(key);
        return it != catalogue.end() && it->is_array() ? &*it : nullptr;
    };
    if (const Json* files = list("files")) {
        for (const Json& object : *files) {
            if (!object.is_object())
                continue;
            Result<DatasetInfo> info = DatasetInfo::fromJson(object);
            if (!info)
                return info.error();
            // Audio entries are taken here without a name test; fetch() tests the name before
            // using it. Scripture packs with unfit names are left out without an error.
            if (info->kind == DatasetKind::Audio)
                manifest.audio.append(*info);
            else if (isDatasetFileName(info->name) && packedNameOk(info->gz))
                manifest.packs.append(*info);
        }
    }
    if (const Json* audio = list("audio")) {
        for (const Json& object : *audio) {
            if (!object.is_object())
                continue;
            Result<DatasetInfo> info = DatasetInfo::fromJson(object);
            if (!info)
                return info.error();
            // An entry in this list must state its kind: without one it reads as Lang and is
            // skipped.
            if (info->kind == DatasetKind::Audio && info->set && info->format)
                manifest.audio.append(*info);
        }
    }
    return manifest;
}

void Library::digestOk(const QByteArray& bytes, const QString& expected, bool strict, QObject* context,
                       std::function<void(bool)> done)
{
    const QString digest = expected.toLower();
    if (digest.isEmpty()) {
        // A missing digest passes only for a local folder, and not even there when strict is set,
        // as it is for carried packs.
        const bool pass = isLocal() && !strict;
        QTimer::singleShot(0, context, [done, pass] { done(pass); });
        return;
    }
    if (!isHexDigest(digest)) {
        QTimer::singleShot(0, context, [done] { done(false); });
        return;
    }
    // If hashing gives no result, the empty optional counts as a mismatch.
    whenReady(context, m_platform.sha256(bytes),
              [done, digest](std::optional<QString> actual) { done(actual && *actual == digest); });
}

void Library::unpack(const QByteArray& packed, bool offlineCheck, QObject* context,
                     std::function<void(Result<QByteArray>)> done)
{
    if (offlineCheck) {
        if (Status gate = refuseIfOffline(); !gate) {
            done(gate.error());
            return;
        }
    }
    whenReady(context, m_platform.gunzip(packed), [done, offlineCheck](std::optional<Result<QByteArray>> unpacked) {
        if (!unpacked) {
            done(Error{ErrorKind::Other, u"the unpacking gave no result"_s, {}});
            return;
        }
        if (!*unpacked) {
            const ErrorKind kind = unpacked->error().kind;
            // Both kinds mean that the bytes could not be unpacked, so they are reported as a
            // damaged download. Other errors keep their own kind.
            done(kind == ErrorKind::DamagedDownload || kind == ErrorKind::Format ? damagedDownloadError()
                                                                                 : unpacked->error());
            return;
        }
        // Asked a second time because the app may have gone offline while the worker was
        // unpacking.
        if (offlineCheck) {
            if (Status gate = refuseIfOffline(); !gate) {
                done(gate.error());
                return;
            }
        }
        done(std::move(*unpacked));
    });
}

void Library::fetch(const DatasetInfo& entry, Progress progress, PackReader from, QObject* context,
                    std::function<void(Result<QByteArray>)> done)
{
    auto reply = whileAlive(context, std::move(done));
    // The catalogue reader already skips such entries; an entry built elsewhere gets the same rule
    // before any of its names reaches a path or an address.
    // A word-audio pack is one plain file beside the catalogue.
    const bool audio = entry.kind == DatasetKind::Audio && entry.gz.isEmpty() && isPlainFileName(entry.name);
    if ((!audio && !isDatasetFileName(entry.name)) || !packedNameOk(entry.gz)) {
        const Error error{ErrorKind::Argument, u"not a dataset file name"_s, entry.name};
        QTimer::singleShot(0, this, [reply, error] { reply(error); });
        return;
    }
    const bool carried = static_cast<bool>(from);
    // Local folders and carried files need no network, so the offline gate does not apply to them.
    const bool offlineCheck = !isLocal() && !carried;

    if (entry.gz.isEmpty()) {
        // Carried packs must be packed, so an entry without a packed name is refused before the
        // reader is called.
        if (carried) {
            QTimer::singleShot(0, this, [reply] { reply(damagedDownloadError()); });
            return;
        }
        get(entry.name, progress, 0, this, [this, entry, offlineCheck, reply](Result<QByteArray> bytes) {
            if (!bytes) {
                reply(bytes.error());
                return;
            }
            const QByteArray plain = *bytes;
            // Not strict, so a local folder may offer a plain file without a digest, while a file
            // from a site needs one.
            digestOk(plain, entry.sha256, false, this, [plain, offlineCheck, reply](bool ok) {
                if (!ok) {
                    reply(damagedDownloadError());
                    return;
                }
                if (offlineCheck) {
                    if (Status gate = refuseIfOffline(); !gate) {
                        reply(gate.error());
                        return;
                    }
                }
                reply(plain);
            });
        });
        return;
    }

    // Shared by the carried and the downloaded path, so both run the same steps. They differ in
    // strictness and in the offline gate.
    auto checkAndUnpack = [this, entry, carried, offlineCheck, reply](Result<QByteArray> bytes) {
        if (!bytes) {
            reply(bytes.error());
            return;
        }
        const QByteArray packed = *bytes;
        digestOk(packed, entry.gzSha256, carried, this, [this, packed, offlineCheck, reply](bool ok) {
            if (!ok) {
                reply(damagedDownloadError());
                return;
            }
            unpack(packed, offlineCheck, this, reply);
        });
    };
    if (carried) {
        // Holds a failure until the reader has returned, since Result is given a value or an error
        // from the start.
        Result<QByteArray> bytes = Result<QByteArray>::failure(ErrorKind::Other, {});
        try {
            // Runs at once on the calling thread. Its exceptions are turned into errors here, so
            // that a failed read still reaches the callback.
            bytes = from(entry.gz);
        } catch (const QfError& error) {
            bytes = fileError(error);
        } catch (const std::exception& error) {
            reportException(error, u"carried pack read"_s);
            bytes = Error{ErrorKind::Other, QString::fromUtf8(error.what()), {}};
        }
        if (bytes && progress)
            progress(1.0);
        // Although the bytes are already there, the next step waits for the event loop, so the
        // reply comes after fetch() has returned.
        QTimer::singleShot(0, this, [checkAndUnpack, bytes] { checkAndUnpack(bytes); });
        return;
    }
    get(entry.gz, progress, 0, this, checkAndUnpack);
}

void Library::install(const DatasetInfo& entry, Progress progress, PackReader from, QObject* context,
                      std::function<void(Status)> done)
{
    auto reply = whileAlive(context, std::move(done));
    // Must be worked out before the reader is moved into fetch() below, because a moved-from
    // function can no longer tell whether one was given.
    const bool offlineCheck = !isLocal() && !from;
    fetch(entry, std::move(progress), std::move(from), this,
          [this, name = entry.name, offlineCheck, reply](Result<QByteArray> bytes) {
              if (!bytes) {
                  reply(bytes.status());
                  return;
              }
              if (offlineCheck) {
                  // The last gate before anything is written: after installDataset() has been
                  // called, going offline is not checked here again.
                  if (Status gate = refuseIfOffline(); !gate) {
                      reply(gate);
                      return;
                  }
              }
              m_platform.installDataset(name, *bytes, this, reply);
          });
}

QList<DatasetInfo> Library::installPlan(const DatasetInfo& chosen, const QList<DatasetInfo>& packs,
                                        const std::optional<QString>& installedCoreBuiltAt)
{
    QList<DatasetInfo> plan;
    for (const DatasetInfo& pack : packs) {
        if (pack.kind != DatasetKind::Core)
            continue;
        // Any difference in build time brings the core along, not only a newer one. With the same
        // time on both sides the plan holds just the chosen pack. A chosen core is not added here,
        // as it would then stand in the plan twice.
        if (chosen.kind != DatasetKind::Core && (!installedCoreBuiltAt || *installedCoreBuiltAt != pack.builtAt))
            plan.append(pack);
        // Only the first core pack in the list is considered.
        break;
    }
    // The chosen pack goes last, so an edition is installed after the core it is paired with.
    plan.append(chosen);
    return plan;
}

std::optional<DatasetInfo> Library::audioPackFor(const QList<DatasetInfo>& audioPacks, const QString& set)
{
    for (const DatasetInfo& pack : audioPacks) {
        // A pack without a set or format holds an empty optional, which equals no text and so
        // cannot match.
        if (pack.set == set && pack.format == u"m4a"_s)
            return pack;
    }
    return std::nullopt;
}

QString Library::builtLabel(const QString& builtAt)
{
    // The pattern is not anchored at the end, so seconds and zone are dropped:
    // "YYYY-MM-DDThh:mm:ssZ" is shown as "YYYY-MM-DD hh:mm". Text of another shape is returned
    // unchanged.
    static const QRegularExpression stamp(u"\\A(\\d{4}-\\d{2}-\\d{2})T(\\d{2}:\\d{2})"_s);
    const auto match = stamp.match(builtAt);
    return match.hasMatch() ? match.captured(1) + u' ' + match.captured(2) : builtAt;
}

} // namespace qf
