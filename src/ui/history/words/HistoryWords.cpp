#include "ui/history/words/HistoryWords.h"

#include <QTimer>

#include "data/user/SettingsTable.h"
#include "data/user/UserRecords.h"
#include "state/AppState.h"
#include "state/StateAttachments.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/settings/Settings.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kGroup = 60;
constexpr std::size_t kCached = 300;
constexpr int kFirstWordsChars = 400;

LangWordsSource::Editions openEditions(const AppState& state)
{
    return [&state](const QString& lang) { return state.databases().lang(lang); };
}

} // namespace

HistoryWords::HistoryWords(LangWordsSource source, QObject* parent) : QObject(parent), m_source(std::move(source)) {}

HistoryWords& HistoryWords::of(AppState& state)
{
    return state.attachments().get<HistoryWords>(
        [&state] { return std::make_unique<HistoryWords>(LangWordsSource(openEditions(state), kFirstWordsChars)); });
}

void HistoryWords::want(const WordsAsk& ask)
{
    const QString key = ask.key();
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
    if (m_pending.isEmpty())
        return;
    const QList<WordsAsk> asks = std::exchange(m_pending, {});
    m_pendingKeys.clear();
    m_source.lookupInGroups(asks, kGroup, [this](const WordsAsk& ask, const VerseWords* words) {
        m_cache.put(ask.key(), words ? std::optional<VerseWords>(*words) : std::nullopt);
    });
    m_cache.trim(kCached);
    Q_EMIT answered();
}

HistoryWords::Known HistoryWords::peek(const WordsAsk& ask)
{
    if (const std::optional<VerseWords>* words = m_cache.use(ask.key()))
        return {true, *words};
    return {};
}

bool historyWordsOn(const AppState& state)
{
    return state.settings().setting(Setting::HistoryWords) != u"off"_s;
}

void setHistoryWordsOn(AppState& state, bool on)
{
    state.settings().change(Setting::HistoryWords, on ? u"on"_s : u"off"_s);
}

std::optional<WordsAsk> historyWordsAsk(const AppState& state, const HistoryEntry& entry)
{
    if (entry.kind != HistoryKind::Read && entry.kind != HistoryKind::Trail)
        return std::nullopt;
    if (!entry.native)
        return std::nullopt;
    const bool chapterStart = entry.kind == HistoryKind::Read && !(entry.extra == u"v"_s && entry.native->verse > 0);
    if (!state.databases().lang(entry.lang))
        return std::nullopt;
    return WordsAsk{entry.lang, *entry.native, chapterStart};
}

std::optional<VerseWords> wholeVerse(const AppState& state, const WordsAsk& ask)
{
    const LangWordsSource source(openEditions(state));
    const QHash<QString, VerseWords> found = source.lookup({ask});
    auto words = found.constFind(ask.key());
    if (words == found.constEnd())
        return std::nullopt;
    return *words;
}

} // namespace qf
