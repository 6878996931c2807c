/*
 * Gives a failed fetch a fixed name, a one-line text and the key of the message to show for it.
 */
#include "data/audio/reading/AudioFetchError.h"

#include "platform/net/NetGate.h"

using namespace Qt::StringLiterals;

namespace qf {

QString audioFetchFailureName(AudioFetchFailure kind)
{
    switch (kind) {
    case AudioFetchFailure::Missing:
        return u"missing"_s;
    case AudioFetchFailure::Offline:
        return u"offline"_s;
    case AudioFetchFailure::Other:
        return u"other"_s;
    case AudioFetchFailure::TooBig:
        return u"tooBig"_s;
    case AudioFetchFailure::NoRange:
        return u"noRange"_s;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is left out.
    return u"other"_s;
}

QString AudioFetchError::toString() const
{
    QString text = u"AudioFetchError(AudioFetchFailure."_s + audioFetchFailureName(kind);
    if (!detail.isEmpty())
        text += u": "_s + detail;
    return text + u')';
}

QString failureKey(AudioFetchFailure kind)
{
    switch (kind) {
    case AudioFetchFailure::Offline:
        // The setting is read when the key is asked for, not when the fetch failed, so the same
        // failure can give another key later.
        return NetGate::instance().offline() ? u"app.offline_audio"_s : u"app.audio_offline"_s;
    case AudioFetchFailure::Missing:
        return u"js.audio_unavailable"_s;
    case AudioFetchFailure::Other:
    case AudioFetchFailure::TooBig:
    case AudioFetchFailure::NoRange:
        return u"js.audio_failed"_s;
    }
    return u"js.audio_failed"_s;
}

} // namespace qf
