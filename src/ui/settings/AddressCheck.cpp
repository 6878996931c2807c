/*
 * Judges a typed address before it is taken as a setting. Both public checks run through
 * checked(), which trims the text, refuses blanks and control characters inside it, then tries the
 * web rule and, for the data source only, the folder rule. No state is kept between calls.
 */
#include "ui/settings/AddressCheck.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace qf {

namespace {

bool webAddress(const QUrl& url)
{
    // An address with a user name or password before the host is refused, even over https.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s)
        return true;
    const QString host = url.host().toLower();
    return scheme == u"http"_s && (host == u"localhost"_s || host == u"127.0.0.1"_s);
}

bool localFolder(const QString& text, const QUrl& url)
{
    // A leading slash decides at once: "/srv/data" passes, "//srv/data" does not, and neither
    // reaches the file: test below.
    if (text.startsWith(u'/'))
        return !text.startsWith(u"//"_s);
    return url.isValid() && url.scheme().toLower() == u"file"_s && !url.path().isEmpty();
}

std::optional<Result<QString>> checked(const QString& typed, bool folders, const QString& refusal)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool spaced = false;
    for (const QChar c : text)
        spaced = spaced || c.isSpace() || c.category() == QChar::Other_Control;
    const QUrl url(text, QUrl::StrictMode);
    const bool usable = !spaced && (webAddress(url) || (folders && localFolder(text, url)));
    if (!usable)
        return Result<QString>::failure(ErrorKind::Argument, refusal, text);
    return Result<QString>(text);
}

} // namespace

std::optional<Result<QString>> checkPublishingSite(const QString& typed)
{
    return checked(typed, false, u"app.pub_site_bad"_s);
}

std::optional<Result<QString>> checkDataSource(const QString& typed)
{
    return checked(typed, true, u"app.data_source_bad"_s);
}

} // namespace qf
