/*
 * Answers questions about the plain user-data values without touching the database. A verse is
 * tested against entries and marked places by comparing King James references, history kinds turn
 * into stored words and back through one shared table, and the sign of a number tells trail spans
 * from history lines.
 */
#include "data/user/UserRecords.h"

namespace qf {

namespace {

const QString kVerseKind = QStringLiteral("verse");

} // namespace

bool TaggedVerse::covers(const Ref& ref) const
{
    return kind == kVerseKind && from.compareTo(ref) <= 0 && ref.compareTo(to) <= 0;
}

bool TaggedVerse::isRange() const
{
    return kind == kVerseKind && from != to;
}

namespace {

struct KindName
{
    HistoryKind kind;
    QLatin1StringView text;
};

constexpr KindName kKindNames[] = {
    {HistoryKind::Read, QLatin1StringView("read")},         {HistoryKind::Strongs, QLatin1StringView("strongs")},
    {HistoryKind::Topic, QLatin1StringView("topic")},       {HistoryKind::Search, QLatin1StringView("search")},
    {HistoryKind::Original, QLatin1StringView("original")}, {HistoryKind::Trail, QLatin1StringView("trail")},
};

} // namespace

QString historyKindText(HistoryKind kind)
{
    for (const KindName& name : kKindNames)
        if (name.kind == kind)
            return name.text;
    return {};
}

std::optional<HistoryKind> historyKindOf(QStringView text)
{
    for (const KindName& name : kKindNames)
        if (text == name.text)
            return name.kind;
    return std::nullopt;
}

std::optional<TrailId> TrailId::ofEntryId(qint64 entryId)
{
    // Zero names no span either, since line ids start at 1: -7 gives row 7, while 0 and 7 give
    // nothing.
    if (entryId >= 0)
        return std::nullopt;
    return TrailId{-entryId};
}

bool HistoryEntry::isTrail() const
{
    return kind == HistoryKind::Trail;
}

bool HistoryEntry::isRange() const
{
    return kjv && kjvTo && *kjv != *kjvTo;
}

bool MarkedPlaces::contains(const Ref& ref) const
{
    if (singles.contains(ref))
        return true;
    // Ranges are ordered by their start: none after the first that starts past the verse covers it.
    for (const TaggedVerse& range : ranges) {
        if (range.from.compareTo(ref) > 0)
            break;
        // A range that starts early may still end before the verse, so a miss here does not end
        // the walk.
        if (range.covers(ref))
            return true;
    }
    return false;
}

} // namespace qf
