/*
 * Gives pages their interface texts without a state: a key is looked up in the built-in English
 * table and its placeholders are filled. A test can set the primary language to act as another
 * one, but the texts stay English.
 */
#pragma once
// Interface texts for pages tested without the application state: the built-in English table.

#include "state/StateServices.h"
#include "state/texts/EnglishTexts.h"
#include "state/texts/InterfaceTexts.h"

namespace qf::test {

class EnglishTextsOnly : public StateServices
{
public:
    // A key missing from the table comes back as its own text.
    QString t(const QString& key, const QMap<QString, QString>& values = {}) const override
    {
        TextParams params;
        for (auto it = values.begin(); it != values.end(); ++it)
            params.append({it.key(), it.value()});
        return fillPlaceholders(builtInEnglish(key).value_or(key), params);
    }
    QString primaryLanguage() const override { return primary; }
    std::optional<QString> editionString(const QString&, const QString&) const override { return std::nullopt; }
    QString errorPlace() const override { return QStringLiteral("test"); }

    QString primary = QStringLiteral("en");
};

} // namespace qf::test
