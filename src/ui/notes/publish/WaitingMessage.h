#pragma once
// The brief message that says something the user just queued for the site (feedback, a report,
// a person notice) still waits on this device, with a Send now action that tries that one item
// again; and the lines that say how a queued item fared.

#include <QString>

#include "ui/widgets/controls/TextLookup.h"

namespace qf {

class Messenger;
struct NoteSources;
struct QueuedFate;

// How long the waiting message shows before it may go.
inline constexpr int kWaitingMs = 8000;

// Shows the text of `key` (after the one-sentence `reason` when one is given) on `host`, hiding
// what showed. With an item queued in this run the message carries "Send now" (key
// "waiting-send-now") and persists until closed or used; without one it goes after 8 seconds.
// Nothing without a host.
void showWaitingSnack(Messenger* host, const NoteSources& sources, const QString& key, const QString& reason = {});

// "Not sent: the website did not accept it.", then the site's reason as a sentence of its own.
QString notAcceptedLine(const TextLookup& t, const QString& reason);

// The message after an item was queued and sent: not accepted, the text of `sentKey`, or the
// waiting message with `waitKey`. Nothing without a host.
void sayQueuedFate(Messenger* host, const NoteSources& sources, const QueuedFate& fate, const QString& sentKey,
                   const QString& waitKey);

} // namespace qf
