/*
 * Routes a named call to the handler registered under its channel and brings the answer back
 * through the event loop. invoke() wraps the caller's callback in a closure that a handler may
 * call at once or keep for later; a missing handler and a thrown std::exception are reported
 * through that same closure. Events go the other way, straight out as a signal.
 */
#include "engine/Channels.h"

#include <exception>
#include <memory>

#include <QTimer>

namespace qf::engine {

ChannelResult ChannelResult::success(QVariant value)
{
    return ChannelResult{true, std::move(value), {}};
}

ChannelResult ChannelResult::failure(QString error)
{
    return ChannelResult{false, {}, std::move(error)};
}

Channels::Channels(QObject* parent) : QObject(parent) {}

void Channels::setHandler(const QString& channel, ChannelHandler handler)
{
    m_handlers.insert(channel, std::move(handler));
}

bool Channels::hasHandler(const QString& channel) const
{
    return m_handlers.contains(channel);
}

void Channels::invoke(const QString& channel, const QString& method, const QVariant& arguments, QObject* context,
                      ChannelReply done)
{
    QPointer<QObject> guard(context);
    // A QPointer whose object was deleted looks the same as one made from null. This flag tells
    // them apart, so a call made without a context still gets its answer.
    const bool guarded = context != nullptr;
    // One answer at most, always delivered from the event loop.
    auto answered = std::make_shared<bool>(false);
    auto deliver = [this, guard, guarded, answered, done](const ChannelResult& result) {
        if (*answered)
            return;
        *answered = true;
        QTimer::singleShot(0, this, [guard, guarded, done, result] {
            if ((guarded && !guard) || !done)
                return;
            done(result);
        });
    };
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.constEnd()) {
        deliver(ChannelResult::failure(QStringLiteral("no handler for ") + channel));
        return;
    }
    try {
        (*it)(method, arguments, deliver);
    } catch (const std::exception& error) {
        // If the handler replied before it threw, the answered flag is already set and this
        // failure is dropped.
        deliver(ChannelResult::failure(QString::fromUtf8(error.what())));
    }
}

void Channels::sendEvent(const QString& channel, const QString& name, const QVariant& payload)
{
    Q_EMIT event(channel, name, payload);
}

} // namespace qf::engine
