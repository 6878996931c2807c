#pragma once
// The decisions of the comments page and the messages view that need no widget: the names of
// places and pools, the verse a pool is about and what tapping it opens, the filters and their
// chips, the order of the entries and the day and clock texts of their times. All pure; the
// names come in through PlaceNames so that tests give their own.

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "community/CommunityStore.h"
#include "data/records/Records.h"
#include "state/view/CommentFilters.h"

namespace qf {

class Reading;

struct PlaceNames
{
    std::function<std::optional<int>(const QString& slug)> bookOfSlug;
    // The primary edition's name of the book; empty when it has none.
    std::function<QString(int book)> bookName;
    // The label of the primary edition's unit that holds the King James verse; nothing when none does.
    std::function<std::optional<QString>(const Ref& kjv)> heldLabel;
};

// The names of the primary edition being read.
PlaceNames placeNamesOf(Reading& reading);

// The reader's name of a site page path (slug, slug/chapter or slug/chapter/verse): the verse's
// own label when the primary edition holds it, else the book's name and the numbers as given; a
// path whose first part names no book reads with spaces for "_" and "/".
QString placeOf(const PlaceNames& names, const QString& page);

// The label of a pool key; a key that is not a pool key is its own label.
QString poolPlaceLabel(const PlaceNames& names, const QString& poolKey);

// The King James verse of a verse pool; nothing for a chapter or book pool or an unknown book.
std::optional<Ref> poolVerse(const std::function<std::optional<int>(const QString&)>& bookOfSlug,
                             const QString& poolKey);

// What tapping a pool opens: the preview of its verse, or the reader at verse 1 of its chapter
// (chapter 1 of a book pool). Nothing for a key that is not a pool or names no book.
struct PoolTarget
{
    Ref ref;
    bool preview = false;

    bool operator==(const PoolTarget&) const = default;
};
std::optional<PoolTarget> poolTarget(const std::function<std::optional<int>(const QString&)>& bookOfSlug,
                                     const QString& poolKey);

// A comment's text: its parts joined without separator.
QString commentText(const Comment& comment);

// The entries the filters keep, in the order given: Mine (by `isMine`), then the language, then
// the person tag.
QList<PooledComment> filterComments(const QList<PooledComment>& shown, const CommentFilters& filters,
                                    const std::function<bool(const PooledComment&)>& isMine);
// Newest first by the time text compared as text; entries without a time last, in their order.
void sortComments(QList<PooledComment>& entries);
// The own language codes of the entries, each once, empty ones left out, ascending.
QStringList languageCodes(const QList<PooledComment>& shown);

// The year-month-day of a time text as shown, else its first 10 characters, else empty.
QString commentDay(const QString& at, bool inUtc);
// "HH:mm" of a time text longer than a date, else its characters 12 to 16, else empty.
QString commentClock(const QString& at, bool inUtc);

// The chips of the comments page and what each tap does.
enum class CommentChip
{
    All,
    Messages,
    Mine,
    Drafts,
    Language, // with its code
    Person,   // the chosen person, shown while one is chosen
};

struct CommentsView
{
    CommentFilters filters;
    bool messages = false; // the moderation messages in place of the list

    bool operator==(const CommentsView&) const = default;
};

bool chipSelected(CommentChip chip, const CommentsView& view, const QString& code = {});
CommentsView tapChip(CommentChip chip, const CommentsView& view, const QString& code = {});
// A person tag tapped on a row: chosen, or cleared when it was the one chosen.
CommentsView tapPerson(const CommentsView& view, const QString& tag);
// "#" and the first 6 characters of a person tag.
QString personChipText(const QString& tag);

} // namespace qf
