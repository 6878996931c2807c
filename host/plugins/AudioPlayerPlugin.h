#pragma once
// Audio playback for the application library over QtMultimedia, on the channel "quillfold/audio".
// Methods (arguments as a map with "id"): create -> id; stop; setReleaseMode; setSourceBytes (bytes,
// mime); setSourceFile (path); setSourceUrl (url); seek (micros); resume; dispose.
// Events: "position" {id, micros} and "complete" {id}.

#include <memory>

#include <QHash>
#include <QObject>

class QAudioOutput;
class QBuffer;
class QMediaPlayer;

namespace qf::engine {
class PluginRegistrar;
class Channels;
} // namespace qf::engine

namespace qf::host {

class AudioPlayerPlugin : public QObject
{
    Q_OBJECT

public:
    static void registerWith(const engine::PluginRegistrar& registrar);

private:
    explicit AudioPlayerPlugin(engine::Channels& channels);

    struct Player
    {
        QMediaPlayer* player = nullptr;
        QAudioOutput* output = nullptr;
        QBuffer* buffer = nullptr;
    };

    engine::Channels& m_channels;
    QHash<int, Player> m_players;
    int m_nextId = 1;
};

} // namespace qf::host
