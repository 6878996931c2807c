#pragma once
// The reader's own data taken as a whole: its size on the device, the backup text of it, and
// bringing a backup in with everything the program settles after it. Before the start made the user
// store there is nothing to measure, save or merge into.

#include <functional>
#include <optional>

#include <QString>

namespace qf {

class UserStore;

// What bringing a backup in asks of the rest of the state, all on the interface thread.
struct UserDataHost
{
    // Saves the user data now.
    std::function<void()> save;
    // Settles the program after a merge: the carried settings, the sent notes, the history steps.
    // May throw; the merge stands.
    std::function<void()> settle;
    // A merge may have changed everything the store holds: every facet over it tells its change.
    std::function<void()> merged;
};

// How bringing a backup in went.
struct BackupIntake
{
    enum class Outcome
    {
        // Not a backup this program reads, or no user data yet: nothing changed.
        Refused,
        Merged,
        // Merged, but settling the program after it failed (reported).
        MergedThenFailed,
    };
    Outcome outcome = Outcome::Refused;
    int added = 0;    // rows brought in
    int oldNotes = 0; // notes of an older form among them
};

class UserData
{
public:
    explicit UserData(UserDataHost host);

    // Takes the new user store.
    void attach(UserStore& user);

    // Bytes the user database takes; nothing before the store exists or when it cannot be read.
    std::optional<qint64> bytesOnDevice() const;
    // Saves the user data, then gives its backup text; nothing before the store exists. Throws what
    // the store throws.
    std::optional<QString> backupText();
    // Merges the backup text (one transaction: all or nothing), then settles the settings, the
    // bookmarks, the sent notes and the history steps. After a merge sends tagsChanged,
    // notesChanged, bookmarksChanged and a settingChanged for every carried setting.
    BackupIntake bringIn(const QString& text);

private:
    UserDataHost m_host;
    UserStore* m_user = nullptr;
};

} // namespace qf
