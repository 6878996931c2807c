/*
 * Merges two paged streams, history lines and trail spans, into one list with the newest first.
 * Each Source holds one page and fetches the next when that page is used up; next() compares the
 * two heads and takes the newer, and more() gathers those entries into batches, passes them
 * through the filter and appends what remains. The merged order holds only if each reader delivers
 * its own pages newest first.
 */
#include "ui/history/find/HistoryPager.h"

#include <algorithm>

#include "state/history/History.h"

namespace qf {

namespace {

// Entries taken at once while a filter runs: `prepare` sees this many together.
constexpr int kFilterBatch = 100;

// Calling an empty std::function throws, so a stream without a reader gets this one, which reports
// its end on the first fetch.
HistoryPager::PageFetch emptyStream()
{
    return [](std::optional<qint64>, std::optional<qint64>) {
        HistoryPageOf page;
        page.atEnd = true;
        return page;
    };
}

} // namespace

HistoryPager::Source::Source(PageFetch fetch) : m_fetch(fetch ? std::move(fetch) : emptyStream()) {}

const HistoryEntry* HistoryPager::Source::head()
{
    // An empty page need not be the last, hence a loop. It ends when a page has entries or the
    // reader reports the end.
    while (m_pos >= m_page.size() && !m_done) {
        HistoryPageOf page = m_fetch(m_cursorTime, m_cursorId);
        m_page = std::move(page.entries);
        m_pos = 0;
        m_done = page.atEnd;
        // A page without rows carries no cursor; one whose rows all failed still moves it on.
        if (page.cursorTime && page.cursorId) {
            m_cursorTime = page.cursorTime;
            m_cursorId = page.cursorId;
        }
    }
    // The pointer leads into the current page and holds until a later head() fetches another, so
    // next() copies the entry before taking it.
    return m_pos < m_page.size() ? &m_page.at(m_pos) : nullptr;
}

// Both readers keep a reference to `history`, which must outlive the pager. Its page methods take
// the id before the time, the reverse of PageFetch.
HistoryPager::HistoryPager(const History& history, Query query)
    : HistoryPager(
          [&history, from = query.fromMs, to = query.toMs](std::optional<qint64> time, std::optional<qint64> id) {
              return history.linesPage(id, time, from, to);
          },
          query.trail ? PageFetch([&history, from = query.fromMs, to = query.toMs](std::optional<qint64> time,
                                                                                   std::optional<qint64> id) {
              return history.trailPage(id, time, from, to);
          })
                      : PageFetch(),
          std::move(query.prepare), std::move(query.keep))
{
}

HistoryPager::HistoryPager(PageFetch lines, PageFetch trail, Prepare prepare, Keep keep)
    : m_lines(std::move(lines)), m_trail(std::move(trail)), m_prepare(std::move(prepare)), m_keep(std::move(keep))
{
}

HistoryPager::~HistoryPager() = default;

bool HistoryPager::newer(const HistoryEntry& a, const HistoryEntry& b)
{
    const qint64 at = a.time.toMSecsSinceEpoch();
    const qint64 bt = b.time.toMSecsSinceEpoch();
    if (at != bt)
        return at > bt;
    return a.id > b.id;
}

std::optional<HistoryEntry> HistoryPager::next()
{
    const HistoryEntry* line = m_lines.head();
    const HistoryEntry* span = m_trail.head();
    if (!line && !span)
        return std::nullopt;
    if (line && (!span || newer(*line, *span))) {
        HistoryEntry entry = *line;
        m_lines.take();
        return entry;
    }
    HistoryEntry entry = *span;
    m_trail.take();
    return entry;
}

int HistoryPager::more(int scanCap, int wanted)
{
    if (m_done)
        return 0;
    int added = 0;
    int scanned = 0;
    while (added < wanted && scanned < scanCap) {
        // With a filter the limits are checked between batches of 100: more(150, 20) that keeps 5
        // of the first 100 takes another 100, so 200 entries are scanned.
        const int size = m_keep ? kFilterBatch : wanted - added;
        QList<HistoryEntry> batch;
        batch.reserve(size);
        while (batch.size() < size) {
            std::optional<HistoryEntry> entry = next();
            if (!entry)
                break;
            batch.append(std::move(*entry));
        }
        if (batch.isEmpty()) {
            m_done = true;
            return added;
        }
        m_lastSeen = batch.constLast().time;
        if (!m_keep) {
            m_items.append(batch);
            added += int(batch.size());
        } else {
            if (m_prepare)
                m_prepare(batch);
            for (const HistoryEntry& entry : std::as_const(batch))
                if (m_keep(entry)) {
                    m_items.append(entry);
                    ++added;
                }
        }
        scanned += int(batch.size());
        // next() gives none only when both streams have run out, so a short batch already marks
        // the end.
        if (batch.size() < size) {
            m_done = true;
            return added;
        }
    }
    return added;
}

void HistoryPager::drop(qint64 id)
{
    m_items.removeIf([id](const HistoryEntry& entry) { return entry.id == id; });
}

} // namespace qf
