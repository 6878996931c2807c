#pragma once
// One HTTP byte-range request for a slice of a recording. Only a 206 answer whose Content-Range
// starts at the asked byte and whose body holds exactly the asked bytes is taken: a shifted or short
// body would play the wrong words.

#include <functional>

#include <QByteArray>
#include <QUrl>

#include "data/audio/reading/AudioFetchError.h"

namespace qf {

class HttpClient;

struct FetchRangeLimits
{
    int headMs = 20000; // from sending to the answer's head
    int bodyMs = 60000; // from the head to the body's end
};

// Asks for bytes from..to-1 of the address and calls `done` once, on the interface thread, with the
// body. Failures: offline (refused while Offline is on: no detail; no head in time: "no answer";
// no connection or a broken body: the error's text; a body not done in time: "stalled"); 200
// noRange; 404 missing; another status other "HTTP " + status; a wrong Content-Range or body length
// other; more than the asked length + 1024 bytes tooBig. A non-206 body is not read. The caller
// owns the client and closes it after `done`; `done` never runs after the client is gone.
void fetchRange(HttpClient& client, const QUrl& address, qint64 from, qint64 to,
                std::function<void(AudioResult<QByteArray>)> done, FetchRangeLimits limits = {});

} // namespace qf
