/*
 * Tests a tag entry by the order of its Refs; both ends count as covered, and kinds other than
 * "verse" give false.
 */
#include "data/UserRecords.h"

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

} // namespace qf
