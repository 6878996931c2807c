#pragma once
// The "Problem reports" page: the switches of what the program records about its own problems
// (the problem record, how long it keeps entries, feedback mode), the last unexpected stop, and the
// whole problem report for a chosen span, to copy or share. The page sends nothing. The report is
// built when the page opens and again after each change made on the page.

#include <QWidget>

#include "ui/diagnostics/ProblemReport.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qf {

class Settings;
class SettingsSwitch;
class StateServices;

class TesterReportsScreen : public QWidget
{
    Q_OBJECT

public:
    // The report is gathered from `report`; the switches change `settings`. What they name outlives
    // the page.
    TesterReportsScreen(ReportSources report, Settings& settings, const StateServices& texts,
                        QWidget* parent = nullptr);

    const QString& reportText() const { return m_report; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void remake();
    void copy();
    void askDelete();
    QString t(const QString& key) const;

    ReportSources m_sources;
    Settings& m_settings;
    const StateServices& m_texts;
    bool m_withHistory = false;
    QString m_report;
    SettingsSwitch* m_record;
    QComboBox* m_keep;
    QPushButton* m_delete;
    QWidget* m_lastStop;
    QLabel* m_lastStopLine;
    SettingsSwitch* m_feedback;
    QComboBox* m_range;
    SettingsSwitch* m_history;
    QPlainTextEdit* m_json;
};

// The span's label: "Everything on this device", "The last day", "The last {n} days".
QString daysLabel(const StateServices& texts, const QString& span);

} // namespace qf
