#pragma once
// The home page until the shell with its tabs takes its place: the start view while the start
// runs, the start error (selectable) when it failed, a notice when no Bible is open, and otherwise
// the reading screen.

#include <QWidget>

#include "ui/shell/AppScope.h"

class QLabel;
class QPlainTextEdit;

namespace qf {

class ReaderScreen;

class PlainHome : public QWidget, public Rebuildable
{
    Q_OBJECT

public:
    // Must be placed under an AppScope before rebuild() runs.
    explicit PlainHome(QWidget* parent = nullptr);

    void rebuild() override;

private:
    void showReader(bool shown);

    QLabel* m_title;
    QLabel* m_status;
    QLabel* m_edition;
    QPlainTextEdit* m_error;
    ReaderScreen* m_reader;
};

} // namespace qf
