/*
 * Runs book downloads as a chain of callbacks: download fills the queue, nextBook takes one item,
 * attempt waits at the process-wide gate and hands the item to the store, and bookEnded either
 * goes on to nextBook or closes the run through endRun. A run number, raised at both the start and
 * the end of a run, lets callbacks recognise that they belong to an earlier one. Book states are a
 * cache filled by refresh, so remaining and complete answer from the last refresh and not from the
 * disk.
 */
#include "data/audio/reading/ReadingDownloads.h"

#include <numeric>

#include <QPointer>

#include "data/audio/reading/ReadingDownloadQueue.h"
#include "data/audio/reading/RecordingBooks.h"

using namespace Qt::StringLiterals;

namespace qf {

QString readingSize(qint64 bytes)
{
    // The unit and decimals are chosen before rounding, which shows at the edges: 9,999,999 bytes
    // gives "10.0 MB", 10,000,000 gives "10 MB" and 999,999,999 gives "1000 MB".
    if (bytes >= 1000000000)
        return QString::number(double(bytes) / 1e9, 'f', 2) + u" GB"_s;
    const double mb = double(bytes) / 1e6;
    return QString::number(mb, 'f', bytes < 10000000 ? 1 : 0) + u" MB"_s;
}

ReadingDownloads::ReadingDownloads(Options options, QObject* parent) : QObject(parent), m_options(std::move(options))
{
    if (!m_options.sizesOf)
        m_options.sizesOf = readingSizesOrNull;
    m_retryPause.setSingleShot(true);
    m_retryPause.setTimerType(Qt::PreciseTimer);
}

QList<qint64> ReadingDownloads::sizesOf(const QString& item) const
{
    return m_options.sizesOf(item).value_or(QList<qint64>{});
}

bool ReadingDownloads::download(const QStringList& items, ReadingAudioStore& store, HttpClientFactory client,
                                FailHook onFail)
{
    if (m_current || items.isEmpty())
        return false;
    ++m_run;
    m_stopping = false;
    m_lastFailed.reset();
    m_queue = items;
    m_store = &store;
    m_client = std::move(client);
    m_onFail = std::move(onFail);
    nextBook();
    return true;
}

void ReadingDownloads::nextBook()
{
    if (m_queue.isEmpty() || m_stopping) {
        endRun();
        return;
    }
    const QString item = m_queue.takeFirst();
    m_current = item;
    m_done = 0;
    m_total = 0;
    m_chapter = 0;
    m_chapters = int(sizesOf(item).size());
    const int run = m_run;
    m_store->setChapterHook([self = QPointer(this), run](int c) {
        if (!self || run != self->m_run)
            return;
        self->m_chapter = c;
        Q_EMIT self->changed();
    });
    Q_EMIT changed();
    attempt(0);
}

void ReadingDownloads::attempt(int number)
{
    const int run = m_run;
    const QString item = *m_current;
    ReadingDownloadQueue::instance().run([this, run, item, number](std::function<void()> release) {
        // A task whose run is over must still release, or the gate would stay shut for the tasks
        // behind it.
        if (run != m_run) {
            release();
            return;
        }
        BookDownloadRequest request;
        request.site = m_options.site;
        request.set = item.section(u'/', 0, 0);
        request.book = item.section(u'/', 1);
        request.sizes = sizesOf(item);
        request.client = m_client;
        const QPointer<ReadingDownloads> self(this);
        request.progress = [self, run](qint64 done, qint64 total) {
            if (!self || run != self->m_run)
                return;
            self->m_done = done;
            self->m_total = total;
            Q_EMIT self->changed();
        };
        request.cancelled = [self, run] { return !self || run != self->m_run || self->m_stopping; };
        m_store->downloadBook(request, [this, self, run, number, release](Result<BookDownloadEnd> result) {
            // Opens the gate before the checks below, so that an ended run or a destroyed object
            // cannot keep it shut, and so that other waiting tasks may go ahead during the pause
            // before a retry.
            release();
            if (!self || run != m_run)
                return;
            // The attempt number counts from 0 and indexes the delays: with the three default
            // ones, attempts 0, 1 and 2 can be followed by another, and a network failure of
            // attempt 3 ends the book after four tries.
            const bool retryable = !result && result.error().kind == ErrorKind::Network && !m_stopping &&
                                   number < m_options.retryDelaysMs.size();
            if (!retryable) {
                bookEnded(result);
                return;
            }
            // Drops the previous attempt's handler; left connected, it would fire along with the
            // new one and start a second attempt.
            m_retryPause.disconnect(this);
            connect(&m_retryPause, &QTimer::timeout, this, [this, run, number] {
                if (run != m_run)
                    return;
                attempt(number + 1);
            });
            m_retryPause.start(m_options.retryDelaysMs[number]);
        });
    });
}

void ReadingDownloads::bookEnded(const Result<BookDownloadEnd>& result)
{
    const QString item = *m_current;
    // The completeness test below reads the cached state, so the refresh must come first for a
    // finished book to lose its pick.
    refresh(*m_store, QStringList{item});
    if (complete(item))
        m_picks.remove(item);
    if (result) {
        nextBook();
        return;
    }
    // The failure hook runs while m_current is still set, so a download call made inside it
    // returns false.
    m_lastFailed = item;
    if (m_onFail)
        m_onFail(item, result.error());
    endRun();
}

void ReadingDownloads::endRun()
{
    m_retryPause.stop();
    if (m_store)
        m_store->setChapterHook({});
    m_store = nullptr;
    m_client = {};
    m_onFail = {};
    m_current.reset();
    m_queue.clear();
    m_done = 0;
    m_total = 0;
    m_chapter = 0;
    m_chapters = 0;
    // Retires this run's callbacks, since late progress would otherwise overwrite the values just
    // cleared.
    ++m_run;
    Q_EMIT changed();
}

void ReadingDownloads::refresh(ReadingAudioStore& store, const std::optional<QStringList>& only)
{
    QStringList items;
    if (only) {
        items = *only;
    } else {
        for (const QString& set : readingSets()) {
            for (const ReadingBook& book : readingBooks(set))
                items.append(set + u'/' + book.code);
        }
    }
    for (const QString& item : std::as_const(items)) {
        const QList<qint64> sizes = sizesOf(item);
        if (sizes.isEmpty())
            continue;
        m_states[item] = store.bookState(item.section(u'/', 0, 0), item.section(u'/', 1), sizes);
    }
    Q_EMIT changed();
}

void ReadingDownloads::remove(ReadingAudioStore& store, const QString& item)
{
    store.removeBook(item.section(u'/', 0, 0), item.section(u'/', 1));
    refresh(store, QStringList{item});
}

qint64 ReadingDownloads::remaining(const QString& item) const
{
    const QList<qint64> sizes = sizesOf(item);
    const qint64 all = std::accumulate(sizes.begin(), sizes.end(), qint64(0));
    const auto state = m_states.find(item);
    // A book with no cached state counts as wholly missing.
    return all - (state != m_states.end() ? state->second.bytes : 0);
}

bool ReadingDownloads::complete(const QString& item) const
{
    const auto state = m_states.find(item);
    return state != m_states.end() && state->second.complete();
}

void ReadingDownloads::pick(const QString& item, bool on)
{
    if (on)
        m_picks.insert(item);
    else
        m_picks.remove(item);
    Q_EMIT changed();
}

void ReadingDownloads::pickAll(const QStringList& items, bool on)
{
    for (const QString& item : items) {
        if (on)
            m_picks.insert(item);
        else
            m_picks.remove(item);
    }
    Q_EMIT changed();
}

void ReadingDownloads::clearPicks()
{
    m_lastFailed.reset();
    m_picks.clear();
    Q_EMIT changed();
}

void ReadingDownloads::stop()
{
    m_stopping = true;
    m_queue.clear();
    // A stop during the pause before a retry ends the book as stopped, not as failed.
    if (m_current && m_retryPause.isActive()) {
        m_retryPause.stop();
        // A cancelled end counts as a success value in bookEnded, so the failure hook stays silent
        // and nextBook, seeing the stop flag, ends the run.
        bookEnded(BookDownloadEnd::Cancelled);
        return;
    }
    Q_EMIT changed();
}

} // namespace qf
