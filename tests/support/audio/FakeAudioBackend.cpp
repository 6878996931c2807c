/*
 * Logs each call in `calls`, then passes its callback to answer(), which picks by method name
 * whether the reply is refused, held or queued.
 */
#include "support/audio/FakeAudioBackend.h"

#include <QTimer>

namespace qf::test {

void FakeAudioBackend::answer(const QString& method, Done done)
{
    // Settled at call time, so changing `refuse` later does not alter a waiting answer.
    const bool refused = method == refuse;
    auto reply = [done = std::move(done), refused] {
        if (done)
            done(refused ? Status::failure(ErrorKind::Other, QStringLiteral("refused")) : Status::ok());
    };
    if (method == hold) {
        // The status from release() is ignored; the reply carries its own.
        m_held.append([reply](Status) { reply(); });
        return;
    }
    // The zero timer lets the caller return first, and `this` as context drops the reply if the
    // backend is gone.
    QTimer::singleShot(0, this, reply);
}

void FakeAudioBackend::release()
{
    // Emptied before the callbacks run, so a call held by one of them waits for the next
    // release().
    const QList<Done> held = std::exchange(m_held, {});
    for (const Done& done : held)
        done(Status::ok());
}

void FakeAudioBackend::stop(Done done)
{
    calls.append(QStringLiteral("stop"));
    answer(QStringLiteral("stop"), std::move(done));
}

void FakeAudioBackend::setReleaseModeStop(Done done)
{
    calls.append(QStringLiteral("releaseMode"));
    answer(QStringLiteral("releaseMode"), std::move(done));
}

void FakeAudioBackend::setSourceBytes(const QByteArray& bytes, const QString& mimeType, Done done)
{
    calls.append(QStringLiteral("source %1 %2").arg(mimeType).arg(bytes.size()));
    source = bytes;
    answer(QStringLiteral("source"), std::move(done));
}

void FakeAudioBackend::seek(qint64 micros, Done done)
{
    calls.append(QStringLiteral("seek %1").arg(micros));
    answer(QStringLiteral("seek"), std::move(done));
}

void FakeAudioBackend::resume(Done done)
{
    calls.append(QStringLiteral("resume"));
    if (onResume)
        onResume();
    answer(QStringLiteral("resume"), std::move(done));
}

} // namespace qf::test
