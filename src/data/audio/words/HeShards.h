#pragma once
// The shards of Hebrew reader picks: one file per hundred entry numbers that places every recorded
// form of an entry as a byte range of a Hebrew chapter recording. A shard comes from the carried
// shards when the build carries it, else from the audio site, once per run; a failed load is
// forgotten so that the next ask tries again. Process-wide: HeShards::instance(), on the interface
// thread.

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/net/HttpClient.h"

namespace qf {

// One recorded Hebrew word form, inside a chapter recording.
struct HeReaderPick
{
    QString form;    // with its marks
    QString printed; // as shown on its button
    QString file;    // recording book code, "_", chapter ("gen_1")
    double s = 0;    // start and end of the word in the chapter recording, seconds
    double e = 0;
    qint64 b0 = 0; // first and last byte (both included) of the word's stretch of the chapter MP3
    qint64 b1 = 0;
    qint64 skip = 0; // samples at 16000 per second of the decoded stretch before the word

    // The chapter recording's path on the audio site.
    QString mp3() const { return QStringLiteral("/assets/audio/reader/he/raw/") + file + QStringLiteral(".mp3"); }

    friend bool operator==(const HeReaderPick&, const HeReaderPick&) = default;
};

// The entry's picks in file order; every pick that breaks a rule is skipped, and a shard that does
// not read gives none. The Name of God (H3068, H3069) never has picks.
QList<HeReaderPick> parseHeShard(const QString& text, const QString& number);
// The carried shard of the entry under `folder` (shard number + ".json"); nothing when it is not
// carried, `folder` is empty, or it does not read as UTF-8.
std::optional<QString> bundledHeShard(const QString& folder, const QString& number);

class HeShards
{
public:
    using Answer = std::function<void(const std::optional<QString>&)>;

    static HeShards& instance();

    // The text of the entry's shard, from the carried shards or else the audio site; nothing when
    // neither gives it (any failure, the Offline refusal included). Carried and already loaded
    // shards are answered at once; otherwise callers share one load per shard and are answered on
    // the interface thread (not at all once `context` is gone).
    void load(const QString& number, QObject* context, Answer done);
    // The shard's text when it has been loaded in this run.
    std::optional<QString> loaded(const QString& number) const;

    // The folder of the carried shards (the asset bundle's "he_reader"); empty carries none.
    const QString& carriedFolder() const { return m_carried; }
    void setCarriedFolder(const QString& folder) { m_carried = folder; }

    // Whether an audio site is set to fetch from.
    bool hasSite() const { return !m_audioSite.isEmpty(); }
    // For tests only: forgets every load and reads from these places.
    void resetForTests(const QString& audioSite, const QString& carriedFolder, HttpClientFactory clients = {});

private:
    struct Pending
    {
        QList<std::pair<QPointer<QObject>, Answer>> waiters;
        std::unique_ptr<HttpClient> client;
    };

    HeShards();
    void settle(const QString& address, const std::shared_ptr<Pending>& pending, const std::optional<QString>& text);

    QString m_audioSite;
    QString m_carried;
    HttpClientFactory m_clients;
    QHash<QString, std::shared_ptr<Pending>> m_got;
    QHash<QString, QString> m_bodies;
};

} // namespace qf
