/*
 * Holds the connections to the core pack and the language packs and decides when each is opened.
 * openFirst opens the chosen languages and may put off the core, ensureOpen and openCoreNow open
 * what was left, and reloadAll opens everything listed. A code is in m_langs once open, in
 * m_closed while it waits, and in neither after its opening failed. A summary of the core goes
 * through the settings hooks, so that readCoreSmall can supply books and sections before the core
 * is open.
 */
#include "state/packs/DatabaseKeeper.h"

#include <algorithm>
#include <exception>

#include <QRegularExpression>

#include "data/user/SettingsTable.h"
#include "platform/ErrorReport.h"
#include "platform/Json.h"
#include "platform/SqlPlatform.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

const QString kCoreName = u"core.sqlite"_s;

QString fileOf(const QString& code)
{
    return u"lang_"_s + code + u".sqlite"_s;
}

// Reads back the "sections" object that coreSmallText writes, so the two must change together.
// Parts of another shape are skipped: {"a":[["x","k"],["y"]],"b":3} gives the one section (a, x,
// k).
QList<CoreSection> sectionsFromJson(const Json& object)
{
    QList<CoreSection> sections;
    if (!object.is_object())
        return sections;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().is_array())
            continue;
        for (const Json& pair : it.value()) {
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                sections.append(CoreSection{fromStd(it.key()), fromStd(pair[0].get<std::string>()),
                                            fromStd(pair[1].get<std::string>())});
        }
    }
    return sections;
}

} // namespace

QString coreSmallText(const QString& builtAt, const QList<Book>& books, const QList<CoreSection>& sections)
{
    Json root = Json::object();
    root["built_at"] = toStd(builtAt);
    Json list = Json::array();
    for (const Book& book : books)
        list.push_back(Json::array({book.id, toStd(book.name), toStd(book.slug), toStd(book.testament)}));
    root["books"] = std::move(list);
    Json levels = Json::object();
    for (const CoreSection& section : sections) {
        // Indexing creates a null for a level not met before, which then becomes an array.
        // Sections (a, x, k1) and (a, y, k2) end as "a": [["x","k1"],["y","k2"]], in the order
        // given.
        Json& level = levels[toStd(section.level)];
        if (level.is_null())
            level = Json::array();
        level.push_back(Json::array({toStd(section.anchor), toStd(section.labelKey)}));
    }
    root["sections"] = std::move(levels);
    return dumpJsonText(root);
}

DatabaseKeeper::DatabaseKeeper(SqlPlatform& platform, Hooks hooks, CoreOpener coreOpener)
    : m_platform(platform), m_hooks(std::move(hooks)), m_coreOpener(std::move(coreOpener))
{
}

DatabaseKeeper::~DatabaseKeeper() = default;

QStringList DatabaseKeeper::langCodesIn(const QStringList& names)
{
    // \A and \z bind the pattern to the whole name: lang_de.sqlite gives de, while lang_.sqlite
    // and lang_de.sqlite.tmp give nothing.
    static const QRegularExpression pattern(u"\\Alang_(.+)\\.sqlite\\z"_s);
    QStringList codes;
    for (const QString& name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch())
            codes.append(match.captured(1));
    }
    return codes;
}

// Keeps the installed ones of the wanted codes, primary first and without repeats, and falls back
// to one code if none is left. With de, en, fr installed, primary it and parallel fr, it, fr give
// just fr; with no parallel codes the result is en.
QStringList DatabaseKeeper::firstLangs(const QStringList& codes, const QString& primary, const QStringList& parallel)
{
    QStringList first;
    if (codes.contains(primary))
        first.append(primary);
    for (const QString& code : parallel) {
        if (code != primary && codes.contains(code) && !first.contains(code))
            first.append(code);
    }
    if (first.isEmpty() && !codes.isEmpty())
        first.append(codes.contains(u"en"_s) ? u"en"_s : codes.first());
    return first;
}

