#pragma once
// The page "What the app sends and receives": the send queue of feedback, reports and notices with
// Send now, the user's notes that failed to reach the site, and every network request of this run
// (newest first on the page, oldest first when copied) with copy and clear; and a way to the
// problem reports. It follows the request list and the state as they change.

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace qf {

class AppState;
class RequestLogList;

class CommunicationScreen : public QWidget
{
    Q_OBJECT

public:
    // `state` outlives the page.
    explicit CommunicationScreen(AppState& state, QWidget* parent = nullptr);

    // The log as copied: each request's sentence and technical line, oldest first, an empty line
    // between them.
    static QString copiedLog(const AppState& state);

private:
    void refresh();
    void refreshLog();
    void sendNow();
    QString t(const QString& key) const;

    AppState& m_state;
    bool m_sending = false;
    QLabel* m_nothing;
    QLabel* m_waiting;
    QWidget* m_sendRow;
    QPushButton* m_send;
    QLabel* m_offline;
    QLabel* m_failed;
    QPushButton* m_publish;
    QToolButton* m_copy;
    QToolButton* m_clear;
    QLabel* m_empty;
    RequestLogList* m_log;
};

} // namespace qf
