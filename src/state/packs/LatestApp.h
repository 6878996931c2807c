#pragma once
// The newest release of this build's channel as the data site names it in "app_latest.json" (one
// member per channel holding a twelve-digit "build" and a download "url"), for the daily check.
// Everything in the file is outside input: a broken entry gives no release, never an error.

#include <functional>
#include <optional>

#include <QString>

#include "platform/Json.h"
#include "platform/net/HttpClient.h"

class QObject;

namespace qf {

struct LatestApp
{
    QString build; // twelve digits
    QString url;   // empty unless an "https://" address with a host

    bool operator==(const LatestApp&) const = default;
};

// The release channel of this build: "linux".
QString appChannel();

// The channel's entry of a decoded file; nothing when the member is missing or not an object, or
// its "build" is not exactly twelve digits.
std::optional<LatestApp> latestForChannel(const Json& file, const QString& channel);

// GETs `base` + "app_latest.json" ("/" put between when missing) within 8 s and gives the channel's
// entry; nothing on any failure, a status other than 200, or a local base. `done` runs once on the
// interface thread, unless `context` is gone by then.
void latestAppEntry(const QString& base, const QString& channel, const HttpClientFactory& clients, QObject* context,
                    std::function<void(std::optional<LatestApp>)> done);

} // namespace qf
