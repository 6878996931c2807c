#pragma once
// The queue of recorded-book downloads behind the library: what of each book is on the device, the
// books the user picked, and one run of book downloads after another through the reading-audio
// store, with progress, retries after network failures (2, 6 and 15 s), a stop and the book that
// failed. A change notifier: changed() after every change listeners may show.

#include <functional>
#include <map>
#include <optional>

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "data/audio/reading/ReadingAudioStore.h"

namespace qf {

// "1.2 MB", "38 MB", "1.41 GB": GB with two decimals from 10^9 bytes, MB with one decimal below
// 10^7 and none from there.
QString readingSize(qint64 bytes);

class ReadingDownloads : public QObject
{
    Q_OBJECT

public:
    using SizesOf = std::function<std::optional<QList<qint64>>(const QString& item)>;
    using FailHook = std::function<void(const QString& item, const Error& error)>;

    struct Options
    {
        QString site;    // the audio site handed to every book download
        SizesOf sizesOf; // readingSizesOrNull when empty
        QList<int> retryDelaysMs{2000, 6000, 15000};
    };

    explicit ReadingDownloads(Options options, QObject* parent = nullptr);

    // Runs the books one after another; false (and nothing changes) while a run is going or for no
    // items. A book that fails after its retries ends the run: `onFail` gets it once and the rest
    // of the queue is dropped. A stop ends the running book without a failure, also during a pause
    // before a retry. `store` must outlive the run.
    bool download(const QStringList& items, ReadingAudioStore& store, HttpClientFactory client, FailHook onFail);
    // Reads the states of the items again (all recorded books when `only` is empty).
    void refresh(ReadingAudioStore& store, const std::optional<QStringList>& only = std::nullopt);
    // Deletes the book's files, then reads its state again.
    void remove(ReadingAudioStore& store, const QString& item);

    // The bytes a download of the book would still fetch.
    qint64 remaining(const QString& item) const;
    bool complete(const QString& item) const;
    void pick(const QString& item, bool on);
    void pickAll(const QStringList& items, bool on);
    // Clears the picks and the failed book.
    void clearPicks();
    // Asks the running book to end and drops the queue.
    void stop();

    const std::map<QString, ReadingBookState>& states() const { return m_states; }
    const QSet<QString>& picks() const { return m_picks; }
    const std::optional<QString>& lastFailed() const { return m_lastFailed; }
    const std::optional<QString>& current() const { return m_current; }
    // The audio site downloads come from; empty when none is set.
    const QString& site() const { return m_options.site; }
    const QStringList& queue() const { return m_queue; }
    qint64 done() const { return m_done; }
    qint64 total() const { return m_total; }
    int chapter() const { return m_chapter; }
    int chapters() const { return m_chapters; }
    bool stopping() const { return m_stopping; }

Q_SIGNALS:
    void changed();

private:
    void nextBook();
    void attempt(int number);
    void bookEnded(const Result<BookDownloadEnd>& result);
    void endRun();
    QList<qint64> sizesOf(const QString& item) const;

    Options m_options;
    std::map<QString, ReadingBookState> m_states;
    QSet<QString> m_picks;
    std::optional<QString> m_lastFailed;
    std::optional<QString> m_current;
    QStringList m_queue;
    qint64 m_done = 0;
    qint64 m_total = 0;
    int m_chapter = 0;
    int m_chapters = 0;
    bool m_stopping = false;

    ReadingAudioStore* m_store = nullptr; // of the running download
    HttpClientFactory m_client;
    FailHook m_onFail;
    QTimer m_retryPause;
    int m_run = 0; // answers of an earlier run are ignored
};

} // namespace qf
