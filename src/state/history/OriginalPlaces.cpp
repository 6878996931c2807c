/*
 * Turns a place in the original numbering into history text and back, and finds the King James
 * verse and title that belong to it. Parsing comes first: olHistoryKjv and olHistoryTitle both go
 * through olHistoryPlace, and the title then asks the primary edition for its own numbering of the
 * verse. Separately, readerSpotOf takes a snapshot of the reader screen, which readerKjv reduces
 * to a single verse by trying its sources in a fixed order.
 */
#include "state/history/OriginalPlaces.h"

#include <QRegularExpression>
#include <QStringList>

#include "data/original/OlChapter.h"
#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "state/AppState.h"
#include "state/history/History.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"

namespace qf {

namespace {

const QString kSeparator = QStringLiteral("  \u00B7  ");

std::optional<Ref> firstKjvOfUnitAt(LangDb* edition, const Ref& place)
{
    if (!edition)
        return std::nullopt;
    const std::optional<Unit> unit = edition->unitAt(place);
    if (!unit || unit->kjv.isEmpty())
        return std::nullopt;
    return unit->kjv.first();
}

// Drops a verse left from another chapter, so that an old aim or selection cannot stand for the
// chapter now open.
std::optional<Ref> inChapter(const std::optional<Ref>& verse, const ReaderSpot& spot)
{
    if (!verse || verse->book != spot.book || verse->chapter != spot.chapter)
        return std::nullopt;
    return firstKjvOfUnitAt(spot.primary, *verse);
}

} // namespace

QString olHistoryExtra(int book, int chapter, int verse)
{
    return QStringLiteral("%1.%2.%3").arg(book).arg(chapter).arg(verse);
}

std::optional<OlHistoryPlace> olHistoryPlace(const QString& extra)
{
    // At most nine digits, so toInt cannot overflow: 999999999 still fits an int. "19.3.1" passes,
    // while "19.3" and "19.3.x" give nothing.
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]{1,9}$"));
    const QStringList pieces = extra.split(u'.');
    if (pieces.size() != 3)
        return std::nullopt;
    for (const QString& piece : pieces) {
        if (!integer.match(piece).hasMatch())
            return std::nullopt;
    }
    const OlHistoryPlace place{pieces[0].toInt(), pieces[1].toInt(), pieces[2].toInt()};
    // Only the book is checked for range. Chapter and verse may be zero or negative here and are
    // left to the block lookup.
    if (place.book < 1 || place.book > 66)
        return std::nullopt;
    return place;
}

std::optional<Ref> olHistoryKjv(CoreDb* core, const QString& extra)
{
    const std::optional<OlHistoryPlace> place = olHistoryPlace(extra);
    if (!place || !core)
        return std::nullopt;
    const OlChapter chapter = olChapterOf(*core, place->book, place->chapter);
    const int block = chapter.blockOfVerse(place->verse);
    if (block < 0)
        return std::nullopt;
    const QList<Ref>& refs = chapter.blocks[block].kjv;
    if (refs.isEmpty())
        return std::nullopt;
    // Verse 0 stands for a title. A block holding verses 0 and 1 gives 1, and a block with only
    // the title falls through to verse 0.
    for (const Ref& ref : refs) {
        if (ref.verse > 0)
            return ref;
    }
    return refs.first();
}

QString olHistoryTitle(const OlTitleSources& sources, const QString& extra)
{
    const std::optional<OlHistoryPlace> place = olHistoryPlace(extra);
    if (!place)
        return extra;
    std::optional<Ref> own;
    if (const std::optional<Ref> kjv = olHistoryKjv(sources.core, extra)) {
        // The King James numbering stands in when the primary edition is not there or has no unit
        // holding the verse.
        own = *kjv;
        if (sources.primary) {
            if (const std::optional<Unit> holder = sources.primary->holder(*kjv))
                own = holder->ref;
        }
    }
    const QString name = sources.fullBookName ? sources.fullBookName(place->book) : QString::number(place->book);
    // Without a text function the key itself is shown, just as a missing name function leaves the
    // book number.
    auto text = [&sources](const char* key) {
        const QString k = QString::fromLatin1(key);
        return sources.text ? sources.text(k) : k;
    };
    const QString original = QStringLiteral("%1:%2").arg(place->chapter).arg(place->verse);
    // With no verse found, or the same chapter and verse in both numberings, one number is enough.
    // If the edition has 3:1 where the original has 3:2, the title below shows 3:1 first and 3:2
    // after the language name.
    if (!own || (own->chapter == place->chapter && own->verse == place->verse))
        return name + u' ' + original + kSeparator + text("app.ol_reading");

    bool hebrew = false;
    if (sources.core) {
        const auto book = sources.core->bookById().constFind(place->book);
        // A book that is not in the core's list counts as Greek.
        hebrew = book != sources.core->bookById().constEnd() && book->testament == QStringLiteral("OT");
    }
    return name + u' ' + QStringLiteral("%1:%2").arg(own->chapter).arg(own->verse) + kSeparator +
           text(hebrew ? "subsection.original_hebrew" : "subsection.original_greek") + u' ' + original;
}

ReaderSpot readerSpotOf(const History& history, const Reading& reading, const DatabaseKeeper& databases,
                        const QString& primary)
{
    ReaderSpot spot;
    spot.restingUnit = history.restUnit();
    spot.aimVerse = reading.aim();
    if (reading.verse())
        spot.selectedVerse = Ref{reading.book(), reading.chapter(), *reading.verse()};
    spot.book = reading.book();
    spot.chapter = reading.chapter();
    // A borrowed pointer that may be null; the spot is meant for use at once, while the edition
    // stays open.
    spot.primary = databases.lang(primary);
    return spot;
}

ReaderSpot readerSpotOf(AppState& state)
{
    return readerSpotOf(state.history(), state.reading(), state.databases(), state.primary());
}

Ref readerKjv(const ReaderSpot& spot)
{
    // The resting unit is taken without a chapter check, unlike the aimed and selected verses, and
    // it needs no open edition.
    if (spot.restingUnit && !spot.restingUnit->kjv.isEmpty())
        return spot.restingUnit->kjv.first();
    if (const std::optional<Ref> aimed = inChapter(spot.aimVerse, spot))
        return *aimed;
    if (const std::optional<Ref> selected = inChapter(spot.selectedVerse, spot))
        return *selected;
    if (const std::optional<Ref> first = firstKjvOfUnitAt(spot.primary, Ref{spot.book, spot.chapter, 1}))
        return *first;
    // Reached when the edition is null or has no usable unit at verse 1; the native numbers then
    // serve as King James numbers.
    return Ref{spot.book, spot.chapter, 1};
}

} // namespace qf
