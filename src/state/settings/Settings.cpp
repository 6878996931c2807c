/*
 * Keeps the user store, the mirror fields and the listeners in step. A typical setter writes the
 * store, then the field, then emits settingChanged and notifies the host, so an error from the
 * store leaves the field and the listeners untouched. Until attach is called, reads give nothing
 * and writes are dropped, though most setters still change their field. In the other direction,
 * readMirror fills a field from the stored text. A start mirror holds a copy of some settings and
 * follows the store through its onSetting hook, and applyImportedSettings brings all of this up to
 * date after an import.
 */
#include "state/settings/Settings.h"

#include <exception>
#include <type_traits>
#include <utility>
#include <variant>

#include <QSet>

#include "data/packs/Library.h"
#include "data/user/MirrorFields.h"
#include "data/user/UserStore.h"
#include "platform/diagnostics/ProblemRecord.h"
#include "platform/diagnostics/SessionLog.h"
#include "platform/net/NetGate.h"
#include "state/packs/DatabaseKeeper.h"

using namespace Qt::StringLiterals;

namespace qf {

Settings::Settings(MirrorFields& fields, const DatabaseKeeper& keeper, SettingsHost host)
    : m_fields(fields), m_keeper(keeper), m_host(std::move(host))
{
}

void Settings::attach(UserStore& user)
{
    // Only the pointer is kept, so the store has to outlive its use here. Nothing is read yet; the
    // read methods have to be called afterwards.
    m_user = &user;
}

std::optional<QString> Settings::setting(const QString& key) const
{
    UserStore* user = m_user;
    if (!user)
        return std::nullopt;
    return user->setting(key);
}

void Settings::setSetting(const QString& key, const QString& value)
{
    if (UserStore* user = m_user)
        user->setSetting(key, value);
}

void Settings::change(Setting key, const QString& value)
{
    // Without a store nothing is announced either. This path does not touch the mirror field.
    if (!m_user)
        return;
    setSetting(key, value);
    Q_EMIT settingChanged(key);
    m_host.notify();
}

QMap<QString, QString> Settings::storedSettings() const
{
    UserStore* user = m_user;
    return user ? user->allSettings() : QMap<QString, QString>();
}

void Settings::clearSetting(Setting key)
{
    if (UserStore* user = m_user)
        user->clearSetting(key);
}

bool Settings::onOff(Setting key, bool fallback) const
{
    // The qualifier is needed because the member of the same name hides the free function.
    return qf::onOff(setting(key), fallback);
}

bool Settings::storedSwitch(Setting key) const
{
    // Flags and switches differ when nothing is stored: a flag is on, a switch takes its own
    // fallback.
    if (settingRow(key).type == SettingType::Flag)
        return flagOn(setting(key));
    return qf::onOff(setting(key), switchFallback(key));
}

// The parallel list is filtered by fields.primary, so the primary has to be in the fields before
// Parallel is read.
void Settings::readMirror(Setting key)
{
    const SettingRow& row = settingRow(key);
    const std::optional<QString> stored = setting(key);
    MirrorFields& fields = m_fields;
    // The type of the member pointer in the row picks the parser. A slot type without a branch
    // compiles and leaves its field unread, so a new field type needs a branch here.
    std::visit(
        [&](auto slot) {
            using Slot = decltype(slot);
            if constexpr (std::is_same_v<Slot, bool MirrorFields::*>)
                fields.*slot = qf::onOff(stored, switchFallback(key));
            else if constexpr (std::is_same_v<Slot, double MirrorFields::*>)
                // A stored scale of 0, below 0 or not a number reads as 1.0.
                fields.*slot = readTextScale(stored);
            else if constexpr (std::is_same_v<Slot, int MirrorFields::*>)
                fields.*slot = readKeepDays(stored);
            else if constexpr (std::is_same_v<Slot, ThemeMode MirrorFields::*>)
                fields.*slot = readTheme(stored);
            else if constexpr (std::is_same_v<Slot, ParallelLayout MirrorFields::*>)
                fields.*slot = readLayout(stored);
            else if constexpr (std::is_same_v<Slot, CharForms MirrorFields::*>)
                fields.*slot = readCharForms(stored);
            else if constexpr (std::is_same_v<Slot, QString MirrorFields::*>)
                fields.*slot = row.type == SettingType::Choice ? chosenOrDefault(row, stored)
                                                               : stored.value_or(row.fallback.toString());
            else if constexpr (std::is_same_v<Slot, QStringList MirrorFields::*>)
                fields.*slot = readParallel(stored, fields.primary);
        },
        row.mirror);
}

QString Settings::t(const QString& key) const
{
    return m_host.t(key);
}

// --- Reading the choices ---

void Settings::readShowChoices()
{
    for (const Setting key : {Setting::Layout, Setting::TextScale, Setting::TagMarks, Setting::HeatMap,
                              Setting::HelpIcons, Setting::ParagraphMode, Setting::BarAutohide, Setting::TimeUtc})
        readMirror(key);
}

void Settings::readRecordChoices()
{
    readMirror(Setting::CheckOnStart);
    readLetterChoices();
    readMirror(Setting::ProblemRecordOn);
    readMirror(Setting::ProblemKeepDays);
    // Passes on the two fields just read, so it has to follow them.
    wireProblemRecord();
    readThemeChoice();
}

void Settings::readLetterChoices()
{
    readMirror(Setting::RedLetters);
    readMirror(Setting::CharForms);
}

void Settings::readThemeChoice()
{
    readMirror(Setting::Theme);
}

void Settings::wireProblemRecord()
{
    // The session log follows the switch even when no problem record is installed.
    sessionLog().setKeep(m_fields.problemRecordOn);
    ProblemRecord* record = installedProblemRecord();
    if (!record)
        return;
    // The days go in before the switch, so the record does not turn on with an outdated number.
    record->setKeepDays(m_fields.problemKeepDays);
    record->setOn(m_fields.problemRecordOn);
    UserStore* user = m_user;
    if (!user)
        return;
    // Both callbacks hold the plain pointer to the store, which therefore has to stay alive as
    // long as the record may call them.
    record->attachStore([user] { return user->setting(Setting::ProblemRecord); },
                        [user](const QString& text) { user->setSetting(Setting::ProblemRecord, text); });
}

// --- Start mirror ---

void Settings::startMirror()
{
    try {
        // Needs an attached store.
        UserStore* user = m_user;
        // Starts from an empty mirror, so a second call after an import leaves no earlier values
        // behind.
        m_mirror = StartMirror();
        const QMap<QString, QString> stored = user->settingsOf(StartMirror::keys());
        for (auto it = stored.begin(); it != stored.end(); ++it)
            m_mirror.set(it.key(), it.value());
        // Set after the copy is filled. The hook holds this object, so the store must not call it
        // once Settings is gone.
        user->onSetting = [this](const QString& key, const QString& value) { onSetting(key, value); };
        writeMirror();
    } catch (const std::exception&) {
        // The mirror only speeds a start on platforms that keep it.
    }
}

void Settings::onSetting(const QString& key, const QString& value)
{
    if (m_mirror.set(key, value))
        writeMirror();
}

void Settings::writeMirror()
{
    // The running primary is filled into a copy only. In m_mirror it would look like a stored
    // value and hide a later change of the field.
    StartMirror copy = m_mirror;
    const QString& primary = settingKey(Setting::Primary);
    if (!copy.value(primary))
        copy.set(primary, m_fields.primary);
    const QString text = copy.encode();
    // This platform's mirror store keeps nothing; the text is only remembered.
    if (m_mirrorText != text)
        m_mirrorText = text;
}

// --- Setters ---

void Settings::storeSwitch(Setting key, bool on)
{
    // The row's type decides the text: on is "1" for a flag and "on" for a switch.
    setSetting(key, settingRow(key).type == SettingType::Flag ? flagText(on) : onOffText(on));
    // Null for a setting without a bool field, which is then only stored and announced. The
    // assignment reads as m_fields.*(*field), since field points to a member pointer.
    if (const auto* field = std::get_if<bool MirrorFields::*>(&settingRow(key).mirror))
        m_fields.** field = on;
    Q_EMIT settingChanged(key);
    m_host.notify();
}

void Settings::setSwitch(Setting key, bool on)
{
    switch (key) {
    case Setting::OfflineMode: {
        // The gate turns first, so transfers stop before anything is written; a refused store
        // turns it back, so gate, field and setting still agree.
        NetGate& gate = NetGate::instance();
        // The earlier state is kept rather than assumed to be the opposite of `on`: if the gate is
        // already offline and storing offline again fails, it has to stay offline.
        const bool before = gate.offline();
        gate.setOffline(on);
        try {
            storeSwitch(key, on);
        } catch (...) {
            // The gate goes back to what the store holds; the caller still sees the error.
            gate.setOffline(before);
            throw;
        }
        return;
    }
    case Setting::KeepLangsOpen:
        storeSwitch(key, on);
        // Asked for only after the switch is stored, and only when an edition is still closed.
        if (on && !m_keeper.closedLangs().isEmpty())
            m_host.openRemainingSoon();
        return;
    case Setting::BarAutohide:
        storeSwitch(key, on);
        // The bar may be hidden at this moment, and with autohide off it has to be visible. The
        // notify inside storeSwitch ran before showBar, so a second one is needed.
        if (!on) {
            m_host.showBar();
            m_host.notify();
        }
        return;
    case Setting::ProblemRecordOn:
        // Spelled out instead of calling storeSwitch, so that the record and the session log are
        // already in their new state when listeners hear of the change.
        setSetting(key, onOffText(on));
        m_fields.problemRecordOn = on;
        wireProblemRecord();
        Q_EMIT settingChanged(key);
        m_host.notify();
        return;
    default:
        // Checked in debug builds only; settings of other types must not come through here.
        Q_ASSERT(settingRow(key).type == SettingType::Switch || settingRow(key).type == SettingType::Flag);
        storeSwitch(key, on);
        return;
    }
}

void Settings::setLayout(ParallelLayout layout)
{
    setSetting(Setting::Layout, layoutText(layout));
    m_fields.layout = layout;
    Q_EMIT settingChanged(Setting::Layout);
    m_host.notify();
}

void Settings::setTextScale(double scale)
{
    // The field keeps the full value while the store gets two decimals: 1.234 is used now and read
    // back as 1.23 at the next start.
    const double usable = usableTextScale(scale);
    setSetting(Setting::TextScale, textScaleText(usable));
    m_fields.textScale = usable;
    Q_EMIT settingChanged(Setting::TextScale);
    m_host.notify();
}

void Settings::setTheme(ThemeMode theme)
{
    setSetting(Setting::Theme, themeText(theme));
    m_fields.theme = theme;
    Q_EMIT settingChanged(Setting::Theme);
    m_host.notify();
}

void Settings::setProblemKeepDays(int days)
{
    // Store, field and record all get the normalised number, so a call with 5 sets 7 in each.
    const int kept = normalKeepDays(days);
    setSetting(Setting::ProblemKeepDays, keepDaysText(kept));
    m_fields.problemKeepDays = kept;
    if (ProblemRecord* record = installedProblemRecord())
        record->setKeepDays(kept);
    // Comes after the field and the record hold the new number, so pruning can go by it.
    m_host.prune();
    Q_EMIT settingChanged(Setting::ProblemKeepDays);
    m_host.notify();
}

void Settings::setCharForms(CharForms forms)
{
    setSetting(Setting::CharForms, charFormsText(forms));
    m_fields.charForms = forms;
    Q_EMIT settingChanged(Setting::CharForms);
    m_host.notify();
}

bool Settings::redFor(const QString& lang) const
{
    return qf::redFor(lang, m_fields.redLetters);
}

// --- The problem record and imports ---

void Settings::deleteProblemRecord()
{
    if (ProblemRecord* record = installedProblemRecord())
        record->clear();
    sessionLog().clear();
    // Writes only when some text is still stored, which can be so when no record is installed to
    // clear it.
    if (!setting(Setting::ProblemRecord).value_or(QString()).isEmpty())
        setSetting(Setting::ProblemRecord, QString());
    Q_EMIT settingChanged(Setting::ProblemRecord);
    m_host.notify();
}

void Settings::applyImportedSettings()
{
    UserStore* user = m_user;
    if (!user)
        return;
    // Runs even when the import brought no settings.
    m_host.settleBookmarks();
    const QSet<QString> imported = user->importedKeys();
    if (imported.isEmpty())
        return;
    const DatabaseKeeper& keeper = m_keeper;
    const auto wasImported = [&imported](Setting key) { return imported.contains(settingKey(key)); };
    // Has to be read before the primary changes below, as that can rewrite the stored list.
    const QString parallelStored = setting(Setting::Parallel).value_or(QString());
    if (wasImported(Setting::Primary)) {
        const QString wanted = setting(Setting::Primary).value_or(m_fields.primary);
        // An imported primary that is not open cannot be shown, so the running one is written back
        // and store and field agree again.
        if (keeper.lang(wanted)) {
            if (wanted != m_fields.primary)
                m_host.setPrimary(wanted);
        } else {
            setSetting(Setting::Primary, m_fields.primary);
        }
    }
    // A new primary alone is reason enough, since the primary is left out of the list: with
    // "en,de" stored and the primary going from en to de, the field changes from de to en.
    if (wasImported(Setting::Parallel) || wasImported(Setting::Primary)) {
        // The imported list, even after the primary switch rewrote it.
        setSetting(Setting::Parallel, parallelStored);
        QStringList parallel = readParallel(parallelStored, m_fields.primary);
        // Editions that are not open are dropped from the field only; the stored list still names
        // them.
        parallel.removeIf([&keeper](const QString& code) { return !keeper.lang(code); });
        m_fields.parallel = parallel;
    }
    readShowChoices();
    readLetterChoices();
    readThemeChoice();
    // Comes after the primary is settled, because writeMirror falls back to that field.
    startMirror();
    // Passing the stored value through setSwitch brings the field along where there is one and
    // announces the change.
    for (const Setting key : {Setting::FeedbackMode, Setting::CheckOnStart})
        if (wasImported(key))
            setSwitch(key, storedSwitch(key));
    m_host.settingsImported(imported);
    if (wasImported(Setting::ProblemKeepDays)) {
        bool isNumber = false;
        const int days = setting(Setting::ProblemKeepDays).value_or(QString()).toInt(&isNumber);
        // A text that is no whole number leaves the current days in force; a number such as 5 is
        // normalised to 7 and stored that way.
        if (isNumber)
            setProblemKeepDays(days);
    }
    announceCarried();
    m_host.notify();
}

void Settings::announceCarried()
{
    // Announces each carried setting whether or not the import contained it, once the fields have
    // been read again.
    for (const SettingRow& row : settingRows())
        if (row.carried)
            Q_EMIT settingChanged(row.id);
}

} // namespace qf

