#pragma once
// The history lines and the reading-trail spans as one list, newest first, read lazily page by page
// as far as a screen scrolls, optionally through a filter. Plain C++ over the store's two page
// readers; the pager never re-reads a row it has handed out, so rows added later are not seen.

#include <functional>
#include <optional>

#include <QList>

#include "data/user/UserRecords.h"

namespace qf {

class History;

class HistoryPager
{
public:
    // One page after the cursor (both none for the first page). Trail pages carry negated ids.
    using PageFetch = std::function<HistoryPageOf(std::optional<qint64> cursorTime, std::optional<qint64> cursorId)>;
    using Keep = std::function<bool(const HistoryEntry& entry)>;
    using Prepare = std::function<void(const QList<HistoryEntry>& batch)>;

    struct Query
    {
        bool trail = false;           // trail spans take part
        std::optional<qint64> fromMs; // inclusive bounds on a line's time or a span's end (ms)
        std::optional<qint64> toMs;
        Prepare prepare; // sees each whole batch before `keep` tests its entries; may stay empty
        Keep keep;       // only entries it keeps enter items(); empty keeps every entry
    };

    // Over the history facet's pages; reads nothing yet.
    HistoryPager(const History& history, Query query);
    // Over any two page readers; an empty `trail` is a stream without entries.
    HistoryPager(PageFetch lines, PageFetch trail, Prepare prepare = {}, Keep keep = {});
    ~HistoryPager();
    HistoryPager(const HistoryPager&) = delete;
    HistoryPager& operator=(const HistoryPager&) = delete;

    // Reads on until this call added `wanted` entries to items(), took `scanCap` entries from the
    // streams, or both streams ran out (done() then turns true for good); the number added, which
    // with a filter can pass `wanted` (a batch of 100 is always tested whole). Failures of the store,
    // `keep` or `prepare` pass to the caller.
    int more(int scanCap, int wanted);
    // Removes every entry with that id from items(); the streams are not touched.
    void drop(qint64 id);

    const QList<HistoryEntry>& items() const { return m_items; }
    bool done() const { return m_done; }
    // The time of the last entry taken from the streams, kept or not; none before the first batch.
    const std::optional<QDateTime>& lastSeen() const { return m_lastSeen; }

    // Whether `a` comes before `b`: the later millisecond first, then the larger id (so at one
    // millisecond a line comes before a span, and of two spans the lower row id first).
    static bool newer(const HistoryEntry& a, const HistoryEntry& b);

    // One paged stream, newest first.
    class Source
    {
    public:
        explicit Source(PageFetch fetch);
        // The next entry without taking it; none once the stream ran out. Fetches pages as needed,
        // skipping pages whose rows all failed to convert.
        const HistoryEntry* head();
        void take() { ++m_pos; }

    private:
        PageFetch m_fetch;
        QList<HistoryEntry> m_page;
        qsizetype m_pos = 0;
        std::optional<qint64> m_cursorTime;
        std::optional<qint64> m_cursorId;
        bool m_done = false;
    };

private:
    std::optional<HistoryEntry> next();

    Source m_lines;
    Source m_trail;
    Prepare m_prepare;
    Keep m_keep;
    QList<HistoryEntry> m_items;
    bool m_done = false;
    std::optional<QDateTime> m_lastSeen;
};

} // namespace qf
