#pragma once
// The reading trail: times what the reading screen reports as on screen and writes it as spans of
// continuous reading, joining neighbouring views into one span. A view counts from 4 s on and at most
// 180 s; a longer stretch closes the span; a view joins the span only within 600 s of its end.
//
// The reading facet owns one (made at first use) and calls: trailShow(first, last) = while
// UserStore::keeping(), show(TrailView::of(primary, first, last)) when there is a view; every arrival
// and primary switch leave(); leaving the reader tab or the front leave(true); returning to the reader
// tab, or to the front with the reader tab shown, back().

#include <functional>
#include <optional>

#include <QString>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"

namespace qf {

class UserStore;

// One range of units on screen.
struct TrailView
{
    QString lang;
    qint64 firstSeq = 0; // not after lastSeq
    qint64 lastSeq = 0;
    Ref fromNative;
    Ref toNative;
    Ref fromKjv; // first King James verse of the first unit
    Ref toKjv;   // last King James verse of the last unit

    // Nothing when either unit covers no King James verse; the unit with the lower sequence number
    // (on a tie `a`) comes first.
    static std::optional<TrailView> of(const QString& lang, const Unit& a, const Unit& b);
    // Same language and the same two sequence numbers.
    bool sameAs(const TrailView& other) const;

    friend bool operator==(const TrailView&, const TrailView&) = default;
};

class ReadingTrail
{
public:
    // Milliseconds since the Unix epoch.
    using Clock = std::function<qint64()>;
    // The user store at the moment of a write; nothing writes while it gives null.
    using StoreOf = std::function<UserStore*()>;

    ReadingTrail(StoreOf store, Clock clock);

    // A view of the same units as the current one changes nothing; else the old view is counted and
    // the new one starts now. Store errors pass to the caller.
    void show(const TrailView& view);
    // Counts the current view and ends it; with `away` it is kept to resume on back().
    void leave(bool away = false);
    // Resumes the view parked by leave(true), from now, unless a view is current.
    void back();

    const std::optional<TrailView>& view() const { return m_view; }
    const std::optional<TrailView>& parked() const { return m_parked; }
    // The span being extended, or nothing.
    std::optional<TrailId> spanId() const;

private:
    struct Open
    {
        TrailId id;
        TrailView range;
        qint64 end = 0; // ms
        qint64 seconds = 0;
    };

    void count(qint64 now);
    void begin(UserStore& store, const TrailView& view, qint64 start, qint64 duration, qint64 seconds);

    StoreOf m_store;
    Clock m_clock;
    std::optional<TrailView> m_view;
    std::optional<qint64> m_since;
    std::optional<TrailView> m_parked;
    std::optional<Open> m_span;
};

} // namespace qf
