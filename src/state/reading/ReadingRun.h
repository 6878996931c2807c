#pragma once
// The rule that tells when the reader has really read on after arriving somewhere: once a resting
// unit lies more than 10 units from the first unit seen since the arrival, and from then on until
// the next arrival. Also the text form of the reading mark ("43.3.16").
//
// The reading facet owns one: noteRestingUnit (which the history's notePlace calls for every
// resting unit) calls seen(placeVersion, unit.seq); restReading asks rest(placeVersion, unit.seq) and moves the mark
// (ReadingMark) on true.

#include <optional>

#include <QString>

#include "data/records/Records.h"

namespace qf {

class ReadingRun
{
public:
    // A new version restarts the run at `seq`; the same version changes nothing.
    void seen(qint64 version, qint64 seq);
    // seen() first; then true once the run has moved more than 10 units from its start (and ever after
    // in that version).
    bool rest(qint64 version, qint64 seq);

    qint64 version() const { return m_version; }
    qint64 startSeq() const { return m_startSeq; }
    bool moved() const { return m_moved; }

private:
    qint64 m_version = -1;
    qint64 m_startSeq = 0;
    bool m_moved = false;
};

// "book.chapter.verse" of a King James verse.
QString readingMarkValue(const Ref& ref);
// Exactly three integer parts with book 1 to 66 and chapter and verse 0 or more; else nothing.
std::optional<Ref> parseReadingMark(const std::optional<QString>& text);

} // namespace qf
