#pragma once
// The backup export: the whole of a reader's own data as one compact JSON text of the format
// "quillfold-user-1" (tags and entries, history, trail, notes, bookmarks, received tag sets, the
// old anchor and the carried settings). It only reads; key fingerprints never leave the file.

#include <functional>

#include <QMap>
#include <QString>

#include "platform/Json.h"

namespace qf {

class UserStore;

class Backup
{
public:
    using Rule = std::function<bool(const QString& value)>;

    static const char* const kFormat; // "quillfold-user-1"

    explicit Backup(UserStore& store);

    // The backup text; with `lines` off "history" and "trail" are empty arrays. Database errors
    // pass on; settings that are not carried or fail their rule are left out silently.
    QString exportJson(bool lines = true);
    // The same as a JSON document.
    Json exportDocument(bool lines = true);

    // The settings that travel in a backup, each with the rule its value must pass; shared with
    // the import.
    static const QMap<QString, Rule>& carriedSettings();
    // Whether the key is carried and the value passes its rule.
    static bool accepts(const QString& key, const QString& value);
    // The form in which a stored setting travels: the value itself, except that "hidden_people"
    // is split into its 8-digit identifiers, each once ("[]" when unreadable).
    static QString carriedForm(const QString& key, const QString& value);

    // The received tag sets as they travel: each set's still existing tags by current name, in the
    // set's order; sets whose tags are all gone are left out.
    Json tagSetsForBackup();

private:
    Json outbox();
    Json settings();

    UserStore& m_store;
};

} // namespace qf
