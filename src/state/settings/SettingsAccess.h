#pragma once
// How the state models read and write the user's settings without holding the user store: three
// functions the owner hands in (UserStore::setting, setSetting and clearSetting in the program).

#include <functional>
#include <optional>

#include <QString>

namespace qf {

class UserStore;

struct SettingsAccess
{
    // The stored value; nothing when unset. May throw (a store fault).
    std::function<std::optional<QString>(const QString& key)> read;
    // Stores the value. May throw.
    std::function<void(const QString& key, const QString& value)> write;
    // Deletes the key. May throw.
    std::function<void(const QString& key)> clear;
};

// The store's own settings operations; valid as long as the store.
SettingsAccess settingsAccessOf(UserStore& store);

} // namespace qf
