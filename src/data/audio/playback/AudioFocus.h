#pragma once
// Which component owns the sound, so that word clips and recorded readings never sound together.
// Process-wide: AudioFocus::instance(), on the interface thread.

#include <functional>

namespace qf {

class AudioFocus
{
public:
    // Stops the owner's sound; calls `done` when it has.
    using StopOwner = std::function<void(std::function<void()> done)>;

    static AudioFocus& instance();

    // Makes `owner` the owner first, then stops a previous, different owner and calls `done` when
    // that stop has ended (at once when there is nothing to stop). A previous owner's stop that
    // releases its focus cannot clear the new owner.
    void claim(const void* owner, StopOwner stopOwner, std::function<void()> done);
    // Clears the owner when it is `owner`; nothing otherwise.
    void release(const void* owner);
    const void* owner() const { return m_owner; }

    // Tests only: no owner.
    void resetForTests();

private:
    AudioFocus() = default;

    const void* m_owner = nullptr;
    StopOwner m_stop;
};

} // namespace qf
