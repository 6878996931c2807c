#pragma once
// The channel registry between the application library and the host's plug-ins. Plug-ins register
// a handler per channel name; the library calls methods and gets a result or a failure on the
// interface thread, never inside its own call. Plug-ins send events (positions, completions) back
// through event().

#include <functional>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "engine/EngineExport.h"

namespace qf::engine {

struct QF_ENGINE_EXPORT ChannelResult
{
    bool ok = false;
    QVariant value;
    QString error; // why the call failed; empty on success

    static ChannelResult success(QVariant value = {});
    static ChannelResult failure(QString error);
};

using ChannelReply = std::function<void(const ChannelResult&)>;
using ChannelHandler = std::function<void(const QString& method, const QVariant& arguments, ChannelReply reply)>;

class QF_ENGINE_EXPORT Channels : public QObject
{
    Q_OBJECT

public:
    explicit Channels(QObject* parent = nullptr);

    // Registers (or replaces) the handler of a channel.
    void setHandler(const QString& channel, ChannelHandler handler);
    bool hasHandler(const QString& channel) const;

    // Calls a method. `done` runs later on the interface thread, once, unless `context` is gone by
    // then; a channel without a handler answers a failure "no handler for <channel>". A handler
    // that throws answers a failure with its message.
    void invoke(const QString& channel, const QString& method, const QVariant& arguments, QObject* context,
                ChannelReply done);

    // For plug-ins: sends an event to every listener of the channel.
    void sendEvent(const QString& channel, const QString& name, const QVariant& payload);

Q_SIGNALS:
    // The signal shares QObject::event's name on purpose; clang would call it hiding.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    void event(const QString& channel, const QString& name, const QVariant& payload);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

private:
    QHash<QString, ChannelHandler> m_handlers;
};

} // namespace qf::engine
