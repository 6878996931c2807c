/*
 * Finds a language's name or version by trying one source after another, and keeps the remembered
 * ones in a list loaded from the setting on first use. Lookups and updates share that list, so a
 * name remembered now is seen by the next lookup without another read of the setting. An update
 * changes the list first, then writes all of it back as one JSON object.
 */
#include "state/texts/EditionLabels.h"

#include <exception>

#include "data/scripture/LangDb.h"
#include "data/user/SettingsTable.h"
#include "platform/Json.h"
#include "state/packs/DatabaseKeeper.h"

using namespace Qt::StringLiterals;

namespace qf {

EditionLabels::EditionLabels(const DatabaseKeeper& keeper, Hooks hooks) : m_keeper(keeper), m_hooks(std::move(hooks)) {}

const EditionLabels::Names& EditionLabels::names() const
{
    if (m_names)
        return *m_names;
    // Set to an empty list before the setting is read, so an unset, throwing or unparsable setting
    // counts as no names and is not read again.
    m_names.emplace();
    std::optional<QString> stored;
    try {
        if (m_hooks.setting)
            stored = m_hooks.setting(settingKey(Setting::LangNames));
    } catch (const std::exception&) {
        stored.reset();
    }
    if (!stored)
        return *m_names;
    const std::optional<Json> parsed = parseJson(*stored);
    if (!parsed || !parsed->is_object())
        return *m_names;
    auto textOf = [](const Json& value) {
        return value.is_string() ? fromStd(value.get<std::string>()) : fromStd(value.dump());
    };
    for (auto it = parsed->begin(); it != parsed->end(); ++it) {
        // Takes only two-item arrays: {"de": ["Deutsch", 3]} gives the label "Deutsch" and the
        // version "3", while a lone string or a longer array is skipped.
        if (it.value().is_array() && it.value().size() == 2)
            m_names->append({fromStd(it.key()), {textOf(it.value()[0]), textOf(it.value()[1])}});
    }
    return *m_names;
}

const std::pair<QString, QString>* EditionLabels::remembered(const QString& code) const
{
    for (const auto& entry : names()) {
        if (entry.first == code)
            return &entry.second;
    }
    return nullptr;
}

QString EditionLabels::langLabel(const QString& code) const
{
    if (const LangDb* edition = m_keeper.lang(code))
        return edition->meta().value(u"label"_s, edition->lang());
    if (const auto* record = remembered(code))
        return record->first;
    if (const std::optional<QString> name = langMenuName(code))
        return *name;
    return code.toUpper();
}

std::optional<QString> EditionLabels::langMenuName(const QString& code) const
{
    if (!m_hooks.text)
        return std::nullopt;
    const QString key = u"lang.name."_s + code;
    const QString text = m_hooks.text(key);
    if (text == key || text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

QString EditionLabels::langVersion(const QString& code) const
{
    if (const LangDb* edition = m_keeper.lang(code))
        return edition->version();
    if (const auto* record = remembered(code))
        return record->second;
    return code.toUpper();
}

QString EditionLabels::langNamesBoth(const QString& code, const std::optional<QString>& own) const
{
    const QString label = own && !own->trimmed().isEmpty() ? own->trimmed() : langLabel(code);
    const std::optional<QString> name = langMenuName(code);
    if (!name)
        return label;
    if (name->compare(label, Qt::CaseInsensitive) == 0)
        return label;
    // langLabel() gives the bare code only when there is no translated name, so here such a label
    // came from `own`, an edition or a record. "DE" with "German" gives "German"; "Deutsch" gives
    // "Deutsch · German".
    if (label == code.toUpper())
        return *name;
    return label + u" \u00b7 "_s + *name;
}

void EditionLabels::rememberName(LangDb& edition)
{
    keepNames(edition.lang(), edition.meta().value(u"label"_s, edition.lang()), edition.version());
}

void EditionLabels::rememberListed(const QString& code, const QString& label, const QString& version)
{
    if (code.isEmpty() || label.trimmed().isEmpty() || version.trimmed().isEmpty())
        return;
    keepNames(code, label.trimmed(), version.trimmed());
}

void EditionLabels::keepNames(const QString& code, const QString& label, const QString& version)
{
    // Called for its loading alone: m_names must be filled before the next line uses it, and the
    // rewrite below must carry the names already stored.
    names();
    Names& all = *m_names;
    const std::pair<QString, QString> record{label, version};
    bool found = false;
    for (auto& entry : all) {
        if (entry.first != code)
            continue;
        // An unchanged record ends here, so remembering the same edition again costs no write.
        if (entry.second == record)
            return;
        entry.second = record;
        found = true;
        break;
    }
    if (!found)
        all.append({code, record});
    Json stored = Json::object();
    for (const auto& entry : all)
        stored[toStd(entry.first)] = Json::array({toStd(entry.second.first), toStd(entry.second.second)});
    try {
        if (m_hooks.setSetting)
            m_hooks.setSetting(settingKey(Setting::LangNames), dumpJsonText(stored));
    } catch (const std::exception&) {
        // The names are kept for this run; the next remembered name writes them again.
    }
}

} // namespace qf
