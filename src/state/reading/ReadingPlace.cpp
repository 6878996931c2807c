/*
 * Works out places and language lists for the reading facet from its arguments alone: nothing is
 * stored here, and every result goes back to the caller. Book and chapter questions are answered
 * from the edition's own lists, so gaps in the numbering are stepped over. Moves between editions
 * go through King James verses, because native numbers need not agree.
 */
#include "state/reading/ReadingPlace.h"

#include <QList>

#include "data/scripture/LangDb.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

std::optional<int> integerOf(const QString& text)
{
    // toInt() would accept surrounding spaces, so they are refused first; front() and back() need
    // a non-empty text.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int signOf(int n)
{
    return (n > 0) - (n < 0);
}

} // namespace

BookChapter clampPlace(LangDb& edition, int book, int chapter)
{
    BookChapter out{book, chapter};
    if (!edition.hasBook(out.book) && !edition.names().isEmpty())
        out.book = edition.names().firstKey();
    // Chapters are read for the book just settled on. A missing chapter becomes the first, not the
    // nearest: 60 in a book of 1 to 50 gives 1.
    const QList<int> chapters = edition.chapters(out.book);
    if (!chapters.isEmpty() && !chapters.contains(out.chapter))
        out.chapter = chapters.first();
    return out;
}

std::optional<BookChapter> neighbourChapter(LangDb& edition, int book, int chapter, int n)
{
    const QList<int> chapters = edition.chapters(book);
    const qsizetype i = chapters.indexOf(chapter);
    // An unlisted chapter has index -1, so a step of 1 lands on the first one. The sum is 64-bit
    // so that a large n cannot overflow.
    const qint64 within = qint64(i) + n;
    if (within >= 0 && within < chapters.size())
        return BookChapter{book, chapters[qsizetype(within)]};
    const QList<int> books = edition.names().keys();
    // Leaving the chapter list moves one book, whatever n is: from chapter 49 of 50, n = 3 gives
    // 48 + 3 = 51, hence the next book's first chapter. Going back enters the previous book at its
    // last.
    const qsizetype j = books.indexOf(book) + signOf(n);
    if (j < 0 || j >= books.size())
        return std::nullopt;
    const QList<int> next = edition.chapters(books[j]);
    if (next.isEmpty())
        return std::nullopt;
    return BookChapter{books[j], n < 1 ? next.last() : next.first()};
}

// Same arithmetic as neighbourChapter, but past the chapter list it answers from the book list
// alone, without reading the next book's chapters.
bool canStep(LangDb& edition, int book, int chapter, int n)
{
    const QList<int> chapters = edition.chapters(book);
    const qint64 within = qint64(chapters.indexOf(chapter)) + n;
    if (within >= 0 && within < chapters.size())
        return true;
    const QList<int> books = edition.names().keys();
    const qsizetype j = books.indexOf(book) + signOf(n);
    return j >= 0 && j < books.size();
}

QString lastLocText(int book, int chapter, std::optional<int> verse)
{
    QString text = QString::number(book) + u'.' + QString::number(chapter);
    if (verse)
        text += u'.' + QString::number(*verse);
    return text;
}

// Reads what lastLocText writes, such as "43.3.16" or "43.3". An unreadable book or chapter keeps
// the current one, while a missing or unreadable verse clears it. The numbers are not checked
// against an edition.
NativePlace readLastLoc(const QString& text, const NativePlace& current)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() < 2)
        return current;
    NativePlace out = current;
    out.book = integerOf(parts[0]).value_or(current.book);
    out.chapter = integerOf(parts[1]).value_or(current.chapter);
    out.verse = parts.size() >= 3 ? integerOf(parts[2]) : std::nullopt;
    return out;
}

// The former primary takes over the slot of the new one: with a, b and code b, former p gives a,
// p. Without code in the list nothing changes.
QStringList swapIntoParallel(const QStringList& parallel, const QString& code, const QString& former)
{
    QStringList out = parallel;
    for (QString& entry : out)
        if (entry == code)
            entry = former;
    return out;
}

QStringList toggledParallel(const QStringList& parallel, const QString& code)
{
    QStringList out = parallel;
    if (out.removeAll(code) == 0)
        out.append(code);
    return out;
}

QStringList keptParallels(const QStringList& codes, const QString& primary,
                          const std::function<bool(const QString&)>& isOpen)
{
    QStringList out;
    // Order is kept, and an empty isOpen lets closed editions through.
    for (const QString& code : codes)
        if (!code.isEmpty() && code != primary && (!isOpen || isOpen(code)))
            out.append(code);
    return out;
}

std::optional<Unit> anchorUnit(LangDb& edition, const NativePlace& place)
{
    const QList<Unit> units = edition.chapter(place.book, place.chapter);
    if (units.isEmpty())
        return std::nullopt;
    if (place.verse) {
        for (const Unit& unit : units) {
            if (unit.ref.verse == *place.verse)
                return unit;
        }
    }
    // Without a verse, or with one that starts no unit here, the chapter's first unit is the
    // anchor.
    return units.first();
}

NativePlace placeAfterSwitch(LangDb& former, LangDb& next, const NativePlace& place)
{
    const std::optional<Unit> anchor = anchorUnit(former, place);
    if (anchor && !anchor->kjv.isEmpty()) {
        if (const std::optional<Unit> target = next.holder(anchor->kjv.first())) {
            // The verse is set only if one was selected before; otherwise the anchor merely
            // located the chapter.
            return NativePlace{target->ref.book, target->ref.chapter,
                               place.verse ? std::optional<int>(target->ref.verse) : std::nullopt};
        }
    }
    const BookChapter clamped = clampPlace(next, place.book, place.chapter);
    // The old verse number is dropped, since nothing ties it to a verse of the new edition.
    return NativePlace{clamped.book, clamped.chapter, std::nullopt};
}

std::optional<KjvArrival> kjvArrival(LangDb& edition, const Ref& kjv, const std::optional<Ref>& aimKjv)
{
    const std::optional<Unit> holder = edition.holder(kjv);
    if (!holder)
        return std::nullopt;
    std::optional<Ref> aim;
    if (aimKjv) {
        if (const std::optional<Unit> aimed = edition.holder(*aimKjv))
            aim = aimed->ref;
    }
    // An aim in the holder's chapter, or none, keeps the holder's verse selected. An aim in
    // another chapter decides the place instead, and no verse is selected there.
    if (!aim || (aim->book == holder->ref.book && aim->chapter == holder->ref.chapter))
        return KjvArrival{NativePlace{holder->ref.book, holder->ref.chapter, holder->ref.verse}, aim};
    return KjvArrival{NativePlace{aim->book, aim->chapter, std::nullopt}, aim};
}

std::optional<int> bookOfSlug(const QList<Book>& books, const QString& slug)
{
    for (const Book& book : books)
        if (book.slug == slug && !slug.isEmpty())
            return book.id;
    return std::nullopt;
}

std::optional<QString> bookSlug(const QList<Book>& books, int book)
{
    for (const Book& entry : books)
        if (entry.id == book)
            return entry.slug.isEmpty() ? std::nullopt : std::optional<QString>(entry.slug);
    return std::nullopt;
}

QString shownWord(const QString& surface, const QString& wordJoin)
{
    if (!wordJoin.isEmpty())
        return surface;
    // Counted in code points, so a surrogate pair is one character and is never cut in half. With
    // no join text, "ab" gives "b".
    const QList<uint> points = surface.toUcs4();
    if (points.size() < 2)
        return surface;
    const auto last = char32_t(points.last());
    return QString::fromUcs4(&last, 1);
}

} // namespace qf
