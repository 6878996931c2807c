#pragma once
// The failures of fetching a recording (its timing, a byte slice, the publisher message) and the
// message key each one shows. AudioResult carries a value or such a failure through callbacks.

#include <optional>
#include <utility>
#include <variant>

#include <QString>

namespace qf {

enum class AudioFetchFailure
{
    Missing,
    Offline,
    Other,
    TooBig,
    NoRange,
};

struct AudioFetchError
{
    AudioFetchFailure kind = AudioFetchFailure::Other;
    QString detail; // "HTTP 500", "no answer", "stalled", an underlying error's text; may be empty

    // "AudioFetchError(AudioFetchFailure.other: HTTP 500)"
    QString toString() const;

    friend bool operator==(const AudioFetchError&, const AudioFetchError&) = default;
};

// "missing", "offline", ...
QString audioFetchFailureName(AudioFetchFailure kind);

// The message key of a failure kind; an offline failure reads differently while the Offline
// setting is on ("app.offline_audio") than without a connection ("app.audio_offline").
QString failureKey(AudioFetchFailure kind);

template <class T> class AudioResult
{
public:
    AudioResult(T value) : m_value(std::move(value)) {}
    AudioResult(AudioFetchError error) : m_value(std::move(error)) {}

    bool isOk() const { return std::holds_alternative<T>(m_value); }
    explicit operator bool() const { return isOk(); }
    // Only valid when isOk().
    const T& value() const& { return std::get<T>(m_value); }
    T&& value() && { return std::get<T>(std::move(m_value)); }
    // Only valid when !isOk().
    const AudioFetchError& error() const { return std::get<AudioFetchError>(m_value); }

private:
    std::variant<T, AudioFetchError> m_value;
};

} // namespace qf
