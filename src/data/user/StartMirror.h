#pragma once
// The application's current values of the fourteen start settings, encoded as one JSON text
// {"v": 1, "s": {...}} that the application state keeps after every change of a setting.

#include <optional>

#include <QHash>
#include <QString>
#include <QStringList>

namespace qf {

class StartMirror
{
public:
    // The keys the settings table marks for the start mirror, in its order.
    static const QStringList& keys();
    static bool isStartKey(const QString& key);

    // Stores a start key's value; true when it changed. Other keys are ignored (false).
    bool set(const QString& key, const std::optional<QString>& value);
    std::optional<QString> value(const QString& key) const;

    // {"v":1,"s":{...}} with the start keys that have a value, in the fixed order.
    QString encode() const;

private:
    QHash<QString, QString> m_values;
};

} // namespace qf
