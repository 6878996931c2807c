#pragma once
// The lookup behind AppState::t: the primary edition's own texts, the built-in result-count table,
// the first-run table, the English edition, the built-in English table, and finally the key itself;
// then the named placeholders are filled. Never fails and keeps no cache.

#include <functional>
#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QVariant>

namespace qf {

// Named placeholder values, applied in order; a value's text form replaces every "{name}".
using TextParams = QList<std::pair<QString, QVariant>>;

struct TextSources
{
    QString primary; // two-letter code of the primary language
    std::function<std::optional<QString>(const QString& key)> primaryEdition;
    std::function<std::optional<QString>(const QString& lang, const QString& key)> firstRun;
    std::function<std::optional<QString>(const QString& key)> englishEdition; // only while English is open
};

QString lookupText(const TextSources& sources, const QString& key, const TextParams& params = {});

// Each entry in turn replaces every "{name}"; a placeholder without a value stays.
QString fillPlaceholders(QString text, const TextParams& params);

// The built-in translations of "app.results_n" for ten languages.
std::optional<QString> resultCountText(const QString& key, const QString& lang);

} // namespace qf
