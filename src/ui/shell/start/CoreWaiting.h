#pragma once
// What a page that needs the shared core data shows until the core is open: "Opening the
// Bible…", or, when the core would not open although Bibles are open, a line that sends the user
// to the Library.

#include <QWidget>

class QLabel;

namespace qf {

class DatabaseKeeper;
class PageBar;
class Packs;
class Reading;
class StartSequence;
class StateServices;

// What the waiting line reads and follows.
struct CoreWaitingSources
{
    const StateServices& texts;
    const DatabaseKeeper& databases;
    // Only their change signals: whether the core is gone, and the line's language.
    const Packs& packs;
    const Reading& reading;
    // Null without the program's start around it (nothing of the start to follow).
    const StartSequence* start = nullptr;
};

// The core is neither open nor put off while some language is open.
bool coreGone(const DatabaseKeeper& databases);

class CoreWaiting : public QWidget
{
    Q_OBJECT

public:
    // With `withBar`, a full page with a plain top bar; else the centred line alone.
    CoreWaiting(const CoreWaitingSources& sources, bool withBar, QWidget* parent = nullptr);

private:
    void follow();

    const StateServices& m_texts;
    const DatabaseKeeper& m_databases;
    PageBar* m_bar = nullptr;
    QLabel* m_line;
};

} // namespace qf
