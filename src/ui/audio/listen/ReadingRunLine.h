#pragma once
// The line that shows the running recorded-book download anywhere on the library screen: which
// book and chapter, how many books wait, a Stop button and the progress. Empty while none runs.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qf {

class AppState;
class ReadingDownloads;

class ReadingRunLine : public QWidget
{
    Q_OBJECT

public:
    ReadingRunLine(AppState& state, ReadingDownloads& downloads, QWidget* parent = nullptr);

    void refresh();

private:
    AppState& m_state;
    ReadingDownloads& m_downloads;
    QLabel* m_text;
    QPushButton* m_stop;
    QProgressBar* m_progress;
};

} // namespace qf
