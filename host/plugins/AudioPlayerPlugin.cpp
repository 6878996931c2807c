/*
 * Keeps a table of media players, addressed by number, behind one message channel. A create
 * request builds a player and answers its id; the other requests carry that id and act on its
 * table entry until dispose removes it. Requests are answered at once through the reply, while the
 * position and the end of playback come back later as events with the same id.
 */
#include "plugins/AudioPlayerPlugin.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QMediaPlayer>
#include <QUrl>

#include "engine/Engine.h"

namespace qf::host {

namespace {

const QString kChannel = QStringLiteral("quillfold/audio");

} // namespace

AudioPlayerPlugin::AudioPlayerPlugin(engine::Channels& channels) : QObject(&channels), m_channels(channels) {}

void AudioPlayerPlugin::registerWith(const engine::PluginRegistrar& registrar)
{
    // The channels object is the parent and deletes the plugin, so the handler below can hold a
    // plain pointer to it.
    auto* plugin = new AudioPlayerPlugin(registrar.channels());
    registrar.channels().setHandler(kChannel, [plugin](const QString& method, const QVariant& arguments,
                                                       const engine::ChannelReply& reply) {
        const QVariantMap args = arguments.toMap();
        if (method == QLatin1String("create")) {
            // Ids count up from 1 and are not reused, so a late event cannot be taken for one from
            // a newer player. A request without an id reads as 0 and matches no entry.
            const int id = plugin->m_nextId++;
            Player p;
            p.player = new QMediaPlayer(plugin);
            // The output, like the buffer made later, is a child of the player and is deleted with
            // it.
            p.output = new QAudioOutput(p.player);
            p.player->setAudioOutput(p.output);
            connect(p.player, &QMediaPlayer::positionChanged, plugin, [plugin, id](qint64 ms) {
                plugin->m_channels.sendEvent(
                    kChannel, QStringLiteral("position"),
                    QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("micros"), ms * 1000}});
            });
            connect(p.player, &QMediaPlayer::mediaStatusChanged, plugin, [plugin, id](QMediaPlayer::MediaStatus s) {
                // Loading and buffering raise this signal too; the end of the media is the one
                // status passed on.
                if (s == QMediaPlayer::EndOfMedia)
                    plugin->m_channels.sendEvent(kChannel, QStringLiteral("complete"),
                                                 QVariantMap{{QStringLiteral("id"), id}});
            });
            plugin->m_players.insert(id, p);
            reply(engine::ChannelResult::success(id));
            return;
        }
        const int id = args.value(QStringLiteral("id")).toInt();
        auto it = plugin->m_players.find(id);
        if (it == plugin->m_players.end()) {
            reply(engine::ChannelResult::failure(QStringLiteral("no such player")));
            return;
        }
        Player& p = *it;
        if (method == QLatin1String("stop")) {
            p.player->stop();
        } else if (method == QLatin1String("setReleaseMode")) {
            // Every source is released when playback stops; nothing else to set here.
        } else if (method == QLatin1String("setSourceBytes")) {
            p.player->stop();
            delete p.buffer;
            // The player reads from this device as it plays, so the buffer has to outlive the
            // request. Its predecessor is deleted above, which does nothing on the first call,
            // when the pointer is still null.
            p.buffer = new QBuffer(p.player);
            p.buffer->setData(args.value(QStringLiteral("bytes")).toByteArray());
            p.buffer->open(QIODevice::ReadOnly);
            // The name only hints the container to the decoder: word clips come as MP4 audio.
            const bool mp4 = args.value(QStringLiteral("mime")).toString() == QLatin1String("audio/mp4");
            p.player->setSourceDevice(p.buffer, QUrl(mp4 ? QStringLiteral("clip.m4a") : QStringLiteral("clip.mp3")));
        } else if (method == QLatin1String("setSourceFile")) {
            p.player->setSource(QUrl::fromLocalFile(args.value(QStringLiteral("path")).toString()));
        } else if (method == QLatin1String("setSourceUrl")) {
            p.player->setSource(QUrl(args.value(QStringLiteral("url")).toString()));
        } else if (method == QLatin1String("seek")) {
            // Microseconds become whole milliseconds by integer division: 1500999 seeks to 1500.
            p.player->setPosition(args.value(QStringLiteral("micros")).toLongLong() / 1000);
        } else if (method == QLatin1String("resume")) {
            p.player->play();
        } else if (method == QLatin1String("dispose")) {
            p.player->stop();
            // The object goes when control is back in the event loop, since a request could arrive
            // while one of its own signals is being delivered. The id stops working at once. The
            // erase comes last because p refers into the table.
            p.player->deleteLater();
            plugin->m_players.erase(it);
        } else {
            reply(engine::ChannelResult::failure(QStringLiteral("unknown method ") + method));
            return;
        }
        // Success means that the request was passed to the player, not that the media could be
        // loaded, which happens later.
        reply(engine::ChannelResult::success());
    });
}

} // namespace qf::host
