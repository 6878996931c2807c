#pragma once
// Which Greek entries the human reader recorded, and the recorded forms of each: read once per run
// from an installed reader pack, else from the audio site, by every caller sharing one load. A
// built-in table of number ranges answers before any index has landed. Process-wide:
// ReaderIndex::instance(), on the interface thread.

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "platform/net/HttpClient.h"

namespace qf {

class AudioStore;

// One recorded Greek form of an entry.
struct ReaderForm
{
    QString form;     // as spelled in the Greek text; never empty
    int n = 0;        // the form's number within the entry; names its clip
    bool cit = false; // the dictionary form itself

    friend bool operator==(const ReaderForm&, const ReaderForm&) = default;
};

using ReaderForms = QHash<QString, QList<ReaderForm>>;

// The entry numbers of an index file (members whose value is an object); empty for anything else.
QSet<QString> parseReaderIndex(const QString& text);
// The forms of each entry, in file order; items without a text form or an integer n are skipped and
// entries left without items are left out. Empty for anything but a JSON object.
ReaderForms parseReaderForms(const QString& text);
// Whether a Greek entry ("G" and digits only) lies in the reader's recorded ranges.
bool greekHasReader(const QString& number);

class ReaderIndex : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<void(const QSet<QString>&)>;

    static ReaderIndex& instance();

    // The entries with a reader clip; nothing until an index has landed (a landed one may be empty).
    const std::optional<QSet<QString>>& ids() const { return m_ids; }
    // The recorded forms; nothing until a form list has landed.
    const std::optional<ReaderForms>& forms() const { return m_forms; }
    // The audio site's status for the last index request; nothing before an answer or after a
    // fetch that failed without one.
    std::optional<int> lastStatus() const { return m_lastStatus; }
    // Raised by one each time an index lands.
    int landed() const { return m_landed; }

    // The entries from an installed reader pack, else from the audio site; empty when neither gives
    // one. Answers at once when an index has landed; otherwise every caller shares the running
    // load and is answered on the interface thread (not at all once `context` is gone). A failed
    // or refused fetch is forgotten, so the next call tries again.
    void load(AudioStore& store, QObject* context, Answer done);
    // The entries from an installed reader pack, read once per run; never touches the network.
    std::optional<QSet<QString>> loadLocal(AudioStore& store);
    void markLanded();

    // Whether an audio site is set to fetch from.
    bool hasSite() const { return !m_audioSite.isEmpty(); }
    // For tests only: forgets everything and talks to `audioSite` through `clients` (quiet clients
    // when empty).
    void resetForTests(const QString& audioSite, HttpClientFactory clients = {});

Q_SIGNALS:
    void landedChanged(int landed);

private:
    struct Load;

    ReaderIndex();
    std::optional<QSet<QString>> fromPack(AudioStore& store);
    void fetch();
    void finish(const QSet<QString>& ids);

    QString m_audioSite;
    HttpClientFactory m_clients;
    std::optional<QSet<QString>> m_ids;
    std::optional<ReaderForms> m_forms;
    std::optional<int> m_lastStatus;
    int m_landed = 0;
    std::shared_ptr<Load> m_loading;
    std::optional<std::optional<QSet<QString>>> m_local;
};

} // namespace qf
