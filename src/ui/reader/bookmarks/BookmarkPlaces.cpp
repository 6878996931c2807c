/*
 * Turns a bookmark's location code into references and labels. The code is parsed into a language
 * and a place, the place is mapped to a King James verse, and that verse is mapped to the primary
 * edition's numbering, from which the labels are made. When an edition or a unit is not found, the
 * mapping falls back to the place as written, so only a code that does not parse ends without a
 * reference.
 */
#include "ui/reader/bookmarks/BookmarkPlaces.h"

#include <QRegularExpression>
#include <QUrl>

#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "data/user/UserRecords.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/shell/Theme.h"

using namespace Qt::StringLiterals;

namespace qf {

BookmarkColors bookmarkColors(int colorId, bool dark)
{
    // The mask wraps larger ids round the eight slots: 10 gives slot 2. Negative ids are caught
    // first, because -1 & 7 would be 7.
    const BookmarkSwatch swatch = bookmarkSwatch(colorId < 0 ? 0 : colorId & 7, dark);
    return {swatch.fill, swatch.onFill, swatch.accent};
}

std::optional<std::pair<QString, Ref>> bookmarkPlace(const BookmarkPlaceSources& from, const QString& code)
{
    // The end is not anchored, so whatever follows the verse is ignored: `qf:en/john/3/16?x` gives
    // en, john, 3 and 16.
    static const QRegularExpression pattern(uR"(^\s*qf:([a-z]{2})/([^/?\s]+)/(\d+)(?:/(\d+))?)"_s);
    const QRegularExpressionMatch match = pattern.match(code);
    if (!match.hasMatch())
        return std::nullopt;
    const QString raw = match.captured(2);
    const QString decoded = QUrl::fromPercentEncoding(raw.toUtf8());
    std::optional<int> book = from.reading.bookOfSlug(decoded);
    if (!book)
        book = from.reading.bookOfSlug(raw);
    if (!book) {
        bool ok = false;
        const int number = decoded.toInt(&ok);
        if (ok)
            book = number;
    }
    bool chapterOk = false;
    const int chapter = match.captured(3).toInt(&chapterOk);
    if (!book || !chapterOk)
        return std::nullopt;
    // A verse too large for an int converts to 0 and so becomes 1, whereas a chapter that
    // overflows has already rejected the whole code.
    int verse = match.captured(4).isEmpty() ? 1 : match.captured(4).toInt();
    if (verse < 1)
        verse = 1;
    return std::pair{match.captured(1), Ref{*book, chapter, verse}};
}

std::optional<Ref> bookmarkKjv(const BookmarkPlaceSources& from, const QString& code)
{
    const auto place = bookmarkPlace(from, code);
    if (!place)
        return std::nullopt;
    LangDb* edition = from.databases.lang(place->first);
    if (!edition)
        edition = from.databases.lang(from.fields.primary);
    if (edition)
        if (const std::optional<Unit> unit = edition->unitAt(place->second); unit && !unit->kjv.isEmpty())
            return unit->kjv.first();
    return place->second;
}

std::optional<Ref> bookmarkReadingRef(const BookmarkPlaceSources& from, const QString& code)
{
    const auto place = bookmarkPlace(from, code);
    if (!place)
        return std::nullopt;
    // The place is already in the primary numbering, so the way through the King James verse is
    // skipped.
    if (place->first == from.fields.primary)
        return place->second;
    LangDb* primary = from.databases.lang(from.fields.primary);
    const std::optional<Ref> kjv = bookmarkKjv(from, code);
    if (primary && kjv)
        if (const std::optional<Unit> unit = primary->holder(*kjv))
            return unit->ref;
    return place->second;
}

QString bookmarkShortRef(const BookmarkPlaceSources& from, const QString& code)
{
    const std::optional<Ref> at = bookmarkReadingRef(from, code);
    if (!at)
        return u"?"_s;
    QString book = QString::number(at->book);
    // Each lookup is the default of the one before: the abbreviation, then the full name, then the
    // book's number.
    if (LangDb* primary = from.databases.lang(from.fields.primary))
        book = primary->abbrevs().value(at->book, primary->names().value(at->book, book));
    return book + u' ' + QString::number(at->chapter) + u':' + QString::number(at->verse);
}

QString bookmarkLongRef(const BookmarkPlaceSources& from, const QString& code)
{
    const std::optional<Ref> at = bookmarkReadingRef(from, code);
    if (!at)
        return u"?"_s;
    if (LangDb* primary = from.databases.lang(from.fields.primary))
        return primary->labels().refLabel(*at);
    return at->toString();
}

QString bookmarkTitle(const BookmarkPlaceSources& from, const BookmarkRow& row)
{
    // Trimming serves the test only; the label is returned as stored.
    return row.label.trimmed().isEmpty() ? bookmarkLongRef(from, row.code) : row.label;
}

} // namespace qf
