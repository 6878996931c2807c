#pragma once
// Sharing a text outside the program through the host's share plug-in (channel "quillfold/share",
// method "share" with {"text", "subject", "labels"}). The host offers the desktop's ways (a new
// mail, a text file) beside Copy; Copy, a host without sharing and a failed share all come back as
// "copy instead", which the caller does with its own message. Process-wide: ShareSheet::instance(),
// on the interface thread.

#include <functional>

#include <QString>

namespace qf {

enum class ShareOutcome
{
    Shared,    // handed on: a mail was opened or a file saved
    Dismissed, // the reader closed the choice or cancelled
    Copy,      // copy the text instead: chosen, or sharing is unavailable or failed
};

struct ShareRequest
{
    QString text;
    QString subject; // the mail's subject and the suggested file name; may be empty
    // The choices' names in the interface language.
    QString copyLabel;
    QString mailLabel;
    QString saveLabel;
};

using ShareAnswer = std::function<void(ShareOutcome outcome)>;
// Hands the request to the host and answers once (or never, when the host is gone).
using ShareChannel = std::function<void(const ShareRequest& request, ShareAnswer answer)>;

class ShareSheet
{
public:
    static ShareSheet& instance();
    // Tests only: a fresh instance without a channel.
    static void resetInstance();

    // Where shares go; none by default (every share then answers Copy).
    void setChannel(ShareChannel channel) { m_channel = std::move(channel); }
    const ShareChannel& channel() const { return m_channel; }

private:
    ShareChannel m_channel;
};

// The host's answer word ("shared", "dismissed", "copy") as an outcome; anything else is Copy.
ShareOutcome shareOutcomeOf(const QString& answer);

// Offers the text to the host. `done` runs once: with the host's answer, later on the interface
// thread; with Copy at once when there is no channel or the channel throws. Never throws.
void shareText(const ShareRequest& request, ShareAnswer done);

} // namespace qf
