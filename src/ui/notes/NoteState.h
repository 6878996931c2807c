#pragma once
// The words every screen uses for the state of the user's own notes: the predicates over a
// publish status, the one-line state of a note and its icon, the line naming the signature ID a
// note went under, ticking a note, section labels, and the joining of a text with a reason the
// site gave. Everything but setNoteTicked is pure; the overloads over the notes only gather inputs.

#include <optional>

#include <QDateTime>
#include <QString>

#include "data/user/NoteStatus.h"
#include "ui/widgets/controls/TextLookup.h"

namespace qf {

class Notes;
class StateServices;
struct AuthorId;
struct NoteSources;
struct OutboxNote;

// Kept on this device only: "draft" and "ready".
bool noteOnDeviceOnly(const NoteStatus& status);
// A deletion of it can be undone: "draft", "ready" and "failed".
bool noteUndoable(const NoteStatus& status);

// The icon of each status; an unknown status has the draft's.
enum class NoteGlyph
{
    Phone,     // draft
    Outbox,    // ready
    ClockFace, // sent
    Globe,     // published
    NoEntry,   // refused
    CloudOff,  // failed
    EyeOff,    // removed
};
NoteGlyph noteStateIcon(const NoteStatus& status);

// What the status line reads of the state.
struct NoteWords
{
    TextLookup t;
    bool termsAgreed = false; // "posting_terms" is "agreed"
    bool timesInUtc = false;
    QDateTime now;
};
NoteWords noteWordsOf(const NoteSources& sources);

// The one-line state of a note. A "sent" note more than 24 hours old reads as overdue; exactly
// 24 hours is not yet overdue.
QString noteStateLine(const NoteWords& words, const OutboxNote& note);
QString noteStateLine(const NoteSources& sources, const OutboxNote& note);

// "Sent under …" for a sent, published or removed note whose signature ID is on this device
// (deleted ones included); nothing otherwise or before the community engine exists.
std::optional<QString> sentUnderLine(const Notes& notes, const StateServices& texts, const OutboxNote& note);

// The name of a signature ID as shown everywhere: "{label} (deleted)" for a deleted one.
QString idLabel(const TextLookup& t, const AuthorId& id);
QString idLabel(const StateServices& texts, const AuthorId& id);

// For a tickable status: stores "ready" (ticked) or "draft" through the notes facet, which
// notifies. Nothing for any other status. Throws what the store throws.
void setNoteTicked(Notes& notes, const OutboxNote& note, bool ticked);

// The label of a comment section: its key's text, else the name with "_" shown as spaces.
QString sectionLabel(const TextLookup& t, const QString& name);

// A reason given as a text key ("app." or "js.") becomes its text; any other is used as it is.
QString reasonText(const TextLookup& t, const QString& reason);
// joinReason of the key's text and the reason's text.
QString lineWithReason(const TextLookup& t, const QString& key, const QString& reason);
// Puts the trimmed reason into the template's "{why}" so that the result reads as sentences:
// a reason that ends a sentence stands as a sentence of its own.
QString joinReason(const QString& templ, const QString& reason);
// The reason's text as one sentence of its own.
QString reasonAlone(const TextLookup& t, const QString& reason);
// Trimmed, first letter in capitals, closing punctuation added when missing ("。" in a wide
// script); empty stays empty.
QString sentenceAlone(const QString& text);

// The text lookup of the texts, for the functions above.
TextLookup textsOf(const StateServices& texts);

} // namespace qf
