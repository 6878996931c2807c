/*
 * Gathers requests for verse words and answers them in batches. A request passes from want() into
 * the pending list, and a zero timer runs flush(), which looks the list up through the source,
 * fills the cache and signals. Rows then read the result with peek(). The free functions turn a
 * history entry into a request, and read a whole verse past the cache.
 */
#include "ui/history/words/HistoryWords.h"

#include <QTimer>

#include "data/user/SettingsTable.h"
#include "data/user/UserRecords.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/settings/Settings.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kGroup = 60;
constexpr std::size_t kCached = 300;
constexpr int kFirstWordsChars = 400;

LangWordsSource::Editions openEditions(DatabaseKeeper& databases)
{
    // Holds the keeper by reference, so the keeper must outlive each source built on this.
    return [&databases](const QString& lang) { return databases.lang(lang); };
}

} // namespace

HistoryWords::HistoryWords(LangWordsSource source, QObject* parent) : QObject(parent), m_source(std::move(source)) {}

std::unique_ptr<HistoryWords> HistoryWords::over(DatabaseKeeper& databases)
{
    return std::make_unique<HistoryWords>(LangWordsSource(openEditions(databases), kFirstWordsChars));
}

void HistoryWords::want(const WordsAsk& ask)
{
    const QString key = ask.key();
    // A verse answered as without words is in the cache too, so it is not looked up again while it
    // stays there.
    if (m_cache.contains(key) || m_pendingKeys.contains(key))
        return;
    m_pending.append(ask);
    m_pendingKeys.insert(key);
    if (!m_scheduled) {
        m_scheduled = true;
        QTimer::singleShot(0, this, &HistoryWords::flush);
    }
}

void HistoryWords::flush()
{
    m_scheduled = false;
    // A direct call to flush() leaves its timer running; the timer then finds nothing pending and
    // sends no second signal.
    if (m_pending.isEmpty())
        return;
    // The list is emptied before the lookup, so a request made from here on starts a new batch
    // with its own timer.
    const QList<WordsAsk> asks = std::exchange(m_pending, {});
    m_pendingKeys.clear();
    m_source.lookupInGroups(asks, kGroup, [this](const WordsAsk& ask, const VerseWords* words) {
        m_cache.put(ask.key(), words ? std::optional<VerseWords>(*words) : std::nullopt);
    });
    // Trimmed once, after all groups: 350 new answers leave the last 300.
    m_cache.trim(kCached);
    Q_EMIT answered();
}

HistoryWords::Known HistoryWords::peek(const WordsAsk& ask)
{
    if (const std::optional<VerseWords>* words = m_cache.use(ask.key()))
        return {true, *words};
    return {};
}

bool historyWordsOn(const Settings& settings)
{
    return settings.setting(Setting::HistoryWords) != u"off"_s;
}

void setHistoryWordsOn(Settings& settings, bool on)
{
    settings.change(Setting::HistoryWords, on ? u"on"_s : u"off"_s);
}

std::optional<WordsAsk> historyWordsAsk(DatabaseKeeper& databases, const HistoryEntry& entry)
{
    if (entry.kind != HistoryKind::Read && entry.kind != HistoryKind::Trail)
        return std::nullopt;
    if (!entry.native)
        return std::nullopt;
    // A read entry marked "v" at verse 16 asks for verse 16; the same entry at verse 0, or without
    // the mark, asks for the chapter's start. A trail entry keeps its own verse.
    const bool chapterStart = entry.kind == HistoryKind::Read && !(entry.extra == u"v"_s && entry.native->verse > 0);
    if (!databases.lang(entry.lang))
        return std::nullopt;
    return WordsAsk{entry.lang, *entry.native, chapterStart};
}

std::optional<VerseWords> wholeVerse(DatabaseKeeper& databases, const WordsAsk& ask)
{
    // Built without a cap, unlike the source in over(), so the text comes back uncut.
    const LangWordsSource source(openEditions(databases));
    const QHash<QString, VerseWords> found = source.lookup({ask});
    auto words = found.constFind(ask.key());
    if (words == found.constEnd())
        return std::nullopt;
    return *words;
}

} // namespace qf
