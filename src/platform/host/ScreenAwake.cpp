#include "platform/host/ScreenAwake.h"

#include <memory>

namespace qf {

namespace {

std::unique_ptr<ScreenAwake>& processAwake()
{
    static auto* awake = new std::unique_ptr<ScreenAwake>(); // never destroyed, like the session log
    return *awake;
}

} // namespace

ScreenAwake& ScreenAwake::instance()
{
    std::unique_ptr<ScreenAwake>& awake = processAwake();
    if (!awake)
        awake = std::make_unique<ScreenAwake>();
    return *awake;
}

void ScreenAwake::resetInstance()
{
    processAwake() = std::make_unique<ScreenAwake>();
}

void ScreenAwake::set(bool on)
{
    if (on == m_wish)
        return;
    m_wish = on;
    setScreenAwake(on);
}

void setScreenAwake(bool on)
{
    try {
        const ChannelCall& call = ScreenAwake::instance().channel();
        if (call)
            (void)call(QStringLiteral("quillfold/screen_awake"), QStringLiteral("set"), QVariant(on));
    } catch (...) {
        // No native side answers on this desktop; the reading goes on the same.
    }
}

} // namespace qf
