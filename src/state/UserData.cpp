/*
 * Measures, exports and merges the user database, through a store that comes later by attach and
 * host callbacks for the work around it. A merge runs in a fixed order: import, settle, then tell
 * the facets.
 */
#include "state/UserData.h"

#include <exception>

#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/sql/DatabaseBytes.h"

using namespace Qt::StringLiterals;

namespace qf {

UserData::UserData(UserDataHost host) : m_host(std::move(host)) {}

void UserData::attach(UserStore& user)
{
    m_user = &user;
}

std::optional<qint64> UserData::bytesOnDevice() const
{
    return m_user ? dbBytes(&m_user->db()) : std::nullopt;
}

std::optional<QString> UserData::backupText()
{
    if (!m_user)
        return std::nullopt;
    // Saved before the export, so the text is read from a store that is up to date.
    m_host.save();
    return m_user->exportJson();
}

BackupIntake UserData::bringIn(const QString& text)
{
    BackupIntake intake;
    if (!m_user)
        return intake;
    try {
        intake.added = m_user->importJson(text);
    } catch (const std::exception&) {
        // One transaction: nothing of the text was kept.
        return intake;
    }
    intake.outcome = BackupIntake::Outcome::Merged;
    intake.oldNotes = m_user->oldNotes();
    try {
        m_host.settle();
    } catch (const std::exception& e) {
        // The merge stands; only the settling after it went wrong.
        reportException(e, u"settings import"_s);
        intake.outcome = BackupIntake::Outcome::MergedThenFailed;
    }
    // Runs even when settling threw, because the merged rows are already in the store.
    m_host.merged();
    return intake;
}

} // namespace qf
