#pragma once
// Finds history lines and reading-trail spans by what they show and by the words of the verses
// they point to, ignoring case and accents, and cuts the piece of a verse a match lies in. Each
// entry's folded text is built once and kept; verse words are read for whole batches in a few
// statements. One for the program's state; interface thread only. Failures while reading words,
// trail verses, verse lines or glosses are swallowed: the text is built from what remains.

#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>

#include "ui/history/HistoryLookups.h"
#include "ui/history/words/LangWordsSource.h"
#include "ui/history/words/WordsAsk.h"

namespace qf {

struct HistoryEntry;

// Where a snippet of `raw` starts for a match at `position`: just after the last space before the
// match when it lies fewer than 40 units back, else 20 units before the match (never below 0).
int historySnippetStart(const QString& raw, int position);

class HistoryFind
{
public:
    // One verse of a trail span: its folded text, "chapter:verse" and its text as stored.
    struct TrailVerse
    {
        QString folded;
        QString place;
        QString raw;
    };

    HistoryFind(HistoryLookups lookups, LangWordsSource source);

    // The instance reading whole verses of the open editions.
    static std::unique_ptr<HistoryFind> over(const HistoryLookups& lookups);

    // True for an empty query, or when the entry's text holds the query folded for its language.
    // The screen passes the query trimmed and in lower case.
    bool matches(const HistoryEntry& entry, const QString& query);
    // The entry's folded searchable text, built once per row key.
    QString textOf(const HistoryEntry& entry);
    // Reads the verse words of a batch not known yet, 60 requests per statement.
    void prepare(const QList<HistoryEntry>& entries);
    // A short piece of the verse where the query lies; none when the match is near the start
    // (already in view) or the text cannot be cut safely.
    std::optional<QString> snippet(const HistoryEntry& entry, const QString& query);
    // The request whose words belong to the entry: a read line's verse, a word line's own place in
    // an open edition; none for other kinds and for spans.
    std::optional<WordsAsk> askOf(const HistoryEntry& entry) const;
    // noteFold, then the edition's own character folding when the language is open.
    QString fold(const QString& lang, const QString& text) const;
    // The verses of a span, read once per span.
    QList<TrailVerse> trailVerses(const HistoryEntry& entry);
    // Everything the entry's text depends on, joined with "|".
    QString rowKey(const HistoryEntry& entry) const;

    qsizetype keptTexts() const { return m_texts.size(); }
    qsizetype keptSpans() const { return m_trail.size(); }

private:
    struct Words
    {
        QString folded;
        QString raw;
    };

    HistoryLookups m_lookups;
    LangWordsSource m_source;
    QHash<QString, std::optional<Words>> m_verseWords;
    QHash<QString, QString> m_texts;
    QHash<QString, QList<TrailVerse>> m_trail;
};

} // namespace qf
