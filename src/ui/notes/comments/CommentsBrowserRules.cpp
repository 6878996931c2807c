/*
 * Turns pool keys and page paths into labels and verse references, and works out what the comments
 * page shows. Labels go through the PlaceNames callbacks, which placeNamesOf ties to the edition
 * being read; an unset callback counts as no answer, and the label falls back to the slug and the
 * numbers. The list side filters and sorts entries and makes day and clock texts. The chip
 * functions take the current CommentsView and return the next one, leaving the caller's view
 * untouched.
 */
#include "ui/notes/comments/CommentsBrowserRules.h"

#include <algorithm>
#include <set>

#include <QRegularExpression>

#include "community/CommunityProtocol.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "state/reading/Reading.h"
#include "ui/notes/comments/ReportComment.h"
#include "ui/shell/LocalTime.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// The number a part reads as; 0 when it is not one.
int numberOr0(const QString& part)
{
    bool ok = false;
    const int n = part.toInt(&ok);
    return ok ? n : 0;
}

QString bookNameOr(const PlaceNames& names, int book, const QString& fallback)
{
    const QString name = names.bookName ? names.bookName(book) : QString();
    return name.isEmpty() ? fallback : name;
}

std::optional<int> bookOf(const PlaceNames& names, const QString& slug)
{
    return names.bookOfSlug ? names.bookOfSlug(slug) : std::nullopt;
}

// A chapter or verse that is no number is looked up as 0.
std::optional<QString> held(const PlaceNames& names, int book, const QString& chapter, const QString& verse)
{
    if (!names.heldLabel)
        return std::nullopt;
    return names.heldLabel(Ref{book, numberOr0(chapter), numberOr0(verse)});
}

} // namespace

// The callbacks keep a reference to reading, so it must outlive the returned names. They ask for
// the language database at each call instead of holding the pointer, and a null one gives an empty
// name or no label.
PlaceNames placeNamesOf(Reading& reading)
{
    PlaceNames names;
    names.bookOfSlug = [&reading](const QString& slug) { return reading.bookOfSlug(slug); };
    names.bookName = [&reading](int book) {
        LangDb* db = reading.lang();
        return db ? db->names().value(book) : QString();
    };
    names.heldLabel = [&reading](const Ref& kjv) -> std::optional<QString> {
        LangDb* db = reading.lang();
        if (!db)
            return std::nullopt;
        try {
            const std::optional<Unit> unit = db->holder(kjv);
            if (!unit)
                return std::nullopt;
            // The label is made from the unit's own reference, not from the King James one asked
            // for, so its numbers can differ from those in the path.
            return db->labels().refLabel(unit->ref);
        } catch (const std::exception&) {
            // An edition that cannot be read names the place by its numbers.
            return std::nullopt;
        }
    };
    return names;
}

// With a book named John, "john/3" reads "John 3", and "john/3/16" reads "John 3:16" when no unit
// holds the verse. An unknown slug as in "some_page/3/16" gives "some page 3 16". split() yields
// at least one part even for an empty path, so first() has something to return.
QString placeOf(const PlaceNames& names, const QString& page)
{
    const QStringList parts = page.split(u'/');
    const std::optional<int> book = bookOf(names, parts.first());
    if (!book)
        return QString(page).replace(u'_', u' ').replace(u'/', u' ');
    const QString name = bookNameOr(names, *book, parts.first());
    if (parts.size() == 1)
        return name;
    if (parts.size() == 2)
        return name + u' ' + parts[1];
    if (std::optional<QString> label = held(names, *book, parts[1], parts[2]))
        return *label;
    return name + u' ' + parts[1] + u':' + parts[2];
}

// Unlike placeOf, this also puts the colon into the label of an unknown book: "some_page/3/16"
// becomes "some page 3:16".
QString poolPlaceLabel(const PlaceNames& names, const QString& poolKey)
{
    const std::optional<Pool> pool = Pool::parse(poolKey);
    if (!pool)
        return poolKey;
    const QStringList parts = pool->page.split(u'/');
    const std::optional<int> book = bookOf(names, parts.first());
    const QString name = book ? bookNameOr(names, *book, parts.first()) : QString(parts.first()).replace(u'_', u' ');
    if (parts.size() == 3 && book)
        if (std::optional<QString> label = held(names, *book, parts[1], parts[2]))
            return *label;
    QString label = name;
    for (qsizetype i = 1; i < parts.size(); ++i)
        label += u' ' + parts[i];
    // Needs two numbers at the end, so "John 3 16" becomes "John 3:16" while "John 3" stays as it
    // is.
    static const QRegularExpression chapterVerse(u" (\\d+) (\\d+)$"_s);
    label.replace(chapterVerse, u" \\1:\\2"_s);
    return label;
}

std::optional<Ref> poolVerse(const std::function<std::optional<int>(const QString&)>& bookOfSlug,
                             const QString& poolKey)
{
    const std::optional<Pool> pool = Pool::parse(poolKey);
    if (!pool || !bookOfSlug)
        return std::nullopt;
    const QStringList parts = pool->page.split(u'/');
    const std::optional<int> book = bookOfSlug(parts.first());
    if (!book || parts.size() < 3)
        return std::nullopt;
    const int verse = numberOr0(parts[2]);
    bool ok = false;
    int chapter = parts[1].toInt(&ok);
    // A chapter part that is no number counts as chapter 1, so "slug/intro/5" means verse 5 of
    // chapter 1.
    if (!ok)
        chapter = 1;
    if (verse <= 0)
        return std::nullopt;
    return Ref{*book, chapter, verse};
}

