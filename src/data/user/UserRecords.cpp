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

bool HistoryEntry::isTrail() const
{
    return kind == QStringLiteral("trail");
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
        if (range.covers(ref))
            return true;
    }
    return false;
}

} // namespace qf
