/*
 * Finds an interface text by trying its sources in a fixed order and stopping at the first that
 * answers, then fills in the placeholders. lookupText runs the chain, with resultCountText as one
 * link and fillPlaceholders as the last step for whichever text was found. An empty string counts
 * as an answer; only std::nullopt passes the question on.
 */
#include "state/texts/InterfaceTexts.h"

#include <QHash>

#include "state/texts/EnglishTexts.h"

namespace qf {

std::optional<QString> resultCountText(const QString& key, const QString& lang)
{
    if (key != QLatin1String("app.results_n"))
        return std::nullopt;
    static const QHash<QString, QString> texts = {
        {QStringLiteral("ar"), QStringLiteral("النتائج: {n}")},
        {QStringLiteral("de"), QStringLiteral("Ergebnisse: {n}")},
        {QStringLiteral("es"), QStringLiteral("Resultados: {n}")},
        {QStringLiteral("fr"), QStringLiteral("Résultats : {n}")},
        {QStringLiteral("he"), QStringLiteral("תוצאות: {n}")},
        {QStringLiteral("pl"), QStringLiteral("Wyniki: {n}")},
        {QStringLiteral("pt"), QStringLiteral("Resultados: {n}")},
        {QStringLiteral("ru"), QStringLiteral("Результатов: {n}")},
        {QStringLiteral("uk"), QStringLiteral("Результатів: {n}")},
        {QStringLiteral("zh"), QStringLiteral("共 {n} 筆結果")},
    };
    const auto it = texts.constFind(lang);
    if (it == texts.constEnd())
        return std::nullopt;
    return *it;
}

QString fillPlaceholders(QString text, const TextParams& params)
{
    // Later entries also see what earlier ones put in: with a = "{b}" and b = 1, "{a}" becomes
    // "{b}" and then "1".
    for (const auto& [name, value] : params)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value.toString());
    return text;
}

QString lookupText(const TextSources& sources, const QString& key, const TextParams& params)
{
    std::optional<QString> text;
    if (sources.primaryEdition)
        text = sources.primaryEdition(key);
    if (!text)
        text = resultCountText(key, sources.primary);
    if (!text && sources.firstRun)
        text = sources.firstRun(sources.primary, key);
    if (!text && sources.englishEdition)
        text = sources.englishEdition(key);
    if (!text)
        text = builtInEnglish(key);
    // A key that no source knows becomes the text itself, and its placeholders are filled too.
    return fillPlaceholders(text.value_or(key), params);
}

} // namespace qf
