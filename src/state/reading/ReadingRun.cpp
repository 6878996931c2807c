/*
 * Tells from the distance between resting units whether the reader has read on since an arrival,
 * and turns the reading mark into text and back.
 */
#include "state/reading/ReadingRun.h"

#include <QStringList>

namespace qf {

namespace {

constexpr qint64 kReadOnUnits = 10;

} // namespace

void ReadingRun::seen(qint64 version, qint64 seq)
{
    if (version == m_version)
        return;
    m_version = version;
    m_startSeq = seq;
    m_moved = false;
}

bool ReadingRun::rest(qint64 version, qint64 seq)
{
    // When nothing was seen in this version yet, this unit becomes the start, so the distance is 0
    // and the answer false.
    seen(version, seq);
    if (m_moved)
        return true;
    // From a start at 100, units 90 to 110 give false and 111 gives true.
    if (qAbs(seq - m_startSeq) > kReadOnUnits)
        m_moved = true;
    return m_moved;
}

QString readingMarkValue(const Ref& ref)
{
    return ref.toString();
}

std::optional<Ref> parseReadingMark(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QStringList parts = text->split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (values[0] < 1 || values[0] > 66 || values[1] < 0 || values[2] < 0)
        return std::nullopt;
    return Ref{values[0], values[1], values[2]};
}

} // namespace qf
