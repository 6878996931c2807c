#pragma once
// The two pack records kept in the settings: "removed_on_purpose" (file names the user removed,
// sorted, joined with ",") so a carried pack is not put back, and "download_queue" (a JSON array of
// the downloads asked for and not yet tried) so the library can offer them again after a restart.
// Both are best effort: unreadable values read as empty, failed writes are ignored.
//
// The packs facet owns one over its user store; PackInstaller and BaseInstaller use it.

#include <QSet>
#include <QString>
#include <QStringList>

#include "state/settings/SettingsAccess.h"

namespace qf {

class PackSettings
{
public:
    explicit PackSettings(SettingsAccess settings) : m_settings(std::move(settings)) {}

    QSet<QString> removedOnPurpose() const;
    // Adds (on) or removes the name; writes only when the set changed.
    void setRemovedOnPurpose(const QString& name, bool on);

    // The queue in the order queued; empty when unset or unreadable.
    QStringList unfinishedDownloads() const;
    // Appends the names not queued yet.
    void queueDownloads(const QStringList& names);
    void unqueueDownload(const QString& name);
    void clearUnfinishedDownloads();
    // "" for an empty list, else the JSON array.
    void writeUnfinished(const QStringList& list);

private:
    SettingsAccess m_settings;
};

} // namespace qf