namespace qf {

// --- The internal settings ---

void Settings::setDataBase(const QString& base)
{
    // Without a library nothing is stored, so the setting cannot name a base that is not in use.
    Library* library = m_host.library();
    if (!library)
        return;
    setSetting(Setting::DataBase, base);
    library->setBase(base);
    Q_EMIT settingChanged(Setting::DataBase);
    m_host.notify();
}

void Settings::setCommunitySite(const QString& site)
{
    // A site the host turns down is not announced. This method stores nothing itself.
    if (!m_host.useSite(site))
        return;
    Q_EMIT settingChanged(Setting::CommunitySite);
    m_host.notify();
}

void Settings::resetInternalSettings()
{
    // Goes first because setSwitch writes a value; clearing afterwards removes it, so the setting
    // ends up missing rather than stored as off.
    if (m_fields.keepLangsOpen)
        setSwitch(Setting::KeepLangsOpen, false);
    clearSetting(Setting::KeepLangsOpen);
    clearSetting(Setting::DataBase);
    if (Library* library = m_host.library())
        library->setBase(Library::siteBase(Library::defaultBase()));
    // Called before the setting is cleared, so that anything the host stores on the way is removed
    // too.
    m_host.useSite(std::nullopt);
    clearSetting(Setting::CommunitySite);
    // Announced only after all three are cleared, so a listener that reads any of them finds the
    // final state.
    for (const Setting key : {Setting::KeepLangsOpen, Setting::DataBase, Setting::CommunitySite})
        Q_EMIT settingChanged(key);
    m_host.notify();
}

} // namespace qf