void DatabaseKeeper::openFirst(const QString& primary, const QStringList& parallel, bool coreLater, bool baseBehind)
{
    closeAll();
    const QStringList names = m_platform.listDatasets();
    const QStringList codes = langCodesIn(names);
    const QStringList first = firstLangs(codes, primary, parallel);
    // The core is put off only if there is a language to read meanwhile and the core is on disk or
    // still being installed; otherwise it is dealt with now, absent or not.
    if (coreLater && !first.isEmpty() && (names.contains(kCoreName) || baseBehind))
        m_coreDeferred = true;
    else
        openCore(names);
    QStringList tried = first;
    for (const QString& code : first)
        openLang(code);
    // When every chosen edition failed, one other installed edition keeps the start readable.
    if (m_langs.empty()) {
        // The codes that have just failed are left out, and a single further one is tried, en if
        // it is there.
        QStringList rest;
        for (const QString& code : codes)
            if (!tried.contains(code))
                rest.append(code);
        for (const QString& code : firstLangs(rest, QString(), {})) {
            tried.append(code);
            openLang(code);
        }
    }
    // Only untried codes can be opened later. A failed one stays out of m_closed, so ensureOpen
    // answers false for it without another attempt.
    for (const QString& code : codes) {
        if (!tried.contains(code))
            m_closed.insert(code);
    }
}

void DatabaseKeeper::reloadAll()
{
    closeAll();
    const QStringList names = m_platform.listDatasets();
    openCore(names);
    for (const QString& code : langCodesIn(names))
        openLang(code);
}

bool DatabaseKeeper::ensureOpen(const QString& code)
{
    if (m_langs.count(code) > 0)
        return true;
    if (!m_closed.contains(code))
        return false;
    // Opening is synchronous here, so two callers can never race for one file.
    openLang(code);
    // Removed even when the opening failed, so a bad pack is tried and reported once and not at
    // each call.
    m_closed.remove(code);
    return m_langs.count(code) > 0;
}

void DatabaseKeeper::openCoreNow()
{
    if (!m_coreDeferred)
        return;
    // Cleared before the listing, so that after a failure hasData() no longer counts on a core to
    // come.
    m_coreDeferred = false;
    QStringList names;
    try {
        names = m_platform.listDatasets();
    } catch (const std::exception& error) {
        reportException(error, u"open core"_s);
        return;
    }
    openCore(names);
}

void DatabaseKeeper::closeAll()
{
    // Tells an openCore still under way that its result is out of date.
    ++m_generation;
    m_closed.clear();
    m_coreDeferred = false;
    if (m_core) {
        m_core->close();
        m_core.reset();
    }
    // An edition's connection closes with it.
    m_langs.clear();
    m_order.clear();
}

void DatabaseKeeper::openLang(const QString& code)
{
    try {
        auto edition = std::make_unique<LangDb>(code, openWatched(fileOf(code)), m_hooks.glyphCheck);
        // The edition is stored before the hook runs, so the hook can find it through lang(). If
        // the hook throws, that is reported and the edition stays open.
        LangDb& kept = *edition;
        m_langs[code] = std::move(edition);
        if (!m_order.contains(code))
            m_order.append(code);
        if (m_hooks.opened)
            m_hooks.opened(kept);
    } catch (const std::exception& error) {
        reportException(error, u"open lang_"_s + code);
    }
}

SqlDatabase DatabaseKeeper::openWatched(const QString& name)
{
    SqlDatabase db = m_platform.openDataset(name);
    // The callback holds copies of the hook and the name, so it does not depend on this object.
    if (m_hooks.damaged)
        db.watchForDamage([damaged = m_hooks.damaged, name] { damaged(name); });
    return db;
}

