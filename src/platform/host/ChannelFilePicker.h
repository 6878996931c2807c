#pragma once
// The file picker over the host's channel "quillfold/file_picker": "open" {title, maxBytes} answers
// {name, size, bytes} (or {name, size, tooLarge} past the cap) or null when cancelled; "save"
// {name, bytes} answers the path written or null. The channel is reached through a call function so
// that this layer needs no engine.

#include <functional>

#include <QVariant>

#include "platform/host/FilePicker.h"

namespace qf {

class ChannelFilePicker : public FilePicker
{
public:
    // What the host answered: ok with a value (null when cancelled), or not ok with its error.
    using Reply = std::function<void(bool ok, const QVariant& value, const QString& error)>;
    // Calls a method of a host channel; `reply` runs later, once, unless `context` is gone.
    using Invoke = std::function<void(const QString& channel, const QString& method, const QVariant& arguments,
                                      QObject* context, Reply reply)>;

    // Without `invoke` every call fails with "no file picker".
    explicit ChannelFilePicker(Invoke invoke = {});

    void openFile(const QString& title, qint64 maxBytes, QObject* context, Opened done) override;
    void saveFile(const QString& name, const QByteArray& bytes, QObject* context, Saved done) override;

    static const QString channel;

private:
    void call(const QString& method, const QVariantMap& arguments, QObject* context, Reply reply);

    Invoke m_invoke;
};

} // namespace qf
