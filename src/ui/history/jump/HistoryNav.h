#pragma once
// History navigation: the back, history and forward buttons of the reading, search and topics
// tabs, and what a replay reads off a history line (HistoryReplay replays it).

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
// The lines a preview can show: a "read" line with a place, a "strongs" line with a place and a
// word.
bool historyHasPlace(const HistoryEntry& entry);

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

} // namespace qf
