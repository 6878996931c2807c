#pragma once
// The jump list's sheet: a modal panel at the bottom of the window over a dimmed scrim, at most 640
// wide once the window is 600 or wider, starting at half the window's height and dragged by its
// handle between a quarter and 92 % of it. A click on the scrim, Esc or close() closes it. At most
// one is open. While it is open the keyboard stays in it: the content takes the focus, Tab goes round
// the panel's controls, and the focus goes back where it was when the sheet closes.

#include <functional>

#include <QWidget>

#include "ui/widgets/controls/SheetFocus.h"

namespace qf {

class HistorySheet : public QWidget
{
    Q_OBJECT

public:
    // Makes the content under the panel; `close` closes the sheet.
    using Content = std::function<QWidget*(QWidget* panel, std::function<void()> close)>;

    // Lies over the whole of `window`.
    HistorySheet(QWidget* window, const Content& content);
    ~HistorySheet() override;

    // The sheet open now; null when none.
    static HistorySheet* current();
    QWidget* panel() const { return m_panel; }
    // The panel's width in a window of that width.
    static int panelWidth(int windowWidth);

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void place();
    void dragBy(double dy);

    SheetFocus m_focus;
    QWidget* m_panel;
    double m_fraction = 0.5;
};

} // namespace qf
