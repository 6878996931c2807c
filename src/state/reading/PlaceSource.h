#pragma once
// Where the reader is and how to arrive somewhere else: what the history visits, the bookmarks and
// the tag walk read of the reading place, all on the interface thread. The reading facet implements
// it; tests use a fake.

#include <optional>

#include <QString>

#include "data/records/Records.h"
#include "state/reading/ReadingPlace.h"

namespace qf {

class LangDb;

class PlaceSource
{
public:
    virtual ~PlaceSource() = default;

    // The primary language code.
    virtual QString primaryLang() const = 0;
    // The primary edition, else the first open one; null when none is open.
    virtual LangDb* lang() const = 0;
    // An open edition; null when that language is not open.
    virtual LangDb* edition(const QString& code) const = 0;
    // Book, chapter and selected verse of the primary edition.
    virtual NativePlace place() const = 0;
    // The location code of a native verse of the primary edition (with the parallels and layout).
    virtual QString locationCodeAt(const Ref& at) const = 0;
    // The slug of a book of the core; nothing when it has none.
    virtual std::optional<QString> slugOf(int book) const = 0;
    // Arrives at the unit holding a King James verse in `inLang` (when open, else the primary).
    virtual void openKjv(const Ref& kjv, const std::optional<Ref>& aimKjv, const std::optional<QString>& inLang) = 0;
    // Arrives at a place or search code; false when the code is refused.
    virtual bool goToCode(const QString& code) = 0;
};

} // namespace qf
