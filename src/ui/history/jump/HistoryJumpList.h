#pragma once
// The jump list's content: a header with back, the current line's title and forward, then the
// history lines newest first under day headings, the line where history navigation stands marked
// and scrolled into view once. A line the reader can show is previewed under the sheet, which stays
// open; any other line closes the sheet and opens as usual. Reads more lines near the end, and
// makes its pager again when the history changed, at its former length.

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QWidget>

#include "data/user/UserRecords.h"
#include "ui/history/HistoryLookups.h"

class QLabel;
class QToolButton;

namespace qf {

class EditionLabels;
class History;
class HistoryPager;
class HistoryRowModel;
class HistoryRowView;
class Openers;
class Packs;

// What the jump list reads and asks.
struct HistoryJumpSources
{
    HistoryLookups lookups;
    History& history;
    Packs& packs;
    EditionLabels& labels;
    Openers& openers;
};

// The loaded line where the cursor stands; the newest loaded line when there is no cursor or its
// line is not loaded; none when nothing is loaded.
std::optional<HistoryEntry> historyCurrent(const std::optional<qint64>& cursor, const QList<HistoryEntry>& lines);

class HistoryJumpList : public QWidget
{
    Q_OBJECT

public:
    // `close` closes the sheet the list is in.
    HistoryJumpList(HistoryJumpSources sources, std::function<void()> close, QWidget* parent = nullptr);
    ~HistoryJumpList() override;

    // Brings the list up to date with the state, keeping the scroll position.
    void rebuild();
    HistoryRowView* list() const { return m_list; }
    // Lines loaded so far.
    int loaded() const;

private:
    void tap(const QModelIndex& index);
    void step(int direction);
    void openPlaceless(const HistoryEntry& entry);
    void loadNearEnd();
    void scrollToCurrent();
    void ensurePager();

    HistoryJumpSources m_sources;
    const HistoryLookups& m_lookups;
    History& m_history;
    std::function<void()> m_close;
    QToolButton* m_back;
    QToolButton* m_forward;
    QLabel* m_current;
    QLabel* m_empty;
    HistoryRowView* m_list;
    HistoryRowModel* m_model;
    std::unique_ptr<HistoryPager> m_pager;
    bool m_linesMoved = false; // the history lines changed since the pager was made
    bool m_scrolled = false;
    bool m_busy = false;
    bool m_rebuilding = false;
    bool m_words = false; // the rows were measured with first words shown
    std::optional<qint64> m_currentId;
};

} // namespace qf
