#pragma once
// The page "What the app sends and receives": the send queue of feedback, reports and notices with
// Send now, the user's notes that failed to reach the site, and every network request of this run
// (newest first on the page, oldest first when copied) with copy and clear; and a way to the
// problem reports. It follows the request list, the notes and the settings as they change.

#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace qf {

class Notes;
class Openers;
class RequestLogList;
class Settings;
class StateServices;
struct MirrorFields;

class CommunicationScreen : public QWidget
{
    Q_OBJECT

public:
    // What it is given outlives the page; `openers` open the publish page and the problem reports.
    CommunicationScreen(Notes& notes, const Settings& settings, const MirrorFields& fields, const StateServices& texts,
                        Openers& openers, QWidget* parent = nullptr);

    // The log as copied: each request's sentence and technical line, oldest first, an empty line
    // between them.
    static QString copiedLog(const StateServices& texts);

private:
    void refresh();
    void refreshLog();
    void sendNow();
    QString t(const QString& key) const;

    Notes& m_notes;
    const MirrorFields& m_fields;
    const StateServices& m_texts;
    Openers& m_openers;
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
