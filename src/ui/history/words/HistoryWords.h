#pragma once
// The first words of the verses history lines point to, fetched cheaply while a long list scrolls:
// requests made during one turn of the event loop are gathered and answered together after it, in
// groups of 60 (one statement per language per group), then one answered() tells the rows. One for the
// program's state; its cache keeps the 300 answers used last. Also the words switch and the
// request of a line.

#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QSet>

#include "ui/history/words/LangWordsSource.h"
#include "ui/history/words/UseOrderCache.h"
#include "ui/history/words/WordsAsk.h"

namespace qf {

class DatabaseKeeper;
class Settings;
struct HistoryEntry;

class HistoryWords : public QObject
{
    Q_OBJECT

public:
    explicit HistoryWords(LangWordsSource source, QObject* parent = nullptr);

    // The instance over the open editions (texts capped at 400 characters).
    static std::unique_ptr<HistoryWords> over(DatabaseKeeper& databases);

    // Asks for the words unless they are known or asked already; the answer comes after this turn
    // of the event loop.
    void want(const WordsAsk& ask);
    // Answers every pending request now. A group whose lookup fails is remembered as without words.
    void flush();

    struct Known
    {
        bool known = false;              // answered (with words or without)
        std::optional<VerseWords> words; // none: not known yet, or the verse has no words
    };
    // The answer so far; a known answer becomes the most recently used.
    Known peek(const WordsAsk& ask);

    bool pending() const { return !m_pending.isEmpty(); }

Q_SIGNALS:
    // Answers came in; lines waiting for them should show them.
    void answered();

private:
    LangWordsSource m_source;
    UseOrderCache<std::optional<VerseWords>> m_cache;
    QList<WordsAsk> m_pending;
    QSet<QString> m_pendingKeys;
    bool m_scheduled = false;
};

// On unless the setting "history_words" is "off".
bool historyWordsOn(const Settings& settings);
// Stores "on" or "off" and notifies.
void setHistoryWordsOn(Settings& settings, bool on);

// The request for a read line's or trail span's verse (a read line without the verse mark "v", or
// at verse 0, asks for its chapter's first verse); none for other kinds, lines without an edition
// place, or languages that are not open.
std::optional<WordsAsk> historyWordsAsk(DatabaseKeeper& databases, const HistoryEntry& entry);

// The whole verse, uncapped and not cached; none when the edition has no words there.
std::optional<VerseWords> wholeVerse(DatabaseKeeper& databases, const WordsAsk& ask);

} // namespace qf
