#pragma once
// The release notes page: a heading per release ("1.0 · 2026-11-26"), then one bullet per change,
// newest release first. Its texts are fixed English, not text keys.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace qf {

class StateServices;

struct WhatsNewEntry
{
    QString version;
    QString date; // year-month-day
    QStringList lines;
    bool operator==(const WhatsNewEntry&) const = default;
};

// The releases of this program, newest first.
const QList<WhatsNewEntry>& whatsNewEntries();

class WhatsNewScreen : public QWidget
{
    Q_OBJECT

public:
    // `texts` must outlive the page.
    WhatsNewScreen(const StateServices& texts, const QString& title, const QList<WhatsNewEntry>& entries,
                   QWidget* parent = nullptr);
};

} // namespace qf
