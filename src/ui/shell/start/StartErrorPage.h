#pragma once
// The page shown when the start failed: in plain words what could not be used and where it lies,
// the choices that failure allows (start with a fresh user database, or quit), and below them the
// scrubbed technical text, selectable. It changes nothing itself: a fresh start is the state's
// operation and runs only when the reader presses its button.

#include <QWidget>

#include "ui/shell/AppScope.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qf {

class StartErrorPage : public QWidget, public Rebuildable
{
    Q_OBJECT

public:
    // Must be placed under an AppScope before rebuild() runs.
    explicit StartErrorPage(QWidget* parent = nullptr);

    // Shows the state's start failure; nothing to show leaves the page empty.
    void rebuild() override;

private:
    void startFresh();

    QLabel* m_title;
    QLabel* m_what;
    QLabel* m_where;
    QLabel* m_refused;
    QPushButton* m_fresh;
    QPushButton* m_quit;
    QLabel* m_technicalTitle;
    QPlainTextEdit* m_technical;
};

} // namespace qf
