#pragma once
// Reads the plain texts of many verses at once: one statement per language for a whole group of
// requests, every value bound. A failing language gives no words and no error.

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "ui/history/words/WordsAsk.h"

namespace qf {

class LangDb;

class LangWordsSource
{
public:
    // The open edition of a code, or null.
    using Editions = std::function<LangDb*(const QString& lang)>;

    // `maxChars`: texts longer than this many UTF-16 units keep that many code points; none keeps
    // whole verses.
    explicit LangWordsSource(Editions editions, std::optional<int> maxChars = std::nullopt);

    // Request key to words, only for requests that found words. Requests of closed languages and of
    // a language whose query fails give nothing.
    QHash<QString, VerseWords> lookup(const QList<WordsAsk>& asks) const;
    // Looks the requests up a group of `group` at a time and tells each one's words, or null where
    // none were found; a group whose lookup throws is told as without words.
    void lookupInGroups(const QList<WordsAsk>& asks, int group,
                        const std::function<void(const WordsAsk& ask, const VerseWords* words)>& each) const;

private:
    void native(LangDb& db, const QList<WordsAsk>& asks, QHash<QString, VerseWords>& answers) const;
    VerseWords words(LangDb& db, const QString& tagged) const;

    Editions m_editions;
    std::optional<int> m_maxChars;
};

} // namespace qf
