#pragma once
// The sheet at the bottom of the window (the word study's): at most one is open in the whole
// application, and it closes by itself when the tab changes, when the reader jumps, or, for a
// sheet that follows the selected word, when that word is cleared or replaced. Opened from a
// dialog it is a modal sheet of its own, outside that rule. Esc closes it; a tall sheet can be
// dragged by its handle between 0.3 and 0.92 of the height.

#include <functional>

#include <QObject>
#include <QWidget>

namespace qf {

class Reading;
class ViewState;

// Makes the content under `parent`; `close` closes this sheet.
using SheetContent = std::function<QWidget*(QWidget* parent, std::function<void()> close)>;

// Opens the sheet for `context`: on the frame (closing the one open before), or modally when
// `context` lies in a dialog or when no frame is there. With `follow` the sheet closes once the
// selected word is no longer the one selected now. A tall sheet opens at 0.55 of the height. A
// frame sheet follows the tab in `view` and the jumps and the selected word in `reading`, which
// outlive it.
void showLowerSheet(QWidget* context, const ViewState& view, const Reading& reading, SheetContent content, bool follow,
                    bool tall = false);
// Closes the open frame sheet; true when there was one.
bool closeLowerSheet();
// Whether a frame sheet is open (changed in a short task after the slot changes).
bool lowerSheetShown();

// Announces lowerSheetShown changes. Process-wide.
class LowerSheetSignals : public QObject
{
    Q_OBJECT

public:
    static LowerSheetSignals& instance();

Q_SIGNALS:
    void shownChanged(bool shown);
};

// The frame's area that frame sheets lie over; null when no frame is built.
void setLowerSheetHost(QWidget* host);
QWidget* lowerSheetHost();

} // namespace qf
