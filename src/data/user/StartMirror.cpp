/*
 * Holds the start settings in a hash that set() fills and encode() turns into JSON, with
 * startKeys() deciding which keys count and in what order.
 */
#include "data/user/StartMirror.h"

#include "data/user/SettingsTable.h"
#include "platform/Json.h"

namespace qf {

const QStringList& StartMirror::keys()
{
    return startKeys();
}

bool StartMirror::isStartKey(const QString& key)
{
    return keys().contains(key);
}

bool StartMirror::set(const QString& key, const std::optional<QString>& value)
{
    // An absent value differs from an empty text, so storing "" under an unset key is a change,
    // while clearing an unset key is none.
    if (!isStartKey(key) || StartMirror::value(key) == value)
        return false;
    if (value)
        m_values.insert(key, *value);
    else
        m_values.remove(key);
    return true;
}

std::optional<QString> StartMirror::value(const QString& key) const
{
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QString StartMirror::encode() const
{
    Json settings = Json::object();
    for (const QString& key : keys())
        if (auto it = m_values.constFind(key); it != m_values.constEnd())
            settings[toStd(key)] = toStd(*it);
    Json out = Json::object();
    out["v"] = 1;
    out["s"] = std::move(settings);
    return dumpJsonText(out);
}

} // namespace qf
