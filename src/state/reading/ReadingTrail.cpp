/*
 * Turns the views on screen into stored spans of reading time. show() and leave() first settle the
 * running view through count(), which either widens the open span or has begin() store a new one,
 * and only then replace or clear that view. back() restarts the clock of a parked view without
 * counting, so the time away is not measured. The open span outlives the single view and keeps its
 * store id, so later views can extend the same entry.
 */
#include "state/reading/ReadingTrail.h"

#include "data/user/UserStore.h"

namespace qf {

namespace {

constexpr qint64 kLeastMs = 4'000;
constexpr qint64 kMostMs = 180'000;
constexpr qint64 kJoinMs = 600'000;

} // namespace

std::optional<TrailView> TrailView::of(const QString& lang, const Unit& a, const Unit& b)
{
    if (a.kjv.isEmpty() || b.kjv.isEmpty())
        return std::nullopt;
    const Unit& first = b.seq < a.seq ? b : a;
    const Unit& last = b.seq < a.seq ? a : b;
    return TrailView{lang, first.seq, last.seq, first.ref, last.ref, first.kjv.first(), last.kjv.last()};
}

bool TrailView::sameAs(const TrailView& other) const
{
    return lang == other.lang && firstSeq == other.firstSeq && lastSeq == other.lastSeq;
}

ReadingTrail::ReadingTrail(StoreOf store, Clock clock) : m_store(std::move(store)), m_clock(std::move(clock)) {}

void ReadingTrail::show(const TrailView& view)
{
    if (m_view && m_view->sameAs(view))
        return;
    count(m_clock());
    m_view = view;
    m_since = m_clock();
    m_parked.reset();
}

void ReadingTrail::leave(bool away)
{
    count(m_clock());
    if (away) {
        // With no current view, a repeated leave(true) keeps what was parked before.
        if (m_view)
            m_parked = m_view;
    } else {
        m_parked.reset();
    }
    m_view.reset();
    m_since.reset();
}

void ReadingTrail::back()
{
    std::optional<TrailView> parked = std::move(m_parked);
    m_parked.reset();
    if (!parked || m_view)
        return;
    m_view = std::move(parked);
    m_since = m_clock();
}

std::optional<TrailId> ReadingTrail::spanId() const
{
    if (!m_span)
        return std::nullopt;
    return m_span->id;
}

void ReadingTrail::count(qint64 now)
{
    if (!m_view || !m_since)
        return;
    const qint64 d = now - *m_since;
    // A short view leaves the open span untouched, so paging quickly past some units does not
    // close it.
    if (d < kLeastMs)
        return;
    UserStore* store = m_store ? m_store() : nullptr;
    if (!store)
        return;
    const qint64 duration = qMin(d, kMostMs);
    // Whole seconds only: a view of 4,999 ms adds 4.
    const qint64 seconds = duration / 1000;
    const TrailView& view = *m_view;
    const qint64 since = *m_since;

    // Touching ranges join as well as overlapping ones: a span over units 10 to 14 takes a view
    // starting at 15, but not one starting at 16. The gap runs from the span's end to the moment
    // this view appeared, not to now.
    const bool joins = m_span && m_span->range.lang == view.lang && view.firstSeq <= m_span->range.lastSeq + 1 &&
                       view.lastSeq >= m_span->range.firstSeq - 1 && since - m_span->end < kJoinMs;
    if (joins) {
        Open& span = *m_span;
        if (view.firstSeq < span.range.firstSeq) {
            span.range.firstSeq = view.firstSeq;
            span.range.fromNative = view.fromNative;
            span.range.fromKjv = view.fromKjv;
        }
        if (view.lastSeq > span.range.lastSeq) {
            span.range.lastSeq = view.lastSeq;
            span.range.toNative = view.toNative;
            span.range.toKjv = view.toKjv;
        }
        span.seconds += seconds;
        span.end = since + duration;
        if (!store->updateTrail(span.id, span.range.fromNative, span.range.toNative, span.range.fromKjv,
                                span.range.toKjv, span.end, span.seconds)) {
            // The store did not update the span, so this view alone starts a new one, without the
            // seconds gathered before.
            m_span.reset();
            begin(*store, view, since, duration, seconds);
        }
    } else {
        begin(*store, view, since, duration, seconds);
    }
    // A stretch this long means the reader was not reading on: the next view starts afresh.
    if (d > kMostMs)
        m_span.reset();
}

void ReadingTrail::begin(UserStore& store, const TrailView& view, qint64 start, qint64 duration, qint64 seconds)
{
    const qint64 end = start + duration;
    const auto id =
        store.addTrail(view.lang, view.fromNative, view.toNative, view.fromKjv, view.toKjv, start, end, seconds);
    if (id)
        m_span = Open{*id, view, end, seconds};
    else
        m_span.reset();
}

} // namespace qf