// For a book numbered 43, "slug/3/16" gives 43 3:16 with a preview, "slug/3" gives 43 3:1 without
// one, and "slug" gives 43 1:1. A verse part that is no number, or not above 0, is treated like a
// missing one.
std::optional<PoolTarget> poolTarget(const std::function<std::optional<int>(const QString&)>& bookOfSlug,
                                     const QString& poolKey)
{
    const std::optional<Pool> pool = Pool::parse(poolKey);
    if (!pool || !bookOfSlug)
        return std::nullopt;
    const QStringList parts = pool->page.split(u'/');
    const std::optional<int> book = bookOfSlug(parts.first());
    if (!book)
        return std::nullopt;
    int chapter = 1;
    if (parts.size() > 1) {
        bool ok = false;
        const int n = parts[1].toInt(&ok);
        if (ok)
            chapter = n;
    }
    const int verse = parts.size() > 2 ? numberOr0(parts[2]) : 0;
    if (verse > 0)
        return PoolTarget{Ref{*book, chapter, verse}, true};
    return PoolTarget{Ref{*book, chapter, 1}, false};
}

QString commentText(const Comment& comment)
{
    QString text;
    for (const CommentPart& part : comment.parts)
        text += part.text;
    return text;
}

// An entry must pass each filter that is set. With Mine on and no isMine function nothing is kept,
// as no entry can be shown to be the user's. The drafts flag plays no part here.
QList<PooledComment> filterComments(const QList<PooledComment>& shown, const CommentFilters& filters,
                                    const std::function<bool(const PooledComment&)>& isMine)
{
    QList<PooledComment> kept;
    for (const PooledComment& entry : shown) {
        if (filters.mine && !(isMine && isMine(entry)))
            continue;
        if (filters.lang && entry.comment.lang != *filters.lang)
            continue;
        if (filters.who && personTagOf(entry.comment) != *filters.who)
            continue;
        kept << entry;
    }
    return kept;
}

// Comparing as text gives the order in time only while the times share one format and zone. Two
// entries without a time compare as equal, and the stable sort then leaves them in their order.
void sortComments(QList<PooledComment>& entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const PooledComment& a, const PooledComment& b) {
        const bool aTimed = !a.comment.at.isEmpty();
        const bool bTimed = !b.comment.at.isEmpty();
        if (aTimed != bTimed)
            return aTimed;
        return aTimed && a.comment.at > b.comment.at;
    });
}

QStringList languageCodes(const QList<PooledComment>& shown)
{
    // The set both drops repeated codes and puts them in order.
    std::set<QString> codes;
    for (const PooledComment& entry : shown)
        if (!entry.comment.lang.isEmpty())
            codes.insert(entry.comment.lang);
    return QStringList(codes.begin(), codes.end());
}

QString commentDay(const QString& at, bool inUtc)
{
    if (const std::optional<QDateTime> time = localOf(at, inUtc))
        return localDay(*time);
    return at.size() >= 10 ? at.left(10) : QString();
}

QString commentClock(const QString& at, bool inUtc)
{
    const std::optional<QDateTime> time = localOf(at, inUtc);
    // A bare date of 10 characters can be read as a time but has no clock of its own, so it ends
    // in the empty result and not in a made-up midnight.
    if (time && at.size() > 10)
        return localHm(*time);
    if (!time && at.size() >= 16)
        return at.mid(11, 5);
    return {};
}

bool chipSelected(CommentChip chip, const CommentsView& view, const QString& code)
{
    switch (chip) {
    case CommentChip::All:
        // The language and the drafts flag are not looked at, matching tapChip, where All leaves
        // both as they are.
        return !view.filters.mine && !view.filters.who && !view.messages;
    case CommentChip::Messages:
        return view.messages;
    case CommentChip::Mine:
        return view.filters.mine;
    case CommentChip::Drafts:
        return view.filters.drafts;
    case CommentChip::Language:
        // An unset language equals no code, not even an empty one.
        return view.filters.lang == code;
    case CommentChip::Person:
        // This chip is there only while a person is chosen, so it has no unselected state.
        return true;
    }
    return false;
}

// Toggles are worked out from view and written to next. Mine and Drafts both leave the messages
// view, and Mine also turns drafts off, while Drafts leaves Mine alone. Messages changes no
// filter, so turning it off again brings back the same list.
CommentsView tapChip(CommentChip chip, const CommentsView& view, const QString& code)
{
    CommentsView next = view;
    switch (chip) {
    case CommentChip::All:
        next.filters.mine = false;
        next.filters.who.reset();
        next.messages = false;
        break;
    case CommentChip::Messages:
        next.messages = !view.messages;
        break;
    case CommentChip::Mine:
        next.filters.mine = !view.filters.mine;
        next.filters.drafts = false;
        next.messages = false;
        break;
    case CommentChip::Drafts:
        next.filters.drafts = !view.filters.drafts;
        next.messages = false;
        break;
    case CommentChip::Language:
        if (view.filters.lang == code)
            next.filters.lang.reset();
        else
            next.filters.lang = code;
        break;
    case CommentChip::Person:
        next.filters.who.reset();
        break;
    }
    return next;
}

// An empty tag changes nothing; otherwise it would become a filter for entries without a tag.
CommentsView tapPerson(const CommentsView& view, const QString& tag)
{
    CommentsView next = view;
    if (tag.isEmpty())
        return next;
    if (view.filters.who == tag)
        next.filters.who.reset();
    else
        next.filters.who = tag;
    return next;
}

// The comment rows shorten the tag in the same way, so chip and row show the same text. A tag of
// fewer than 6 characters is shown whole.
QString personChipText(const QString& tag)
{
    return u"#"_s + tag.left(6);
}

} // namespace qf
