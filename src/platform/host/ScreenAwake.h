#pragma once
// The wish to keep the screen awake while a chapter plays, passed to the host over the channel
// "quillfold/screen_awake" (method "set", one boolean). No part of this system answers on that
// channel, so the call fails quietly; nothing here raises an error. Process-wide:
// ScreenAwake::instance().

#include <functional>

#include <QString>
#include <QVariant>

namespace qf {

// Calls a host channel; false (or an exception) when no handler answered.
using ChannelCall = std::function<bool(const QString& channel, const QString& method, const QVariant& argument)>;

class ScreenAwake
{
public:
    static ScreenAwake& instance();
    // Tests only: a fresh instance.
    static void resetInstance();

    // Asks the host only when the wish changed; the first wish to let the screen sleep is not sent.
    void set(bool on);
    bool wish() const { return m_wish; }

    // Where channel calls go; none by default.
    void setChannel(ChannelCall call) { m_call = std::move(call); }
    const ChannelCall& channel() const { return m_call; }

private:
    bool m_wish = false;
    ChannelCall m_call;
};

// Invokes "set" with on on "quillfold/screen_awake" through the instance's channel; the answer and
// any error are ignored.
void setScreenAwake(bool on);

} // namespace qf
