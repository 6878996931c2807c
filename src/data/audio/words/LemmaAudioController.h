#pragma once
// The player of dictionary word clips of one word-study sheet. A clip is read from its installed
// file or fetched through the program's HTTP client (so the Offline switch and the request list
// cover it) and played from memory. It takes the audio focus for each play, so a clip and a
// recorded reading never sound together; the last play started is the one heard.

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "data/audio/playback/AudioBackend.h"
#include "data/audio/words/LemmaClip.h"
#include "platform/Result.h"
#include "platform/net/HttpClient.h"

namespace qf {

struct ReaderForm;

class LemmaAudioController : public QObject
{
    Q_OBJECT

public:
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;

    struct Options
    {
        BackendFactory makeBackend; // empty or null answers: every play fails
        QString site;               // the audio site; empty: nothing is fetched
        HttpClientFactory clients;  // empty: an Offline-aware client per fetch
        int fetchTimeoutMs = 20000;
        int headTimeoutMs = 10000;
    };

    explicit LemmaAudioController(Options options, QObject* parent = nullptr);
    // With the process's defaults (setDefaults).
    explicit LemmaAudioController(QObject* parent = nullptr);
    // Gives up the audio focus and the player.
    ~LemmaAudioController() override;

    // How controllers made without options play: set once at start; tests set their own.
    static void setDefaults(Options options);
    static Options defaults();

    // number + "/" + voice name
    static QString keyOf(const QString& number, LemmaClip voice);
    // number + "/reader/" + n
    static QString keyOfForm(const QString& number, const ReaderForm& form);

    // The key of the clip now loading or playing; empty when none.
    const QString& playingKey() const { return m_playingKey; }
    const QString& site() const { return m_options.site; }

    // Claims the audio focus, stops what sounds, sets the key and plays the clip. `done` gets ok
    // once it sounds, or the failure (Offline, Network, NotFound for a missing file or an answer
    // other than 200, Io, or the player's own) after the key went back to empty. A play replaced by
    // a later play or a stop answers nothing.
    void play(const ClipSource& source, const QString& key, std::function<void(Status)> done);
    // Empties the key, gives up the focus and stops the player; `done` once it has stopped.
    void stop(std::function<void()> done = {});
    // Asks the site for the address with HEAD: true exactly when it answers 404 (any failure,
    // Offline included, gives false).
    void clipIsMissing(const QString& address, std::function<void(bool missing)> done);

Q_SIGNALS:
    void playingKeyChanged(const QString& key);

private:
    AudioBackend* playerNow();
    void setPlayingKey(const QString& key);
    void loadBytes(const ClipSource& source, std::function<void(Result<QByteArray>)> done);
    void fail(int generation, const Status& status, const std::function<void(Status)>& done);

    Options m_options;
    std::unique_ptr<AudioBackend> m_player;
    QString m_playingKey;
    int m_generation = 0;
    std::unique_ptr<HttpClient> m_fetch; // the clip being fetched
    std::unique_ptr<HttpClient> m_head;  // the missing check
};

} // namespace qf
