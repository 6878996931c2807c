/*
 * Turns stored scope text into a key and a key back into text. parse() cuts off the editions tail,
 * reads the front part by calling itself, and accepts a kind only with the exact number of
 * colon-separated pieces it needs. Numbers are checked for form and int range, not for being real
 * books or chapters.
 */
#include "state/search/SearchScopeKey.h"

#include <limits>

namespace qf {

using namespace Qt::StringLiterals;

namespace {

// An optionally signed decimal integer that fits an int, nothing else.
std::optional<int> integerOf(const QString& text)
{
    // toLongLong() skips white space around a number, so " 43" has to be refused here.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

} // namespace

std::optional<SearchScopeKey> SearchScopeKey::parse(const QString& text)
{
    const QString biblesMark = u";b="_s;
    const qsizetype mark = text.indexOf(biblesMark);
    if (mark >= 0) {
        // The front part holds no mark any more, so this goes one level deep. "book:43;b=en,de"
        // gives the key of "book:43" with the editions en and de.
        std::optional<SearchScopeKey> key = parse(text.left(mark));
        if (!key)
            return std::nullopt;
        const QStringList codes = text.mid(mark + biblesMark.size()).split(u',', Qt::SkipEmptyParts);
        // A tail with no codes, such as ";b=" or ";b=,", counts as no choice of editions, which
        // keeps the list from ever being empty.
        key->bibles = codes.isEmpty() ? std::nullopt : std::optional<QStringList>(codes);
        return key;
    }

    const QStringList parts = text.split(u':');
    const std::optional<Width> kind = widthFromName(parts.first());
    if (!kind)
        return std::nullopt;
    if (parts.size() == 1 && (*kind == Width::All || *kind == Width::Ot || *kind == Width::Nt))
        return SearchScopeKey{*kind, std::nullopt, std::nullopt, {}, std::nullopt};
    if (*kind == Width::Book && parts.size() == 2) {
        if (const std::optional<int> book = integerOf(parts[1]))
            return SearchScopeKey{*kind, book, std::nullopt, {}, std::nullopt};
        return std::nullopt;
    }
    if (*kind == Width::Chapter && parts.size() == 3) {
        const std::optional<int> book = integerOf(parts[1]);
        const std::optional<int> chapter = integerOf(parts[2]);
        if (book && chapter)
            return SearchScopeKey{*kind, book, chapter, {}, std::nullopt};
        return std::nullopt;
    }
    if (*kind == Width::Picked && parts.size() == 2) {
        QList<int> books;
        // Empty pieces are kept by this split and refused by integerOf(), so "picked:" and
        // "picked:5,,6" give nothing. Order and duplicates stay as written.
        for (const QString& piece : parts[1].split(u',')) {
            const std::optional<int> book = integerOf(piece);
            if (!book)
                return std::nullopt;
            books.append(*book);
        }
        return SearchScopeKey{*kind, std::nullopt, std::nullopt, books, std::nullopt};
    }
    return std::nullopt;
}

QString SearchScopeKey::encode() const
{
    QString out;
    if (kind == Width::Book) {
        // A key without its book is written as "book:0", which parse() reads back as book 0, not
        // as none.
        out = u"book:"_s + QString::number(book.value_or(0));
    } else if (kind == Width::Chapter) {
        out = u"chapter:"_s + QString::number(book.value_or(0)) + u':' + QString::number(chapter.value_or(0));
    } else if (kind == Width::Picked) {
        QStringList books;
        for (int number : picked)
            books.append(QString::number(number));
        out = u"picked:"_s + books.join(u',');
    } else {
        out = widthName(kind);
    }
    if (bibles && !bibles->isEmpty())
        out += u";b="_s + bibles->join(u',');
    return out;
}

} // namespace qf
