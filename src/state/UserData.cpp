#include "state/UserData.h"

#include <exception>

#include "data/user/UserStore.h"
#include "platform/ErrorReport.h"
#include "platform/sql/DatabaseBytes.h"
#include "state/AppState.h"
#include "state/Lifecycle.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/bookmarks/Tags.h"
#include "state/history/History.h"
#include "state/notes/Notes.h"
#include "state/settings/Settings.h"

using namespace Qt::StringLiterals;

namespace qf {

UserData::UserData(AppState& state) : m_state(state) {}

std::optional<qint64> UserData::bytesOnDevice() const
{
    UserStore* user = m_state.user();
    return user ? dbBytes(&user->db()) : std::nullopt;
}

std::optional<QString> UserData::backupText()
{
    UserStore* user = m_state.user();
    if (!user)
        return std::nullopt;
    m_state.lifecycle().saveUserData(true);
    return user->exportJson();
}

BackupIntake UserData::bringIn(const QString& text)
{
    BackupIntake intake;
    UserStore* user = m_state.user();
    if (!user)
        return intake;
    try {
        intake.added = user->importJson(text);
    } catch (const std::exception&) {
        // One transaction: nothing of the text was kept.
        return intake;
    }
    intake.outcome = BackupIntake::Outcome::Merged;
    intake.oldNotes = user->oldNotes();
    try {
        m_state.settings().applyImportedSettings();
        m_state.notes().linkImportedNotes();
        m_state.history().forgetBackSteps();
    } catch (const std::exception& e) {
        // The merge stands; only the settling after it went wrong.
        reportException(e, u"settings import"_s);
        intake.outcome = BackupIntake::Outcome::MergedThenFailed;
    }
    // A backup brought in may have changed everything the store holds.
    Q_EMIT m_state.tags().tagsChanged();
    Q_EMIT m_state.notes().notesChanged();
    Q_EMIT m_state.bookmarks().bookmarksChanged();
    m_state.history().announceLineMoves();
    m_state.announceStoreMoves();
    return intake;
}

} // namespace qf
