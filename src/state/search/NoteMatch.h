#pragma once
// Matching the reader's own notes against a search, and the place label and reading target of a
// matched note. noteFold is the folding every search over user-side texts uses (notes, settings,
// history), so typed words match across case, Arabic and Hebrew points and common accents.

#include <QList>
#include <QString>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"

namespace qf {

class LangDb;
class UserStore;

// Lower case, then script folding, then the light accent folding.
QString noteFold(const QString& text);

// The notes, in the given order, whose folded text holds every wanted word and no word typed with
// a leading "-"; at most `limit`. Straight double quotes count as spaces, so a quoted phrase
// matches word by word. No wanted word: nothing.
QList<OutboxNote> notesMatching(const QList<OutboxNote>& notes, const QString& query, int limit = 20);
// The same over every note of the store, newest first; reads nothing without a wanted word.
QList<OutboxNote> myNotesMatching(UserStore& store, const QString& query);

// The note's place in the edition: the book name for a book note, book and chapter for a chapter
// note, else the label of the unit holding its verse (King James numbers when none does). A book
// the edition does not name shows as its number.
QString myNotePlace(LangDb& edition, const OutboxNote& note);

// The King James verse the reader opens for a note: chapter 1 for a book note, verse 1 unless it
// is a verse note.
Ref myNoteTarget(const OutboxNote& note);

} // namespace qf
