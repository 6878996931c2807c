/*
 * Plays one clip at a time as a chain of callbacks: play claims the audio focus, stops the player,
 * loads the bytes, hands them to the player and resumes it, each step starting from the answer of
 * the one before. The steps share m_generation, which play, stop and the destructor raise, so a
 * callback that carries an older number returns without touching the key or answering. Every way
 * out of a started play that is not a replacement empties the key and releases the focus.
 * clipIsMissing stands apart, with its own client and no generation.
 */
#include "data/audio/words/LemmaAudioController.h"

#include <QFile>
#include <QPointer>
#include <QUrl>

#include "data/audio/playback/AudioFocus.h"
#include "data/audio/words/ReaderIndex.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/SiteAddresses.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QString kClipMime = u"audio/mp4"_s;

LemmaAudioController::Options& processDefaults()
{
    // Built on first use. There is no backend factory in it, so until setDefaults supplies one
    // each play ends in "no audio player".
    static LemmaAudioController::Options options{{}, builtInAudioSite(), {}, 20000, 10000};
    return options;
}

} // namespace

LemmaAudioController::LemmaAudioController(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
}

// The defaults are copied here, so a later setDefaults does not reach a controller that already
// exists.
LemmaAudioController::LemmaAudioController(QObject* parent) : LemmaAudioController(defaults(), parent) {}

LemmaAudioController::~LemmaAudioController()
{
    // A QPointer to this object stays non-null until the QObject destructor runs, so it is the
    // raised number that turns away play callbacks fired by the calls below.
    ++m_generation;
    AudioFocus::instance().release(this);
    if (m_fetch)
        m_fetch->close();
    if (m_head)
        m_head->close();
    // m_playingKey is declared after m_player and so is destroyed before it; a completed signal
    // sent while the player goes down would otherwise write to a dead string.
    if (m_player)
        m_player->disconnect(this);
}

void LemmaAudioController::setDefaults(Options options)
{
    processDefaults() = std::move(options);
}

LemmaAudioController::Options LemmaAudioController::defaults()
{
    return processDefaults();
}

QString LemmaAudioController::keyOf(const QString& number, LemmaClip voice)
{
    return number + u'/' + clipVoiceName(voice);
}

QString LemmaAudioController::keyOfForm(const QString& number, const ReaderForm& form)
{
    // The form number keeps this apart from keyOf: G26 with n 3 gives "G26/reader/3", while the
    // Reader voice gives "G26/reader".
    return number + u"/reader/"_s + QString::number(form.n);
}

void LemmaAudioController::setPlayingKey(const QString& key)
{
    if (key == m_playingKey)
        return;
    // Stored before the signal, so a slot that reads playingKey() sees the new value.
    m_playingKey = key;
    Q_EMIT playingKeyChanged(key);
}

AudioBackend* LemmaAudioController::playerNow()
{
    // The player is made at the first play and kept. A factory that answered null is asked again
    // next time, and the signal is connected once, together with the creation.
    if (!m_player && m_options.makeBackend) {
        m_player = m_options.makeBackend();
        if (m_player) {
            connect(m_player.get(), &AudioBackend::completed, this, [this] {
                setPlayingKey({});
                AudioFocus::instance().release(this);
            });
        }
    }
    return m_player.get();
}

void LemmaAudioController::play(const ClipSource& source, const QString& key, std::function<void(Status)> done)
{
    // From here on the callbacks of an earlier play are stale. Its client is dropped too, because
    // the answer handler in loadBytes releases whatever client m_fetch holds.
    const int generation = ++m_generation;
    if (m_fetch) {
        m_fetch->close();
        m_fetch.reset();
    }
    QPointer<LemmaAudioController> self(this);
    auto claimed = [self, generation, source, key, done] {
        if (!self || generation != self->m_generation)
            return;
        AudioBackend* player = self->playerNow();
        if (!player) {
            self->fail(generation, Status::failure(ErrorKind::Other, u"app.audio_offline"_s, u"no audio player"_s),
                       done);
            return;
        }
        // The key changes only after the old sound has stopped. The status of the stop is ignored,
        // so a failed stop does not keep the new clip from loading.
        player->stop([self, generation, source, key, done](Status) {
            if (!self || generation != self->m_generation)
                return;
            self->setPlayingKey(key);
            sessionLog().note(u"play "_s + key, true);
            self->loadBytes(source, [self, generation, done](Result<QByteArray> bytes) {
                if (!self || generation != self->m_generation)
                    return;
                if (!bytes.isOk()) {
                    self->fail(generation, Status::failure(bytes.error().kind, bytes.error().key, bytes.error().detail),
                               done);
                    return;
                }
                // Not null here: the claim step already got a player, and m_player is never
                // emptied while the controller lives.
                AudioBackend* sink = self->playerNow();
                sink->setSourceBytes(bytes.value(), kClipMime, [self, generation, done](Status set) {
                    if (!self || generation != self->m_generation)
                        return;
                    if (!set.isOk()) {
                        self->fail(generation, set, done);
                        return;
                    }
                    self->playerNow()->resume([self, generation, done](Status resumed) {
                        if (!self || generation != self->m_generation)
                            return;
                        if (!resumed.isOk()) {
                            self->fail(generation, resumed, done);
                            return;
                        }
                        if (done)
                            done(Status::ok());
                    });
                });
            });
        });
    };
    // Another claimant silences this controller through stop(), which also cancels a play still
    // loading. If the controller is gone, `stopped` is called all the same, so whoever waits for
    // it gets an answer.
    AudioFocus::instance().claim(
        this,
        [self](std::function<void()> stopped) {
            if (self)
                self->stop(std::move(stopped));
            else if (stopped)
                stopped();
        },
        claimed);
}

