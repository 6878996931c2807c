#pragma once
// What the reader reads from a bookmark: its colours, its place from the location code, the King
// James verse it marks, and its labels in the primary edition's names and numbering. A code that
// does not read as a place gives no place and "?" labels.

#include <optional>
#include <utility>

#include <QColor>
#include <QString>

#include "data/records/Records.h"

namespace qf {

class DatabaseKeeper;
class Reading;
struct BookmarkRow;
struct MirrorFields;

// What a bookmark's place is read against: the books' slugs, the open editions and the primary
// language.
struct BookmarkPlaceSources
{
    const Reading& reading;
    const DatabaseKeeper& databases;
    const MirrorFields& fields;
};

struct BookmarkColors
{
    QColor fill;
    QColor onFill;
    QColor accent;

    friend bool operator==(const BookmarkColors&, const BookmarkColors&) = default;
};

// The colours of a colour id: slot 0 for a negative id, else the id's low three bits.
BookmarkColors bookmarkColors(int colorId, bool dark);
// (language code, place) of a "qf:" code; the book by slug (decoded, then raw) or by number; the
// verse is 1 when missing or below 1. Nothing for anything else.
std::optional<std::pair<QString, Ref>> bookmarkPlace(const BookmarkPlaceSources& from, const QString& code);
// The first King James verse of the unit at the place (in its edition when open, else the
// primary), else the place itself.
std::optional<Ref> bookmarkKjv(const BookmarkPlaceSources& from, const QString& code);
// The bookmark's verse in the primary edition's numbering.
std::optional<Ref> bookmarkReadingRef(const BookmarkPlaceSources& from, const QString& code);
// "John 3:16" with the abbreviation ("Jn 3:16"), or "?".
QString bookmarkShortRef(const BookmarkPlaceSources& from, const QString& code);
QString bookmarkLongRef(const BookmarkPlaceSources& from, const QString& code);
// The label when it is not blank, else the long reference.
QString bookmarkTitle(const BookmarkPlaceSources& from, const BookmarkRow& row);

} // namespace qf
