#pragma once
// The rules of the reading place that need no application state: clamping a place to what an edition
// holds, chapter steps across books, the stored "last_loc" text, the lists of parallel languages, the
// place a primary switch or a King James verse leads to, and the shown text of a selected word.
//
// Reading uses them: clampLocation and apply clamp with clampPlace; stepChapter and canStep take
// neighbourChapter; the place is stored as lastLocText and read back by readLastPlace through
// readLastLoc; setPrimary and apply swap editions with swapIntoParallel and keep them with
// keptParallels; setPrimary moves the place with placeAfterSwitch; openKjv arrives at kjvArrival;
// openWord selects shownWord; bookSlug and bookOfSlug feed the location codes.

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"

namespace qf {

class LangDb;

struct BookChapter
{
    int book = 0;
    int chapter = 0;

    friend bool operator==(const BookChapter&, const BookChapter&) = default;
};

// A native place with an optional selected verse.
struct NativePlace
{
    int book = 0;
    int chapter = 0;
    std::optional<int> verse;

    friend bool operator==(const NativePlace&, const NativePlace&) = default;
};

// A book the edition does not name becomes its lowest book; a chapter its book lacks becomes that
// book's first chapter (a chapter past the end lands on chapter 1, not the last). A book without
// chapters keeps the chapter; an edition naming no books leaves the place as it is.
BookChapter clampPlace(LangDb& edition, int book, int chapter);

// The chapter n steps away within the book; past the book's edge, the first chapter of the next book
// the edition names (n >= 1) or the last of the previous one (n < 1), whatever the size of n.
// Nothing past the edition's first or last book or when that book has no chapters.
std::optional<BookChapter> neighbourChapter(LangDb& edition, int book, int chapter, int n);
// Whether a step stays in the book or a neighbouring named book exists (its chapters are not looked at).
bool canStep(LangDb& edition, int book, int chapter, int n);

// "43.3" or "43.3.16" (a selected verse 0 gives "43.3.0").
QString lastLocText(int book, int chapter, std::optional<int> verse);
// The stored text read over `current`: with two or more parts at ".", each of the first two that is an
// integer replaces the book or chapter, and the verse is the third part when it is an integer, else
// none; with fewer parts `current` comes back unchanged.
NativePlace readLastLoc(const QString& text, const NativePlace& current);

// Every occurrence of `code` replaced by `former`, in place (the former primary is not added when
// `code` was not a parallel).
QStringList swapIntoParallel(const QStringList& parallel, const QString& code, const QString& former);
// Every occurrence removed when listed, else appended.
QStringList toggledParallel(const QStringList& parallel, const QString& code);
// The codes, in order with repeats, that are not empty, differ from `primary` and are open (every
// code counts as open when `isOpen` is empty). Used for the stored "parallel" and for codes.
QStringList keptParallels(const QStringList& codes, const QString& primary,
                          const std::function<bool(const QString&)>& isOpen = {});

// The anchor unit of a place: the unit of the selected verse, else the chapter's first unit; nothing
// for a chapter without units.
std::optional<Unit> anchorUnit(LangDb& edition, const NativePlace& place);

// Where a primary switch from `former` to `next` leads: the new edition's holder of the first King
// James verse of the anchor unit (the unit of the selected verse, else the chapter's first unit), with
// its verse selected when one was selected before; without such a holder the place clamped in `next`
// with no verse.
NativePlace placeAfterSwitch(LangDb& former, LangDb& next, const NativePlace& place);

// The arrival of openKjv: the place and the aim.
struct KjvArrival
{
    NativePlace place;
    std::optional<Ref> aim; // a native verse of the edition to scroll to

    friend bool operator==(const KjvArrival&, const KjvArrival&) = default;
};

// The edition's holder of the King James verse, as a place with its verse; with `aimKjv` held in
// another chapter, that chapter with no verse selected. Nothing when the verse is not held.
std::optional<KjvArrival> kjvArrival(LangDb& edition, const Ref& kjv, const std::optional<Ref>& aimKjv);

// Book slugs over the core database's books (or the list remembered from it): the first book with
// exactly that slug; the slug of the book with that number. Nothing when no book matches or the slug
// is empty.
std::optional<int> bookOfSlug(const QList<Book>& books, const QString& slug);
std::optional<QString> bookSlug(const QList<Book>& books, int book);

// The selected word's shown text: in an edition written without spaces (an empty word joiner) the
// last character (code point) of a surface of two or more, else the surface.
QString shownWord(const QString& surface, const QString& wordJoin);

} // namespace qf
