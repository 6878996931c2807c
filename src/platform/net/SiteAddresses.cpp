/*
 * Turns the build's address macros into strings of one shape and makes the matching NoSite
 * failures for callers that find an address empty. Nothing is cached: a call converts its macro
 * afresh.
 */
#include "platform/net/SiteAddresses.h"

#ifndef QF_DATA_SITE
#define QF_DATA_SITE ""
#endif
#ifndef QF_COMMUNITY_SITE
#define QF_COMMUNITY_SITE ""
#endif
#ifndef QF_AUDIO_SITE
#define QF_AUDIO_SITE ""
#endif
#ifndef QF_CONTACT_ADDRESS
#define QF_CONTACT_ADDRESS ""
#endif

namespace qf {

namespace {

QString trimmedSite(const char* address)
{
    QString site = QString::fromUtf8(address).trimmed();
    // A loop, since more than one slash may close the address: "host//" becomes "host/" and then
    // "host". An empty string ends it at once.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

} // namespace

QString builtInDataSite()
{
    return trimmedSite(QF_DATA_SITE);
}

QString builtInCommunitySite()
{
    return trimmedSite(QF_COMMUNITY_SITE);
}

QString builtInAudioSite()
{
    return trimmedSite(QF_AUDIO_SITE);
}

QString builtInContactAddress()
{
    return QString::fromUtf8(QF_CONTACT_ADDRESS).trimmed();
}

Error noDataSiteError()
{
    return Error{ErrorKind::NoSite, QStringLiteral("app.no_data_site"), QStringLiteral("no data site is set")};
}

Error noCommunitySiteError()
{
    return Error{ErrorKind::NoSite, QStringLiteral("app.no_community_site"),
                 QStringLiteral("no community site is set")};
}

Error noAudioSiteError()
{
    return Error{ErrorKind::NoSite, QStringLiteral("app.no_audio_site"), QStringLiteral("no audio site is set")};
}

} // namespace qf
