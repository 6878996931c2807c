#pragma once
// Runs searches on a worker thread over the worker's own read-only connections to the open packs,
// so that typing never waits for a search. Each run carries a generation number: only the answer
// of the newest run is delivered, older ones end quietly. While other editions are left for later,
// the runner goes on with them by itself and delivers each step.

#include <atomic>
#include <memory>

#include <QHash>
#include <QObject>
#include <QString>
#include <QThread>

#include "state/search/SearchFields.h"
#include "state/search/SearchResults.h"
#include "state/search/SearchRun.h"

namespace qf {

class DatabaseKeeper;
class StateServices;
class UserStore;

struct SearchRequest
{
    SearchFields fields;
    SearchPlace place;
    QHash<QString, QString> editionFiles; // open edition code -> its pack file
    QString coreFile;                     // empty while the core is closed
    int packGeneration = 0;               // connections are opened afresh when it changes
    SearchUserData user;
    QString scopeBookText;

    friend bool operator==(const SearchRequest&, const SearchRequest&) = default;
};

class SearchRunner : public QObject
{
    Q_OBJECT

public:
    explicit SearchRunner(QObject* parent = nullptr);
    // Waits for a run in progress to end.
    ~SearchRunner() override;

    // The request for the packs as they are now: files of the open packs and the user data the
    // fields need (read here, on the interface thread; none without a user store).
    static SearchRequest requestFor(const DatabaseKeeper& databases, const StateServices& texts, UserStore* user,
                                    const SearchFields& fields, const SearchPlace& place);

    // Starts a run; a run asked for earlier and not yet started is skipped. Gives its generation.
    quint64 run(SearchRequest request);
    // Opens the request's packs on the worker and reads there what their first search would read,
    // so that the first search typed does not pay for it. A run asked for meanwhile waits behind it.
    void prepare(SearchRequest request);
    quint64 generation() const { return m_generation; }
    // A run is asked for and its answer has not arrived.
    bool busy() const { return m_busy; }

Q_SIGNALS:
    // The answer of the newest run; with othersPending another step follows by itself.
    void answered(const qf::SearchResults& results);

private:
    class Worker;
    void deliver(quint64 generation, const SearchResults& results);

    QThread m_thread;
    Worker* m_worker = nullptr; // lives in m_thread, deleted when it finishes
    std::shared_ptr<std::atomic<quint64>> m_latest;
    quint64 m_generation = 0;
    bool m_busy = false;
    SearchRequest m_last;
};

} // namespace qf
