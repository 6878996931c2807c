#pragma once
// Opening a web or mail address outside the program, through the host's link plug-in (channel
// "quillfold/link", method "open" with {"url": address}). Only http, https and mailto addresses
// are handed over: addresses come from packs and the site, and a file or program link must never
// reach the system. Process-wide: LinkOpener::instance(), on the interface thread.

#include <functional>

#include <QString>

namespace qf {

// Whether the system took the address.
using LinkAnswer = std::function<void(bool opened)>;
// Hands a checked address to the host and answers once (or never, when the host is gone).
using LinkChannel = std::function<void(const QString& url, LinkAnswer answer)>;

class LinkOpener
{
public:
    static LinkOpener& instance();
    // Tests only: a fresh instance without a channel.
    static void resetInstance();

    // Where addresses go; none by default (every call then answers false).
    void setChannel(LinkChannel channel) { m_channel = std::move(channel); }
    const LinkChannel& channel() const { return m_channel; }

private:
    LinkChannel m_channel;
};

// True for an address that parses and whose scheme is http, https or mailto.
bool openableLink(const QString& url);

// Asks the host to open the address. `done` (optional) runs once with the outcome, later on the
// interface thread: false for an address that is not openable, without a channel, or when the host
// refused or failed. Never throws; a channel that throws answers false.
void openLink(const QString& url, LinkAnswer done = {});

} // namespace qf
