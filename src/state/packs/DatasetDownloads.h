#pragma once
// The progress of the running download of website packs, which the library screen listens to:
// the requested pack (busy while set), the overall fraction of its install plan, the file being
// fetched with each file's fraction, and the packs of the batch not started yet. Each operation
// emits changed().
//
// The packs facet owns one; PackInstaller drives it.

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

namespace qf {

class DatasetDownloads : public QObject
{
    Q_OBJECT

public:
    explicit DatasetDownloads(QObject* parent = nullptr) : QObject(parent) {}

    // File name of the requested pack being installed; empty when idle.
    const QString& name() const { return m_name; }
    bool busy() const { return !m_name.isEmpty(); }
    double overall() const { return m_overall; } // 0..1
    const QString& current() const { return m_current; }
    const QMap<QString, double>& progress() const { return m_progress; }
    const QSet<QString>& queued() const { return m_queued; }

    void begin(const QString& name);
    void stepTo(const QString& file);
    void moved(const QString& file, double fraction, double overall);
    // Idle again; overall keeps its last value.
    void end();
    void setQueued(QSet<QString> names);
    void unqueue(const QString& name);

Q_SIGNALS:
    void changed();

private:
    QString m_name;
    double m_overall = 0;
    QString m_current;
    QMap<QString, double> m_progress;
    QSet<QString> m_queued;
};

} // namespace qf
