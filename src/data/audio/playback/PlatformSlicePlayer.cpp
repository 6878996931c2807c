/*
 * Plays one slice at a time as a chain of asynchronous steps on the audio backend: stop, release
 * mode, source bytes, seek if needed, resume. Each play has its own Run, and m_current names the
 * one in charge. Every step first checks that its Run is still in charge, so a stop or a newer
 * play breaks the chain. Position reports, the completion event and two timers then compete to
 * finish the slice through end, which lets the first one win.
 */
#include "data/audio/playback/PlatformSlicePlayer.h"

#include <cmath>

#include <QPointer>

using namespace Qt::StringLiterals;

namespace qf {

// The state of one play, shared by its callbacks, so that a late callback sees its own play's
// flags and not those of a newer one.
struct PlatformSlicePlayer::Run
{
    std::function<void(bool)> onEnd;
    bool ended = false;
    bool sounded = false;
};

PlatformSlicePlayer::PlatformSlicePlayer(BackendFactory makeBackend, SliceWaits waits, QObject* parent)
    : QObject(parent), m_makeBackend(std::move(makeBackend)), m_waits(waits)
{
    for (QTimer* timer : {&m_endTimer, &m_soundTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
}

PlatformSlicePlayer::~PlatformSlicePlayer()
{
    cancel();
}

// Handlers are connected anew for each play, so the old ones must go too; stopping the timers
// alone would leave them to fire with the next play's timeouts.
void PlatformSlicePlayer::cancel()
{
    disconnect(m_positionWatch);
    disconnect(m_completionWatch);
    m_endTimer.stop();
    m_soundTimer.stop();
    m_endTimer.disconnect(this);
    m_soundTimer.disconnect(this);
}

void PlatformSlicePlayer::end(std::shared_ptr<Run> run, bool noSound)
{
    if (run->ended)
        return;
    run->ended = true;
    // The play is cleared from m_current before onEnd runs, so onEnd may start the next slice at
    // once.
    if (m_current == run) {
        m_current.reset();
        cancel();
        if (m_backend)
            m_backend->stop([](Status) {});
    }
    if (run->onEnd)
        run->onEnd(noSound);
}

void PlatformSlicePlayer::play(const QByteArray& bytes, std::function<void(bool)> onEnd,
                               std::function<void(double)> onPosition, double skip, double span,
                               std::function<void()> started)
{
    if (!m_backend)
        m_backend = m_makeBackend();
    // The replaced play loses its watchers and timers here; its onEnd is not called.
    cancel();
    if (!m_backend) {
        // No platform player to be had: the slice can never sound.
        if (started)
            started();
        if (onEnd)
            onEnd(true);
        return;
    }
    auto run = std::make_shared<Run>();
    run->onEnd = std::move(onEnd);
    m_current = run;

    const QPointer<PlatformSlicePlayer> self(this);
    // A stop (or a newer play) while a step was waiting ends this play; later steps then do nothing.
    auto gone = [self, run] { return !self || run->ended || self->m_current != run; };
    // Each way out of the chain calls this, so the caller hears `started` even when the play was
    // ended while starting.
    auto finishStart = [started = std::move(started)] {
        if (started)
            started();
    };

    auto sound = [self, run, gone, finishStart, onPosition, skip, span] {
        if (gone()) {
            finishStart();
            return;
        }
        self->m_positionWatch = connect(self->m_backend.get(), &AudioBackend::position, self,
                                        [self, run, onPosition, skip, span](qint64 micros) {
                                            // Reports count from the start of the source. With
                                            // skip 1.5 and span 3, a report of 4,500,000 gives 3
                                            // seconds heard and ends the slice.
                                            const double heard = double(micros) / 1e6 - skip;
                                            // A report at or below 0.02 s does not yet count as
                                            // sound.
                                            if (heard > 0.02)
                                                run->sounded = true;
                                            if (heard >= span)
                                                self->end(run, false);
                                            else if (onPosition)
                                                onPosition(std::max(heard, 0.0));
                                        });
        self->m_completionWatch =
            connect(self->m_backend.get(), &AudioBackend::completed, self, [self, run] { self->end(run, false); });
        // The watchers are connected before resume, so an early report or completion is not
        // missed.
        self->m_backend->resume([self, run, gone, finishStart, span](Status) {
            if (gone()) {
                finishStart();
                return;
            }
            connect(&self->m_soundTimer, &QTimer::timeout, self, [self, run, span] {
                // A slice of half a second or less is not judged silent here; the other endings
                // finish it.
                if (!run->sounded && span > 0.5)
                    self->end(run, true);
            });
            self->m_soundTimer.start(self->m_waits.soundCheckMs);
            connect(&self->m_endTimer, &QTimer::timeout, self, [self, run] { self->end(run, false); });
            // A span of 3 s with the default slack gives 3000 + 2000 = 5000 ms.
            self->m_endTimer.start(int(std::lround(span * 1000)) + self->m_waits.endSlackMs);
            finishStart();
        });
    };

    m_backend->stop([self, run, gone, finishStart, sound, bytes, skip](Status) {
        if (gone()) {
            finishStart();
            return;
        }
        self->m_backend->setReleaseModeStop([self, run, gone, finishStart, sound, bytes, skip](Status) {
            if (gone()) {
                finishStart();
                return;
            }
            self->m_backend->setSourceBytes(
                bytes, u"audio/mpeg"_s, [self, run, gone, finishStart, sound, skip](Status taken) {
                    if (gone()) {
                        finishStart();
                        return;
                    }
                    // Bytes the player refuses can never sound.
                    if (!taken) {
                        self->end(run, true);
                        finishStart();
                        return;
                    }
                    // A skip of 10 ms or less is not worth a seek, so the slice sounds from its
                    // first byte.
                    if (skip > 0.01)
                        self->m_backend->seek(std::llround(skip * 1e6), [sound](Status) { sound(); });
                    else
                        sound();
                });
        });
    });
}

void PlatformSlicePlayer::stop(std::function<void()> done)
{
    if (m_current) {
        end(m_current, false);
        if (done)
            done();
        return;
    }
    // No slice is in charge here, but the backend is still told to stop and `done` waits for its
    // answer.
    cancel();
    if (!m_backend) {
        if (done)
            done();
        return;
    }
    m_backend->stop([done = std::move(done)](Status) {
        if (done)
            done();
    });
}

} // namespace qf
