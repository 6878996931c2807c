#pragma once
// Places of the original-language screen as the rest of the program sees them: the extra text of an
// "original" history line ("book.chapter.verse" in the original numbering), reading it back, its
// King James verse and title, and the King James verse the reader screen is at.

#include <functional>
#include <optional>

#include <QString>

#include "data/records/Records.h"

namespace qf {

class AppState;
class CoreDb;
class DatabaseKeeper;
class History;
class LangDb;
class Reading;

// Book, chapter and verse of the original numbering.
struct OlHistoryPlace
{
    int book = 0;
    int chapter = 0;
    int verse = 0;

    friend bool operator==(const OlHistoryPlace&, const OlHistoryPlace&) = default;
};

// What a history line's title is made from.
struct OlTitleSources
{
    CoreDb* core = nullptr;    // null while the core is not open
    LangDb* primary = nullptr; // the primary edition (else the first open one), or null
    std::function<QString(int book)> fullBookName;
    std::function<QString(const QString& key)> text; // interface text of a key
};

// Where the reader screen is.
struct ReaderSpot
{
    std::optional<Unit> restingUnit; // the unit the reader rests on
    std::optional<Ref> aimVerse;     // native verse the last opening aimed at
    std::optional<Ref> selectedVerse;
    int book = 0;
    int chapter = 0;
    LangDb* primary = nullptr;
};

// Where the reader screen is now, read from the history's resting unit and the reading place over
// the primary edition.
ReaderSpot readerSpotOf(const History& history, const Reading& reading, const DatabaseKeeper& databases,
                        const QString& primary);
// Where the reader screen of the state is now.
ReaderSpot readerSpotOf(AppState& state);

// "19.3.1"
QString olHistoryExtra(int book, int chapter, int verse);
// Nothing unless the text is three integers joined by "." with a book of 1 to 66.
std::optional<OlHistoryPlace> olHistoryPlace(const QString& extra);
// The first King James verse (not a title, unless only a title) of the place's block; nothing for a
// malformed extra, without the core, or for a verse no block holds. Database errors pass on.
std::optional<Ref> olHistoryKjv(CoreDb* core, const QString& extra);
// "Psalms 3:1  ·  Original language", or the edition's own chapter and verse first and then the
// original's when they differ; the extra itself when it is malformed.
QString olHistoryTitle(const OlTitleSources& sources, const QString& extra);
// The King James verse of the resting unit, else of the aimed or selected verse in the current
// chapter, else of verse 1, else verse 1 itself.
Ref readerKjv(const ReaderSpot& spot);

} // namespace qf
