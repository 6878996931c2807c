#pragma once
// What the lower layers use of the application state: the text lookup, the primary language, an
// open edition's own interface texts and the place text. The application state implements it;
// tests use a fake.

#include <optional>

#include <QMap>
#include <QString>

#include "state/texts/InterfaceTexts.h"

namespace qf {

class StateServices
{
public:
    virtual ~StateServices() = default;

    // The interface text of a key in the interface language, "{name}" placeholders filled; the key
    // itself when no table has it. Never fails.
    virtual QString t(const QString& key, const QMap<QString, QString>& values = {}) const = 0;
    // The same with values of any type, in their text form.
    QString t(const QString& key, const TextParams& params) const
    {
        QMap<QString, QString> values;
        for (const auto& [name, value] : params)
            values.insert(name, value.toString());
        return t(key, values);
    }
    // The two-letter code of the primary language ("en").
    virtual QString primaryLanguage() const = 0;
    // The open edition of that language's own text for the key; nothing when the edition is not open
    // or has no such text.
    virtual std::optional<QString> editionString(const QString& language, const QString& key) const = 0;
    // Where the user is ("start", "reader en genesis 1", ...), for diagnostics.
    virtual QString errorPlace() const = 0;
};

} // namespace qf
