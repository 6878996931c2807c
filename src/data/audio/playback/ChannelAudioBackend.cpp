/*
 * Turns the player operations into calls on the host's channel and the channel's events into
 * signals. The constructor asks the host for a player, and operations made before the answer wait
 * in a list that is sent in order once the id, or the failure, is known. After a failure each
 * operation is answered with the stored reason.
 */
#include "data/audio/playback/ChannelAudioBackend.h"

#include <QTimer>

#include "engine/Channels.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QString kChannel = u"quillfold/audio"_s;

Status statusOf(const engine::ChannelResult& result)
{
    return result.ok ? Status::ok() : Status::failure(ErrorKind::Other, u"js.audio_failed"_s, result.error);
}

} // namespace

ChannelAudioBackend::ChannelAudioBackend(engine::Channels& channels, QObject* parent)
    : AudioBackend(parent), m_channels(&channels)
{
    connect(&channels, &engine::Channels::event, this,
            [this](const QString& channel, const QString& name, const QVariant& payload) {
                // An event without an id reads as 0, which would match m_id before the host's
                // player exists.
                if (channel != kChannel || m_id == 0)
                    return;
                const QVariantMap map = payload.toMap();
                if (map.value(u"id"_s).toInt() != m_id)
                    return;
                if (name == u"position"_s)
                    Q_EMIT position(map.value(u"micros"_s).toLongLong());
                else if (name == u"complete"_s)
                    Q_EMIT completed();
            });
    channels.invoke(kChannel, u"create"_s, QVariantMap{}, this, [this](const engine::ChannelResult& result) {
        // Ids start at 1, so an ok answer holding 0 or no number counts as a failure.
        if (result.ok && result.value.toInt() > 0) {
            m_id = result.value.toInt();
        } else {
            m_failed = true;
            m_failure = result.ok ? u"no player id"_s : result.error;
        }
        // The id or the failure is set by now, so send can deal with each call, and the list is
        // emptied before the first goes out.
        const QList<Call> waiting = std::exchange(m_waiting, {});
        for (const Call& waiter : waiting)
            send(waiter);
    });
}

ChannelAudioBackend::~ChannelAudioBackend()
{
    // The receiver is the channel object and not this one, which is being destroyed.
    if (m_channels && m_id != 0)
        m_channels->invoke(kChannel, u"dispose"_s, QVariantMap{{u"id"_s, m_id}}, m_channels.data(),
                           [](const engine::ChannelResult&) {});
}

void ChannelAudioBackend::call(const QString& method, QVariantMap arguments, Done done)
{
    Call waiter{method, std::move(arguments), std::move(done)};
    if (m_id == 0 && !m_failed) {
        m_waiting.append(std::move(waiter));
        return;
    }
    send(std::move(waiter));
}

void ChannelAudioBackend::send(Call waiter)
{
    // m_channels turns null when the channel object is destroyed before this player.
    if (m_failed || !m_channels) {
        const QString why = m_channels ? m_failure : u"the host is gone"_s;
        // The failure is answered from the event loop, so `done` does not run inside the caller's
        // own call, just as with a real answer.
        QTimer::singleShot(0, this, [done = std::move(waiter.done), why] {
            if (done)
                done(Status::failure(ErrorKind::Other, u"js.audio_failed"_s, why));
        });
        return;
    }
    // The id is added here and not in call, because a call that waited was made before the id was
    // known.
    waiter.arguments.insert(u"id"_s, m_id);
    m_channels->invoke(kChannel, waiter.method, waiter.arguments, this,
                       [done = std::move(waiter.done)](const engine::ChannelResult& result) {
                           if (done)
                               done(statusOf(result));
                       });
}

void ChannelAudioBackend::stop(Done done)
{
    call(u"stop"_s, {}, std::move(done));
}

void ChannelAudioBackend::setReleaseModeStop(Done done)
{
    call(u"setReleaseMode"_s, {{u"mode"_s, u"stop"_s}}, std::move(done));
}

void ChannelAudioBackend::setSourceBytes(const QByteArray& bytes, const QString& mimeType, Done done)
{
    call(u"setSourceBytes"_s, {{u"bytes"_s, bytes}, {u"mime"_s, mimeType}}, std::move(done));
}

void ChannelAudioBackend::seek(qint64 micros, Done done)
{
    call(u"seek"_s, {{u"micros"_s, micros}}, std::move(done));
}

void ChannelAudioBackend::resume(Done done)
{
    call(u"resume"_s, {}, std::move(done));
}

} // namespace qf
