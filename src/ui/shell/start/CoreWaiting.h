#pragma once
// What a page that needs the shared core data shows until the core is open: "Opening the
// Bible…", or, when the core would not open although Bibles are open, a line that sends the user
// to the Library.

#include <QWidget>

class QLabel;

namespace qf {

class AppState;
class PageBar;

// The core is neither open nor put off while some language is open.
bool coreGone(const AppState& state);

class CoreWaiting : public QWidget
{
    Q_OBJECT

public:
    // With `withBar`, a full page with a plain top bar; else the centred line alone.
    CoreWaiting(const AppState& state, bool withBar, QWidget* parent = nullptr);

private:
    void follow();

    const AppState& m_state;
    PageBar* m_bar = nullptr;
    QLabel* m_line;
};

} // namespace qf
