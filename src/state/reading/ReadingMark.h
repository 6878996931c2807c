#pragma once
// The reading mark: a King James verse in "reading_mark" that lets the reader jump back to where
// they were reading. It moves at a rest only once the reading run says the reader has read on.
//
// The reading facet owns one and calls, in restReading() after the bookmark follows the resting unit:
// rest(readingRun, placeVersion, *restUnit) when the rest unit covers a King James verse;
// readingMark = mark(); goToReadingMark() = goTo(primary edition, openKjv).

#include <functional>
#include <optional>

#include <QString>

#include "data/records/Records.h"

namespace qf {

class LangDb;
class ReadingRun;
class UserStore;

// What a jump to the reading mark found.
enum class ReadingMarkAnswer
{
    None,   // there is no mark
    Absent, // the edition holds no unit covering the mark
    Ok,     // arrived there
};

class ReadingMark
{
public:
    explicit ReadingMark(UserStore& store);

    // Asks the run whether the reader has read on; then stores the unit's first King James verse as
    // the mark unless that is the text last written. A unit covering no King James verse: nothing.
    void rest(ReadingRun& run, qint64 version, const Unit& unit);
    // The stored mark; nothing when unset or malformed.
    std::optional<Ref> mark();
    // None without a mark, Absent when the edition (null: not open) holds no unit covering it, else
    // arrives there through `openKjv` and gives Ok.
    ReadingMarkAnswer goTo(LangDb* edition, const std::function<void(const Ref&)>& openKjv);

    // The text last written in this run.
    const std::optional<QString>& markWritten() const { return m_markWritten; }

private:
    UserStore& m_store;
    std::optional<QString> m_markWritten;
};

} // namespace qf