void LemmaAudioController::fail(int generation, const Status& status, const std::function<void(Status)>& done)
{
    if (generation != m_generation)
        return;
    // The state is cleared before `done` runs, so `done` may start another play without having its
    // key or focus wiped afterwards.
    setPlayingKey({});
    AudioFocus::instance().release(this);
    if (done)
        done(status);
}

void LemmaAudioController::stop(std::function<void()> done)
{
    ++m_generation;
    if (m_fetch) {
        m_fetch->close();
        m_fetch.reset();
    }
    setPlayingKey({});
    AudioFocus::instance().release(this);
    // Without a player there is nothing to wait for, and `done` runs inside this call.
    if (!m_player) {
        if (done)
            done();
        return;
    }
    m_player->stop([done = std::move(done)](Status) {
        if (done)
            done();
    });
}

// Answers through `done` on each path: inside the call for an empty source or a local file, later
// for a fetch.
void LemmaAudioController::loadBytes(const ClipSource& source, std::function<void(Result<QByteArray>)> done)
{
    if (source.source.isEmpty()) {
        done(Result<QByteArray>::failure(ErrorKind::NoSite, u"app.no_audio_site"_s));
        return;
    }
    if (source.local) {
        QFile file(source.source);
        if (!file.open(QIODevice::ReadOnly)) {
            done(Result<QByteArray>::failure(ErrorKind::Io, u"app.audio_offline"_s, file.errorString()));
            return;
        }
        done(file.readAll());
        return;
    }
    m_fetch = netClient(m_options.clients);
    HttpRequest request;
    request.url = QUrl(source.source);
    request.headTimeoutMs = m_options.fetchTimeoutMs;
    request.chunkTimeoutMs = m_options.fetchTimeoutMs;
    QPointer<LemmaAudioController> self(this);
    m_fetch->fetch(request, {}, [self, done = std::move(done)](Result<HttpResponse> answer) {
        if (!self)
            return;
        // The client is still inside its own callback, so it is handed to the event loop for
        // deletion instead of being destroyed here. m_fetch is empty by the time `done` runs.
        if (self->m_fetch)
            self->m_fetch.release()->deleteLater();
        if (!answer.isOk()) {
            done(Result<QByteArray>::failure(answer.error().kind, answer.error().key, answer.error().detail));
            return;
        }
        if (answer.value().head.status != 200) {
            done(Result<QByteArray>::failure(ErrorKind::NotFound, u"app.audio_offline"_s,
                                             u"status %1"_s.arg(answer.value().head.status)));
            return;
        }
        done(answer.value().body);
    });
}

void LemmaAudioController::clipIsMissing(const QString& address, std::function<void(bool missing)> done)
{
    // One check at a time: a new one closes the one before.
    if (m_head)
        m_head->close();
    m_head = netClient(m_options.clients);
    HttpRequest request;
    request.method = u"HEAD"_s;
    request.url = QUrl(address);
    request.headTimeoutMs = m_options.headTimeoutMs;
    request.chunkTimeoutMs = m_options.headTimeoutMs;
    QPointer<LemmaAudioController> self(this);
    m_head->fetch(request, {}, [self, done = std::move(done)](Result<HttpResponse> answer) {
        if (!self)
            return;
        if (self->m_head)
            self->m_head.release()->deleteLater();
        // Only a definite 404 counts; a timeout or a 500 gives false, so an unclear answer does
        // not mark a clip as missing.
        if (done)
            done(answer.isOk() && answer.value().head.status == 404);
    });
}

} // namespace qf
