#pragma once
// What the two address dialogs of the internal settings accept. A typed address is trimmed first;
// an empty one changes nothing. The publishing site must be an https:// address with a host; the
// data source an https:// address or a local folder (a file: address or an absolute path); plain
// http:// only to this computer (localhost, 127.0.0.1), for testing. Anything else is refused with
// a message key, so nothing is stored.

#include <optional>

#include <QString>

#include "platform/Result.h"

namespace qf {

// Nothing for an empty (or all-blank) answer; else the trimmed address or the refusal
// ("app.pub_site_bad").
std::optional<Result<QString>> checkPublishingSite(const QString& typed);
// The same for the data source ("app.data_source_bad").
std::optional<Result<QString>> checkDataSource(const QString& typed);

} // namespace qf
