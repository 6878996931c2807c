#pragma once
// A platform audio player for tests: records every call by name, answers each on the next turn of
// the event loop (or holds the answers of one method until release()), and lets the test send
// position reports and completion events.

#include <QHash>
#include <QList>
#include <QStringList>

#include "data/audio/playback/AudioBackend.h"

namespace qf::test {

class FakeAudioBackend : public AudioBackend
{
    Q_OBJECT

public:
    using AudioBackend::AudioBackend;

    void stop(Done done) override;
    void setReleaseModeStop(Done done) override;
    void setSourceBytes(const QByteArray& bytes, const QString& mimeType, Done done) override;
    void seek(qint64 micros, Done done) override;
    void resume(Done done) override;

    // "stop", "releaseMode", "source audio/mpeg 1234", "seek 500000", "resume"
    QStringList calls;
    QByteArray source;
    // Answers of this method wait for release(); empty: none wait.
    QString hold;
    // Answers this method with a failure.
    QString refuse;
    // Runs every held answer.
    void release();
    // Called when resume is called (the benchmark's stop watch).
    std::function<void()> onResume;

    void sendPosition(qint64 micros) { Q_EMIT position(micros); }
    void sendCompleted() { Q_EMIT completed(); }

private:
    void answer(const QString& method, Done done);
    QList<Done> m_held;
};

} // namespace qf::test
