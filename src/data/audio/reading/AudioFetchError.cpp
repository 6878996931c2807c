#include "data/audio/reading/AudioFetchError.h"

#include "platform/net/NetGate.h"

using namespace Qt::StringLiterals;

namespace qf {

QString audioFetchFailureName(AudioFetchFailure kind)
{
    switch (kind) {
    case AudioFetchFailure::missing:
        return u"missing"_s;
    case AudioFetchFailure::offline:
        return u"offline"_s;
    case AudioFetchFailure::other:
        return u"other"_s;
    case AudioFetchFailure::tooBig:
        return u"tooBig"_s;
    case AudioFetchFailure::noRange:
        return u"noRange"_s;
    }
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
    case AudioFetchFailure::offline:
        return NetGate::instance().offline() ? u"app.offline_audio"_s : u"app.audio_offline"_s;
    case AudioFetchFailure::missing:
        return u"js.audio_unavailable"_s;
    case AudioFetchFailure::other:
    case AudioFetchFailure::tooBig:
    case AudioFetchFailure::noRange:
        return u"js.audio_failed"_s;
    }
    return u"js.audio_failed"_s;
}

} // namespace qf
