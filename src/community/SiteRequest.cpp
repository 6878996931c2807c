/*
 * Builds requests to the site as plain values and sends nothing itself. Text that becomes part of
 * a path is first matched whole against a narrow pattern, and a mismatch gives an Argument error
 * naming the text instead of a request. The page check reuses the slug check for its first piece.
 */
#include "community/SiteRequest.h"

#include <QRegularExpression>

#include "community/CommunityProtocol.h"

namespace qf {

namespace {

bool matches(const QString& pattern, const QString& text)
{
    // Anchoring makes the pattern cover the whole text; without it "../x" would pass, because the
    // "x" alone matches the slug pattern.
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    return re.match(text).hasMatch();
}

Error badPath(const QString& what)
{
    return Error{ErrorKind::Argument, QStringLiteral("community.bad_path"), what};
}

SiteRequest get(const QString& path)
{
    return SiteRequest{QStringLiteral("GET"), path, {}, {}};
}

} // namespace

bool isPlainSlug(const QString& slug)
{
    return matches(QStringLiteral("[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}"), slug);
}

bool isPlainPage(const QString& page)
{
    const QStringList parts = page.split(QLatin1Char('/'));
    // Splitting gives at least one piece even for empty text, so front() is valid and the slug
    // check then refuses the empty piece. "john/3/16" has three pieces and passes; "john/3/16/1"
    // has four and fails.
    if (parts.size() > 3 || !isPlainSlug(parts.front()))
        return false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (!matches(QStringLiteral("[0-9]{1,4}"), parts.at(i)))
            return false;
    }
    return true;
}

SiteRequest noteRequest(const Request& request, const QString& site)
{
    SiteRequest out;
    out.method = QStringLiteral("POST");
    out.path = QStringLiteral("/_c");
    out.headers = {{"Content-Type", "application/json"},
                   {"Referer", (site + QStringLiteral("/app")).toUtf8()},
                   {"User-Agent", "Quillfold-app"}};
    out.body = request.jsonText().toUtf8();
    return out;
}

SiteRequest commentsIndexRequest()
{
    return get(QStringLiteral("/appdata/v1/comments/index.json"));
}

Result<SiteRequest> bookCommentsRequest(const QString& lang, const QString& book)
{
    if (!matches(QStringLiteral("[a-z]{2}(-[a-z]{2,4})?"), lang))
        return badPath(QStringLiteral("language ") + lang);
    if (!isPlainSlug(book))
        return badPath(QStringLiteral("book ") + book);
    return get(QStringLiteral("/appdata/v1/comments/") + lang + QLatin1Char('/') + book + QStringLiteral(".json"));
}

Result<SiteRequest> placePageRequest(const QString& page)
{
    if (!isPlainPage(page))
        return badPath(QStringLiteral("page ") + page);
    return get(QLatin1Char('/') + page + QLatin1Char('/'));
}

} // namespace qf
