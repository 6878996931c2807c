#pragma once
// What the notes screens do with one of the user's notes: send it now (agreeing to the posting
// terms first), publish it after a save when automatic publishing is on, and share it with or
// without its verse. Each shows its outcome as a brief message on the screen's messenger.

#include <functional>
#include <utility>

#include <QString>

class QWidget;

namespace qf {

class Notes;
class StateServices;
struct NoteSources;
struct OutboxNote;
struct PublishReport;

// Marks the note ready and publishes it, after the posting terms (declined: nothing, silently).
// Says "app.offline_notes_wait" while Offline, else the report's counts ("app.pub_done") and
// reason; with `quiet` a report in which something was sent says nothing. `done` runs at the end.
void sendNoteNow(QWidget* context, Notes& notes, const StateServices& texts, qint64 noteId, bool quiet = false,
                 std::function<void()> done = {});
// sendNoteNow(quiet) when automatic publishing is on; otherwise `done` at once.
void afterNoteSaved(QWidget* context, Notes& notes, const StateServices& texts, qint64 noteId,
                    std::function<void()> done = {});

// The publish outcome line: "Sent {sent}. Refused {refused}. Not delivered {failed}." and the
// reason the run stopped, when it stopped early.
QString publishDoneLine(const StateServices& texts, const PublishReport& report);

// The quote of a verse note's verse (plain text, reference line), in the note's edition when
// open, else the primary one; both empty for chapter and book notes or with no edition open.
std::pair<QString, QString> noteVerseQuote(const NoteSources& sources, const OutboxNote& note);
// The trimmed note, then two line breaks and the trimmed quote when there is one.
QString noteShareText(const QString& noteText, const QString& quote);
// Asks whether to share the verse too (dialog "app.share") when there is one, then shares; on
// this desktop sharing copies the text and says so. Screens reach it through their openers.
void shareNote(QWidget* context, const NoteSources& sources, const OutboxNote& note);

} // namespace qf
