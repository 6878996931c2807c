/*
 * Keeps a copy of the settings named in keys() and encodes them as compact JSON text. set()
 * reports whether anything changed, so a caller can tell when a new encode() is worthwhile.
 */
#include "platform/StartMirror.h"

#include "platform/Json.h"

namespace qf {

const QStringList& StartMirror::keys()
{
    static const QStringList list = {
        QStringLiteral("primary"),         QStringLiteral("parallel"),   QStringLiteral("last_loc"),
        QStringLiteral("keep_langs_open"), QStringLiteral("theme"),      QStringLiteral("text_scale"),
        QStringLiteral("paragraph_mode"),  QStringLiteral("layout"),     QStringLiteral("tag_marks"),
        QStringLiteral("heat_map"),        QStringLiteral("help_icons"), QStringLiteral("bar_autohide"),
        QStringLiteral("red_letters"),     QStringLiteral("char_forms"),
    };
    return list;
}

bool StartMirror::isStartKey(const QString& key)
{
    return keys().contains(key);
}

bool StartMirror::set(const QString& key, const std::optional<QString>& value)
{
    // Comparing optionals also covers removal: clearing a key that is not there counts as no
    // change. The class name is needed because the parameter hides the method value().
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
    // Walking keys() rather than m_values fixes the member order, so equal settings give equal
    // text. With just theme set to "dark" the result is {"v":1,"s":{"theme":"dark"}}; with none,
    // "s" is an empty object.
    for (const QString& key : keys())
        if (auto it = m_values.constFind(key); it != m_values.constEnd())
            settings[toStd(key)] = toStd(*it);
    Json out = Json::object();
    out["v"] = 1;
    out["s"] = std::move(settings);
    return dumpJsonText(out);
}

} // namespace qf
