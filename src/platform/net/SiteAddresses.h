#pragma once
// The site addresses built into this program: the build options QF_DATA_SITE, QF_COMMUNITY_SITE
// and QF_AUDIO_SITE, empty unless the build names them. With an empty address nothing is ever sent
// to that site; the operations that need it end at once with a NoSite failure.

#include <QString>

#include "platform/Result.h"

namespace qf {

// Scheme and host without a closing "/"; empty when the build names no site.
QString builtInDataSite();
QString builtInCommunitySite();
QString builtInAudioSite();
// The publisher's contact mail address (build option QF_CONTACT_ADDRESS); empty when none is set.
QString builtInContactAddress();

// The failures of an operation that needs a site this copy does not know. Their keys are
// "app.no_data_site" ("No data site is set"), "app.no_community_site" and "app.no_audio_site".
Error noDataSiteError();
Error noCommunitySiteError();
Error noAudioSiteError();

} // namespace qf
