#pragma once
// History navigation: the back, history and forward buttons of the reading, search and topics
// tabs, one step back or forward, and replaying one history line or trail span. A replay reopens
// what the line records in the line's own language (the primary one when that is not installed)
// and writes no history line of its own: the user store's recording is off while it runs.

#include <optional>

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "data/user/UserRecords.h"

class QToolButton;

namespace qf {

class AppState;
class DatabaseKeeper;
class History;
class HoldButton;
class Openers;
class StateServices;

// The pieces of a "strongs" line's extra: ids joined by ";", then optionally "|", the word's index
// and "|" with the word as printed (which may itself hold "|").
struct StrongsLine
{
    QStringList ids;
    std::optional<int> index; // none: a study without a word
    QString word;

    friend bool operator==(const StrongsLine&, const StrongsLine&) = default;
};

StrongsLine strongsLineOf(const QString& extra);
// The topic of a "topic" line: the part after the last "|" (the whole text without one).
QString topicNameOf(const QString& extra);

// True when the line's language is installed but not open yet.
bool historyLangWaiting(const DatabaseKeeper& databases, const HistoryEntry& entry);
// The language to replay in: the line's when it is (or could be made) open, else the primary.
// Opens an installed language on the way.
QString historyEntryLang(AppState& state, const HistoryEntry& entry);

// One step back (step < 0) or forward: pops the tab's pages and the lower sheet, replays the
// target and moves the cursor to it. False when there is no line that way. Replay errors are
// reported, not thrown.
bool historyStep(QWidget* context, AppState& state, int step);
// Replays a history line over `context` (a trail span does nothing). Store and database errors
// pass to the caller after the recording is back on.
void openHistoryEntry(QWidget* context, AppState& state, const HistoryEntry& entry);
// Shows a "read" line, or a "strongs" line with a word, in the reader without opening anything
// over it, then moves the cursor to it. Errors pass on and leave the cursor where it was.
void previewHistoryEntry(AppState& state, const HistoryEntry& entry);
// The lines previewHistoryEntry can show.
bool historyHasPlace(const HistoryEntry& entry);
// Opens the reader at a trail span's first verse, as an ordinary (recorded) open.
void openTrailEntry(AppState& state, const HistoryEntry& entry);
// The jump list of history lines.
void openHistoryJumpList(QWidget* context, AppState& state);

struct ArrowOptions
{
    std::optional<bool> arrowsOnly; // none: on while the window is narrower than 600
    bool compact = false;
    std::optional<QSize> buttonSize; // none: the size the density gives
};

// Back ("history-back"), history ("history-button", left out with arrowsOnly) and forward
// ("history-forward") in one row. Back stays pressable without a target (dimmed) so that its long
// press still opens the jump list. Without a fixed arrowsOnly the row follows its window's width as
// the window is resized, not only when it is refreshed.
class HistoryArrows : public QWidget
{
    Q_OBJECT

public:
    // Steps and opens the jump list through `openers`.
    HistoryArrows(History& history, const StateServices& texts, Openers& openers, ArrowOptions options,
                  QWidget* parent = nullptr);
    // For callers not yet given the parts.
    HistoryArrows(AppState& state, ArrowOptions options, QWidget* parent = nullptr);

    // Reads the targets again and redraws; remakes the row when the width rule changes.
    void refresh();
    QList<QToolButton*> buttons() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remake();
    bool arrowsOnlyNow() const;
    void followWindow();

    History& m_history;
    const StateServices& m_texts;
    Openers& m_openers;
    ArrowOptions m_options;
    HoldButton* m_back = nullptr;
    QToolButton* m_list = nullptr;
    QToolButton* m_forward = nullptr;
    std::optional<bool> m_builtNarrow;
    QPointer<QWidget> m_window;
};

// The arrows as one row widget under `parent`.
HistoryArrows* historyArrows(QWidget* parent, AppState& state, ArrowOptions options = {});

} // namespace qf
