#pragma once
// Replaying history lines: one step back or forward, a line reopened where it was read, a read or
// word line shown in the reader, a trail span opened at its first verse. A replay reopens what the
// line records in the line's own language (the primary one when that is not installed) and writes
// no history line of its own: the history's recording is off while it runs. The pages it opens
// over the reader come from the openers.

#include <QString>

class QWidget;

namespace qf {

class DatabaseKeeper;
class History;
class Openers;
class Packs;
class Reading;
class ViewState;
struct HistoryEntry;
struct MirrorFields;

// What a replay reads and changes.
struct HistoryReplaySources
{
    History& history;
    ViewState& view;  // the tab shown, and searches replayed
    Reading& reading; // the reader's place and selected word
    Packs& packs;     // opens an installed language a line needs
    DatabaseKeeper& databases;
    const MirrorFields& fields; // the primary language
    Openers& openers;           // the word study, topic and original-language pages
};

class HistoryReplay
{
public:
    explicit HistoryReplay(HistoryReplaySources sources) : m_sources(sources) {}

    // The language to replay in: the line's when it is (or could be made) open, else the primary.
    // Opens an installed language on the way.
    QString entryLang(const HistoryEntry& entry) const;
    // One step back (step < 0) or forward: pops the tab's pages and the lower sheet, replays the
    // target and moves the cursor to it. False when there is no line that way. Replay errors are
    // reported, not thrown.
    bool step(QWidget* context, int step) const;
    // Replays a history line over `context` (a trail span does nothing). Store and database errors
    // pass to the caller after the recording is back on.
    void open(QWidget* context, const HistoryEntry& entry) const;
    // Shows a "read" line, or a "strongs" line with a word, in the reader without opening anything
    // over it, then moves the cursor to it. Errors pass on and leave the cursor where it was.
    void preview(const HistoryEntry& entry) const;
    // Opens the reader at a trail span's first verse, as an ordinary (recorded) open.
    void openTrail(const HistoryEntry& entry) const;

private:
    void openStrongs(QWidget* context, const HistoryEntry& entry, const QString& lang) const;
    void openOriginal(QWidget* context, const HistoryEntry& entry) const;

    HistoryReplaySources m_sources;
};

} // namespace qf
