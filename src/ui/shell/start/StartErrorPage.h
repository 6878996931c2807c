#pragma once
// The page shown when the start failed: in plain words what could not be used and where it lies,
// the choices that failure allows (start with a fresh user database, the same and then bring in a
// saved backup file, or quit), and below them the scrubbed technical text, selectable. It changes
// nothing itself: a fresh start is the state's operation and runs only when the reader presses its
// button; the backup is brought in over the page the program shows once it has started again.

#include <functional>
#include <optional>

#include <QWidget>

#include "state/StartFailure.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qf {

class Packs;
class Reading;
class StartSequence;
class StateServices;

// What the page shows and runs: the start and its failure, the first run and the texts; the backup
// is brought in with `bringInFile` over the context it is given.
struct StartErrorSources
{
    StartSequence& start;
    const Packs& packs;
    const Reading& reading;
    const StateServices& texts;
    std::function<std::optional<StartFailure>()> failure;
    std::function<bool()> ready;
    std::function<bool()> storeOpen;
    std::function<void(QWidget* context)> bringInFile;
};

class StartErrorPage : public QWidget
{
    Q_OBJECT

public:
    // `afterStart` gives the page that shows once the start has run again (where the backup's
    // outcome is said); null or empty: this page. Shows the start's failure at once and
    // follows it; nothing to show leaves the page empty.
    StartErrorPage(StartErrorSources sources, std::function<QWidget*()> afterStart, QWidget* parent = nullptr);

private:
    void follow();
    bool startFresh();
    void startFreshThenBringIn();
    // Once the start has run again and nothing stands before the program, asks for the backup.
    void bringInWhenStarted();

    StartErrorSources m_sources;
    std::function<QWidget*()> m_afterStart;
    bool m_bringInPending = false;
    QLabel* m_title;
    QLabel* m_what;
    QLabel* m_where;
    QLabel* m_refused;
    QPushButton* m_fresh;
    QPushButton* m_freshImport;
    QPushButton* m_quit;
    QLabel* m_technicalTitle;
    QPlainTextEdit* m_technical;
};

} // namespace qf
