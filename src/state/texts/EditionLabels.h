#pragma once
// The names of languages for menus, chips and reports: an open edition's own label and version,
// else the ones remembered in the setting "lang_names" (kept when a pack is closed or removed),
// else the interface's translated name, else the code in upper case.

#include <functional>
#include <optional>
#include <utility>

#include <QList>
#include <QString>

namespace qf {

class DatabaseKeeper;
class LangDb;

class EditionLabels
{
public:
    struct Hooks
    {
        std::function<std::optional<QString>(const QString& key)> setting;
        std::function<void(const QString& key, const QString& value)> setSetting;
        // The interface text of a key (the key itself when none has it).
        std::function<QString(const QString& key)> text;
    };

    // `keeper` must outlive the labels.
    EditionLabels(const DatabaseKeeper& keeper, Hooks hooks);

    // The open edition's meta "label" (else its code as stored), the remembered label, the
    // translated name, or the code in upper case.
    QString langLabel(const QString& code) const;
    // The text of "lang.name.<code>" when some table has one that is not blank; else nothing.
    std::optional<QString> langMenuName(const QString& code) const;
    // The open edition's version, the remembered one, or the code in upper case.
    QString langVersion(const QString& code) const;
    // The label (or `own` when not blank) with the translated name after " · " when both are
    // known and differ.
    QString langNamesBoth(const QString& code, const std::optional<QString>& own = std::nullopt) const;

    // Remembers an open edition's label and version.
    void rememberName(LangDb& edition);
    // Remembers a carried or listed pack's label and version; ignored when either is blank.
    void rememberListed(const QString& code, const QString& label, const QString& version);
    // Stores one record and rewrites "lang_names" when it changed.
    void keepNames(const QString& code, const QString& label, const QString& version);

private:
    using Names = QList<std::pair<QString, std::pair<QString, QString>>>;

    const Names& names() const;
    const std::pair<QString, QString>* remembered(const QString& code) const;

    const DatabaseKeeper& m_keeper;
    Hooks m_hooks;
    mutable std::optional<Names> m_names;
};

} // namespace qf
