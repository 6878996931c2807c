/*
 * Wraps a user store in three closures that hold it by reference, so every copy of the result
 * works on that store.
 */
#include "state/settings/SettingsAccess.h"

#include "data/user/UserStore.h"

namespace qf {

SettingsAccess settingsAccessOf(UserStore& store)
{
    SettingsAccess access;
    access.read = [&store](const QString& key) { return store.setting(key); };
    access.write = [&store](const QString& key, const QString& value) { store.setSetting(key, value); };
    access.clear = [&store](const QString& key) { store.clearSetting(key); };
    return access;
}

} // namespace qf
