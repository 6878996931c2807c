#pragma once
// The platform audio player as the slice player uses it: stop, release mode, bytes from memory,
// seek, resume, position reports and completion events. The host's player (QtMultimedia, over the
// channel "quillfold/audio") is the real one; tests use a fake.

#include <functional>

#include <QByteArray>
#include <QObject>
#include <QString>

#include "platform/Result.h"

namespace qf {

class AudioBackend : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(Status)>;

    using QObject::QObject;
    ~AudioBackend() override = default;

    // Each operation answers `done` later on the interface thread, once, with ok or the failure.
    virtual void stop(Done done) = 0;
    // The source is let go when playback stops.
    virtual void setReleaseModeStop(Done done) = 0;
    virtual void setSourceBytes(const QByteArray& bytes, const QString& mimeType, Done done) = 0;
    virtual void seek(qint64 micros, Done done) = 0;
    virtual void resume(Done done) = 0;

Q_SIGNALS:
    // Time from the start of the source.
    void position(qint64 micros);
    // The source played to its end.
    void completed();
};

} // namespace qf
