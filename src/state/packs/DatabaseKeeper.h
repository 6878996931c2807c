#pragma once
// The open read-only data packs: at most one core pack and one edition per installed language.
// Decides which are opened at start (the primary and parallel editions, the core possibly put off
// behind the first page), opens the rest on demand or one at a time later, and closes and reopens
// everything around an install. Every close raises the generation, so work begun before it can
// tell that its result is stale. Opening errors are reported, never thrown.

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "data/scripture/LangDb.h"
#include "state/packs/CoreLink.h"

namespace qf {

class SqlPlatform;

class DatabaseKeeper
{
public:
    struct Hooks
    {
        std::function<std::optional<QString>(const QString& key)> setting;
        std::function<void(const QString& key, const QString& value)> setSetting;
        // Runs for every edition put into the open set.
        std::function<void(LangDb& edition)> opened;
        // The comment sections of the open core (or of the cached summary); may stay empty.
        std::function<void(const QList<CoreSection>& sections)> useSections;
        GlyphCheck glyphCheck;
        // A read of an open pack found its file damaged (by name, such as "lang_en.sqlite"). Runs
        // inside that read, before its error is thrown: it may only take note and act later.
        std::function<void(const QString& name)> damaged;
    };

    // `platform` must outlive the keeper and be initialised before anything is opened.
    DatabaseKeeper(SqlPlatform& platform, Hooks hooks, CoreOpener coreOpener = openCoreReader);
    ~DatabaseKeeper();
    DatabaseKeeper(const DatabaseKeeper&) = delete;
    DatabaseKeeper& operator=(const DatabaseKeeper&) = delete;

    // The codes of the "lang_<code>.sqlite" names, in the given order.
    static QStringList langCodesIn(const QStringList& names);
    // The languages opened first: the primary when installed, the installed parallel codes in
    // order; when neither, "en" if installed, else the first code.
    static QStringList firstLangs(const QStringList& codes, const QString& primary, const QStringList& parallel);

    // Closes everything, then opens the first languages and the core, the core put off when
    // `coreLater`, some language opens first and a core file is installed (or `baseBehind`). The
    // other installed languages become closed. A listing failure is thrown (QfError).
    void openFirst(const QString& primary, const QStringList& parallel, bool coreLater, bool baseBehind = false);
    // Closes everything, then opens the core and every installed language.
    void reloadAll();
    // Opens an installed closed language; true when it is open afterwards. A language that is not
    // installed gives false without touching any file; one that fails to open is dropped from the
    // readable languages until the next reopening.
    bool ensureOpen(const QString& code);
    // Opens the put-off core now; nothing when it was not put off.
    void openCoreNow();
    // Closes every pack, raises the generation and releases a put-off core.
    void closeAll();

    // Reads the setting "core_small" (the core's books, build stamp and sections) so that book
    // lists work while the core is put off. A bad value leaves an empty cache.
    void readCoreSmall();

    // The open edition of a code; null when it is not open.
    LangDb* lang(const QString& code) const;
    // The open codes in opening order.
    const QStringList& openLangs() const { return m_order; }
    // Installed but closed codes, sorted.
    QStringList closedLangs() const;
    // Open and closed codes, sorted, without repeats.
    QStringList readableLangs() const;
    CoreData* core() const { return m_core.get(); }
    bool coreDeferred() const { return m_coreDeferred; }
    int generation() const { return m_generation; }
    // Core open or put off, and at least one language open.
    bool hasData() const;
    bool datasetsClosed() const;
    // The core's books: from the open core, else from "core_small".
    const QList<Book>& cachedBooks() const { return m_cachedBooks; }
    const QString& cachedCoreBuild() const { return m_cachedCoreBuild; }

private:
    void openLang(const QString& code);
    // The pack opened read-only, its damage told to the hook.
    SqlDatabase openWatched(const QString& name);
    void openCore(const QStringList& names);
    void keepCoreSmall(CoreData& core, const QList<CoreSection>& sections);

    SqlPlatform& m_platform;
    Hooks m_hooks;
    CoreOpener m_coreOpener;
    std::map<QString, std::unique_ptr<LangDb>> m_langs;
    QStringList m_order;
    QSet<QString> m_closed;
    std::unique_ptr<CoreData> m_core;
    bool m_coreDeferred = false;
    int m_generation = 0;
    QList<Book> m_cachedBooks;
    QString m_cachedCoreBuild;
    QString m_coreSmallText;
};

// The "core_small" text: {"built_at", "books": [[id, name, slug, testament]...], "sections":
// {level: [[anchor, label key]...]}} in this order.
QString coreSmallText(const QString& builtAt, const QList<Book>& books, const QList<CoreSection>& sections);

} // namespace qf
