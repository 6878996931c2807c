#pragma once
// What a page that needs the shared core data shows until the core is open: "Opening the
// Bible…", or, when the core would not open although Bibles are open, a line that sends the user
// to the Library.

#include <QWidget>

#include "ui/shell/AppScope.h"

class QLabel;

namespace qf {

class PageBar;

// The core is neither open nor put off while some language is open.
bool coreGone(const AppState& state);

class CoreWaiting : public QWidget, public Rebuildable
{
    Q_OBJECT

public:
    // With `withBar`, a full page with a plain top bar; else the centred line alone.
    explicit CoreWaiting(bool withBar, QWidget* parent = nullptr);

    void rebuild() override;

private:
    PageBar* m_bar = nullptr;
    QLabel* m_line;
};

} // namespace qf
