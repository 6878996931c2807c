#pragma once
// Requests to the community site as plain records for the HTTP client to send. Every path that
// holds data from the site or the core data is checked piece by piece before it becomes part of
// an address, so such data can never point a request elsewhere on the site.

#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>

#include "platform/Result.h"

namespace qf {

struct Request;

struct SiteRequest
{
    QString method; // "GET" or "POST"
    QString path;   // below the site address, beginning with "/"
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    bool operator==(const SiteRequest&) const = default;
};

// POST "/_c" with the body's JSON text as UTF-8; site is the site address (for the Referer).
SiteRequest noteRequest(const Request& request, const QString& site);

// GET "/appdata/v1/comments/index.json".
SiteRequest commentsIndexRequest();

// GET "/appdata/v1/comments/<lang>/<book>.json". Fails (Argument, "community.bad_path") unless
// lang is a lower-case language code and book a plain book slug.
Result<SiteRequest> bookCommentsRequest(const QString& lang, const QString& book);

// GET "/<page>/", the site's HTML page of a place. Fails (Argument, "community.bad_path") unless
// the page is a slug, optionally followed by "/" chapter and "/" verse numbers.
Result<SiteRequest> placePageRequest(const QString& page);

// Whether the text is a plain book slug: letters, digits, "_", "-" and "." not at the start,
// at most 64 characters; never "." or "..".
bool isPlainSlug(const QString& slug);
// Whether the text is a page path of a plain slug and at most two numbers.
bool isPlainPage(const QString& page);

} // namespace qf
