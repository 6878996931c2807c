/*
 * Converts text in steps, each replacing phrases first and single characters second. The
 * simplified form runs on the output of the traditional step, so it depends on both tables.
 * Character maps are filled on first use, so converting changes the object and concurrent calls
 * need a lock.
 */
#include "data/records/ScriptForms.h"

#include <algorithm>

namespace qf {

ScriptForms::ScriptForms(const QList<std::pair<QString, std::pair<QString, QString>>>& rows)
{
    for (const auto& [stepName, pair] : rows)
        m_steps[stepName].append(pair);
    for (Pairs& pairs : m_steps) {
        // Longest first, so a short source cannot break up a longer phrase containing it.
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    }
}

QString ScriptForms::forms(const QString& text, const QString& form)
{
    if (form == QLatin1String("print") || text.isEmpty() || m_steps.isEmpty())
        return text;
    const QString traditional = applyStep(text, QStringLiteral("trad"));
    if (form == QLatin1String("simp"))
        return applyStep(traditional, QStringLiteral("simp"));
    return traditional;
}

QString ScriptForms::applyStep(const QString& text, const QString& step)
{
    QString current = text;
    const auto phrases = m_steps.constFind(step + QStringLiteral("_phrase"));
    if (phrases != m_steps.constEnd()) {
        // Pairs run one after another, so a later pair, and then the character map, also acts on
        // text already replaced.
        for (const auto& [source, target] : *phrases) {
            // An empty source would insert the target between every character.
            if (!source.isEmpty())
                current.replace(source, target);
        }
    }
    const QHash<char32_t, QString>& map = charMap(step);
    if (map.isEmpty())
        return current;
    QString result;
    result.reserve(current.size());
    qsizetype i = 0;
    while (i < current.size()) {
        // Characters above U+FFFF take two units, as U+20000 is D840 DC00; an unpaired surrogate
        // is looked up alone.
        const bool pair =
            current.at(i).isHighSurrogate() && i + 1 < current.size() && current.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(current.at(i), current.at(i + 1)) : current.at(i).unicode();
        const auto found = map.constFind(code);
        if (found != map.constEnd())
            result.append(found.value());
        else
            result.append(current.mid(i, pair ? 2 : 1));
        i += pair ? 2 : 1;
    }
    return result;
}

const QHash<char32_t, QString>& ScriptForms::charMap(const QString& step)
{
    auto cached = m_charMaps.constFind(step);
    if (cached != m_charMaps.constEnd())
        return *cached;
    QHash<char32_t, QString> map;
    for (const auto& [source, target] : m_steps.value(step)) {
        const QList<uint> codes = source.toUcs4();
        // Longer sources are skipped here. For a repeated character the last row read wins.
        if (codes.size() == 1)
            map.insert(codes.first(), target);
    }
    // An empty map is cached too. The reference holds only until another step is inserted.
    return *m_charMaps.insert(step, map);
}

} // namespace qf
