#pragma once
// The line that shows the running recorded-book download anywhere on the library screen: which
// book and chapter, how many books wait, a Stop button and the progress. Empty while none runs.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qf {

class DatabaseKeeper;
class Reading;
class ReadingDownloads;
class StateServices;
struct MirrorFields;

class ReadingRunLine : public QWidget
{
    Q_OBJECT

public:
    // The book names are those of the primary edition (`fields`), else of the one `reading` holds.
    ReadingRunLine(const StateServices& texts, const DatabaseKeeper& databases, const Reading& reading,
                   const MirrorFields& fields, ReadingDownloads& downloads, QWidget* parent = nullptr);

    void refresh();

private:
    const StateServices& m_texts;
    const DatabaseKeeper& m_databases;
    const Reading& m_reading;
    const MirrorFields& m_fields;
    ReadingDownloads& m_downloads;
    QLabel* m_text;
    QPushButton* m_stop;
    QProgressBar* m_progress;
};

} // namespace qf