void DatabaseKeeper::openCore(const QStringList& names)
{
    const int generation = m_generation;
    std::unique_ptr<CoreData> core;
    QList<CoreSection> sections;
    if (names.contains(kCoreName)) {
        try {
            core = m_coreOpener(openWatched(kCoreName));
            sections = core->commentSections();
        } catch (const std::exception& error) {
            if (core)
                core->close();
            core.reset();
            sections.clear();
            reportException(error, u"open core"_s);
        }
    }
    // If closeAll ran while the pack was being opened, the new core is closed and dropped; keeping
    // it would undo that close.
    if (generation != m_generation) {
        if (core)
            core->close();
        return;
    }
    m_core = std::move(core);
    // Called with an empty list too when the core is absent or failed, which replaces the sections
    // handed over earlier.
    if (m_hooks.useSections)
        m_hooks.useSections(sections);
    if (m_core)
        keepCoreSmall(*m_core, sections);
}

void DatabaseKeeper::keepCoreSmall(CoreData& core, const QList<CoreSection>& sections)
{
    try {
        const QString text = coreSmallText(core.builtAt(), core.books(), sections);
        // The text doubles as a fingerprint: when it equals the one last read or kept, the setting
        // is not written again.
        if (text == m_coreSmallText)
            return;
        m_coreSmallText = text;
        m_cachedBooks = core.books();
        m_cachedCoreBuild = core.builtAt();
        if (m_hooks.setSetting)
            m_hooks.setSetting(settingKey(Setting::CoreSmall), text);
    } catch (const std::exception&) {
        // The summary only speeds the next start; a failed write costs nothing else.
    }
}

// The caches are filled only after each row has passed, so one malformed row leaves them empty
// instead of half filled.
void DatabaseKeeper::readCoreSmall()
{
    m_cachedBooks.clear();
    m_cachedCoreBuild.clear();
    QString text;
    try {
        if (m_hooks.setting)
            text = m_hooks.setting(settingKey(Setting::CoreSmall)).value_or(QString());
    } catch (const std::exception&) {
        text.clear();
    }
    // Remembered even if it turns out not to parse, since keepCoreSmall compares the open core's
    // text with it.
    m_coreSmallText = text;
    if (text.isEmpty())
        return;
    const std::optional<Json> parsed = parseJson(text);
    if (!parsed || !parsed->is_object())
        return;
    QList<Book> books;
    const Json& list = parsed->contains("books") ? (*parsed)["books"] : Json::array();
    if (!list.is_array())
        return;
    for (const Json& row : list) {
        if (!row.is_array() || row.size() != 4 || !row[0].is_number_integer())
            return;
        // A value that is not a string is kept as its JSON text, so the number 7 becomes "7".
        auto textOf = [](const Json& value) {
            return value.is_string() ? fromStd(value.get<std::string>()) : fromStd(value.dump());
        };
        books.append(Book{row[0].get<int>(), textOf(row[1]), textOf(row[2]), textOf(row[3])});
    }
    m_cachedBooks = books;
    m_cachedCoreBuild = jsonString(*parsed, "built_at");
    if (m_hooks.useSections)
        m_hooks.useSections(sectionsFromJson(parsed->contains("sections") ? (*parsed)["sections"] : Json::object()));
}

// The keeper owns the edition: the pointer ends with closeAll, so callers should ask again after a
// reload.
LangDb* DatabaseKeeper::lang(const QString& code) const
{
    const auto it = m_langs.find(code);
    return it == m_langs.end() ? nullptr : it->second.get();
}

QStringList DatabaseKeeper::closedLangs() const
{
    QStringList codes(m_closed.begin(), m_closed.end());
    // A QSet has no fixed order, so sorting keeps the result the same from call to call.
    std::sort(codes.begin(), codes.end());
    return codes;
}

QStringList DatabaseKeeper::readableLangs() const
{
    QStringList codes = m_order;
    for (const QString& code : m_closed) {
        if (!codes.contains(code))
            codes.append(code);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

// A deferred core counts as present, so the first page can start on the languages alone.
bool DatabaseKeeper::hasData() const
{
    return (m_core || m_coreDeferred) && !m_langs.empty();
}

// Not the opposite of hasData(): with the core open and no language, both are false.
bool DatabaseKeeper::datasetsClosed() const
{
    return !m_core && !m_coreDeferred && m_langs.empty();
}

} // namespace qf
