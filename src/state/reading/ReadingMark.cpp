/*
 * Keeps the mark as text under one settings key. A rest passes through the reading run before
 * anything is written, and a jump reads the key back, checks the edition and arrives through the
 * caller's function.
 */
#include "state/reading/ReadingMark.h"

#include "data/scripture/LangDb.h"
#include "data/user/UserStore.h"
#include "state/reading/ReadingRun.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QString kMarkKey = u"reading_mark"_s;

} // namespace

ReadingMark::ReadingMark(UserStore& store) : m_store(store) {}

void ReadingMark::rest(ReadingRun& run, qint64 version, const Unit& unit)
{
    // The empty test stands first: such a unit never reaches the run, and first() below needs an
    // element.
    if (unit.kjv.isEmpty() || !run.rest(version, unit.seq))
        return;
    const QString text = readingMarkValue(unit.kjv.first());
    if (m_markWritten == text)
        return;
    m_markWritten = text;
    m_store.setSetting(kMarkKey, text);
}

std::optional<Ref> ReadingMark::mark()
{
    return parseReadingMark(m_store.setting(kMarkKey));
}

ReadingMarkAnswer ReadingMark::goTo(LangDb* edition, const std::function<void(const Ref&)>& openKjv)
{
    const std::optional<Ref> ref = mark();
    if (!ref)
        return ReadingMarkAnswer::None;
    if (!edition || edition->covering(*ref).isEmpty())
        return ReadingMarkAnswer::Absent;
    openKjv(*ref);
    return ReadingMarkAnswer::Ok;
}

} // namespace qf
