#pragma once
// Where the frame gets its pages: one builder per tab and More page, set by the program's entry
// (src/main), so that each screen mounts itself without the frame knowing it. A builder left empty
// (as in tests that mount the frame alone) gets a blank page.

#include <functional>

#include <QWidget>

#include "state/reading/WordSelection.h"

namespace qf {

struct ShellPages
{
    // Makes a page under `parent`, showing the state as it stands and following it from then on.
    using Builder = std::function<QWidget*(QWidget* parent)>;
    // The word panel beside the reader on very wide windows; `close` clears the selection.
    using WordPanelBuilder =
        std::function<QWidget*(QWidget* parent, const WordSelection& word, std::function<void()> close)>;
    // Shows another word in a panel the builder made; false when that panel cannot, and a new one is made.
    using WordPanelUpdate = std::function<bool(QWidget* panel, const WordSelection& word)>;
    // The start failure, given its text (error, a line break, the stack).
    using StartErrorBuilder = std::function<QWidget*(QWidget* parent, const QString& error)>;
    // One history step (-1 back) over `context`; true when it stepped. Left empty: no step.
    using HistoryStep = std::function<bool(QWidget* context, int step)>;

    Builder reader;   // tab 0, not gated
    Builder search;   // tab 1, behind the core gate like every tab after it
    Builder topics;   // tab 2
    Builder history;  // tab 3
    Builder tags;     // tab 4
    Builder library;  // More page 0, and the whole window while no Bible is open
    Builder comments; // More page 1
    Builder settings; // More page 2
    Builder firstRun; // while the first-run pages are owed
    WordPanelBuilder wordPanel;
    WordPanelUpdate showInWordPanel;
    StartErrorBuilder startError;
    HistoryStep historyStep;
};

} // namespace qf
