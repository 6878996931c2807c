#pragma once
// The platform audio player reached through the host's channel "quillfold/audio": one player of
// the host (QtMultimedia) per instance, made when the instance is made and disposed of when it goes.

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include "data/audio/playback/AudioBackend.h"

namespace qf::engine {
class Channels;
}

namespace qf {

class ChannelAudioBackend : public AudioBackend
{
    Q_OBJECT

public:
    explicit ChannelAudioBackend(engine::Channels& channels, QObject* parent = nullptr);
    // Disposes of the host's player.
    ~ChannelAudioBackend() override;

    void stop(Done done) override;
    void setReleaseModeStop(Done done) override;
    void setSourceBytes(const QByteArray& bytes, const QString& mimeType, Done done) override;
    void seek(qint64 micros, Done done) override;
    void resume(Done done) override;

private:
    struct Call
    {
        QString method;
        QVariantMap arguments;
        Done done;
    };
    // Calls wait for the host's player to exist; each answers its own `done`.
    void call(const QString& method, QVariantMap arguments, Done done);
    void send(Call call);

    QPointer<engine::Channels> m_channels;
    int m_id = 0;          // the host's player; 0 until made
    bool m_failed = false; // the host could not make one
    QString m_failure;
    QList<Call> m_waiting;
};

} // namespace qf
