/*
 * Builds one folded text per history entry and searches it for the query folded the same way, so
 * matching is a plain substring test. Three maps keep the results: verse words by request, entry
 * texts by row key and trail verses by span. Calling prepare on a batch first lets textOf find the
 * verse words already read; otherwise textOf reads them entry by entry. For lines other than trail
 * spans, snippet looks only at words already kept, so it has to come after one of those two.
 */
#include "ui/history/find/HistoryFind.h"

#include <QSet>

#include "data/scripture/CoreDb.h"
#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "data/user/MirrorFields.h"
#include "data/user/UserRecords.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/search/NoteMatch.h"
#include "ui/history/HistoryTexts.h"
#include "ui/history/words/HistoryGloss.h"
#include "ui/history/words/HistoryWords.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kGroup = 60;
// Once the map holds more than this, the next new text empties it whole, so it peaks at 20001
// entries. The spans below follow the same pattern and peak at 401.
constexpr qsizetype kMaxTexts = 20000;
constexpr qsizetype kMaxSpans = 400;
// A match this near the start of a verse shows in the row's own first words.
constexpr int kInView = 60;
const QString kEllipsis = QString(QChar(0x2026));

QString truth(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

CoreDb* openCore(DatabaseKeeper& databases)
{
    CoreData* core = databases.core();
    return core ? core->reader() : nullptr;
}

} // namespace

int historySnippetStart(const QString& raw, int position)
{
    // Position 0 is kept away from lastIndexOf, which takes a start of -1 to mean the last
    // character and would search the whole text.
    const int space = position >= 1 ? int(raw.lastIndexOf(QLatin1Char(' '), position - 1)) : -1;
    // For a match at 70, a space at 65 starts the snippet at 66; if the last space is at 30, the
    // distance is 40 and the snippet starts at 50, inside a word.
    if (space < 0 || position - space >= 40)
        return std::max(0, position - 20);
    return space + 1;
}

HistoryFind::HistoryFind(HistoryLookups lookups, LangWordsSource source)
    : m_lookups(std::move(lookups)), m_source(std::move(source))
{
}

std::unique_ptr<HistoryFind> HistoryFind::over(const HistoryLookups& lookups)
{
    // The word source's callback refers to the keeper itself and not to the `lookups` parameter,
    // so the keeper must outlive the returned object.
    DatabaseKeeper& databases = lookups.databases;
    return std::make_unique<HistoryFind>(
        lookups, LangWordsSource([&databases](const QString& lang) { return databases.lang(lang); }));
}

QString HistoryFind::fold(const QString& lang, const QString& text) const
{
    // Kept texts and queries both pass through here, in this order and with the entry's language.
    // Folding one side differently would make matches fail without an error.
    QString folded = noteFold(text);
    if (LangDb* db = m_lookups.databases.lang(lang)) {
        try {
            const CharFoldMap& map = db->charFold();
            if (!map.isEmpty())
                folded = LangDb::foldChars(folded, map);
        } catch (...) {
            // An unreadable table folds nothing more.
        }
    }
    return folded;
}

QString HistoryFind::rowKey(const HistoryEntry& entry) const
{
    // The two flags at the end tell whether the core and the entry's language are open. A text
    // built while one was closed is therefore not found again after it opens, and a fuller one is
    // built under the new key.
    return QStringList{QString::number(entry.id),
                       QString::number(entry.time.toMSecsSinceEpoch()),
                       entry.extra,
                       entry.scope,
                       m_lookups.fields.primary,
                       truth(openCore(m_lookups.databases) != nullptr),
                       truth(m_lookups.databases.lang(entry.lang) != nullptr)}
        .join(QLatin1Char('|'));
}

std::optional<WordsAsk> HistoryFind::askOf(const HistoryEntry& entry) const
{
    if (entry.kind == HistoryKind::Read)
        return historyWordsAsk(m_lookups.databases, entry);
    if (entry.kind == HistoryKind::Strongs) {
        const HistoryStrongsParts parts = historyStrongsParts(entry);
        if (parts.place && m_lookups.databases.lang(entry.lang))
            return WordsAsk{entry.lang, *parts.place, false};
    }
    return std::nullopt;
}

void HistoryFind::prepare(const QList<HistoryEntry>& entries)
{
    QList<WordsAsk> asks;
    QSet<QString> seen;
    for (const HistoryEntry& entry : entries) {
        const std::optional<WordsAsk> ask = askOf(entry);
        if (!ask)
            continue;
        const QString key = ask->key();
        // Skips requests answered earlier, with or without words, and repeats inside this batch:
        // two lines on the same verse cost one read.
        if (m_verseWords.contains(key) || seen.contains(key))
            continue;
        seen.insert(key);
        asks.append(*ask);
    }
    m_source.lookupInGroups(asks, kGroup, [this](const WordsAsk& ask, const VerseWords* words) {
        // A request without words is stored as an empty value, so that the check above finds its
        // key and does not ask again.
        if (words)
            m_verseWords.insert(ask.key(), Words{fold(ask.lang, words->text), words->text});
        else
            m_verseWords.insert(ask.key(), std::nullopt);
    });
}

QString HistoryFind::textOf(const HistoryEntry& entry)
{
    const QString key = rowKey(entry);
    if (auto found = m_texts.constFind(key); found != m_texts.constEnd())
        return *found;
    if (m_texts.size() > kMaxTexts)
        m_texts.clear();
    // Covers an entry that no batch has prepared: its words are read now, as a batch of one.
    const std::optional<WordsAsk> ask = askOf(entry);
    if (ask && !m_verseWords.contains(ask->key()))
        prepare({entry});

    QStringList parts{historyTitle(m_lookups, entry)};
    try {
        parts.append(historyVerseLine(m_lookups, entry));
    } catch (...) {
        // Left out.
    }
    switch (entry.kind) {
    case HistoryKind::Read:
        if (LangDb* db = m_lookups.databases.lang(entry.lang); db && entry.native) {
            try {
                parts.append(db->labels().refLabel(*entry.native));
            } catch (...) {
                // Left out.
            }
        }
        break;
    case HistoryKind::Strongs: {
        const HistoryStrongsParts strongs = historyStrongsParts(entry);
        parts.append(strongs.word);
        for (const QString& id : strongs.ids) {
            parts.append(id);
            // The word entry and the gloss have a try each, so a failure in one still leaves the
            // other, and the loop goes on to the next id.
            try {
                if (CoreDb* core = openCore(m_lookups.databases))
                    if (const std::optional<StrongsEntry> known = core->strongs(id))
                        parts << known->lemma << known->translit;
            } catch (...) {
                // Left out.
            }
            try {
                parts.append(historyGloss(m_lookups, id));
            } catch (...) {
                // Left out.
            }
        }
        break;
    }
    case HistoryKind::Search:
        parts.append(entry.extra);
        break;
    default:
        break;
    }
    parts.removeAll(QString());
    QString text = fold(entry.lang, parts.join(QLatin1Char('\n')));
    // Trail verses and verse words are folded already, so they join after the fold above. The
    // newline before each keeps a query typed on one line from matching across the end of one
    // verse and the start of the next.
    if (entry.kind == HistoryKind::Trail)
        for (const TrailVerse& verse : trailVerses(entry))
            text += QLatin1Char('\n') + verse.folded;
    if (ask)
        if (auto words = m_verseWords.constFind(ask->key()); words != m_verseWords.constEnd() && *words)
            text += QLatin1Char('\n') + (*words)->folded;
    m_texts.insert(key, text);
    return text;
}

bool HistoryFind::matches(const HistoryEntry& entry, const QString& query)
{
    if (query.isEmpty())
        return true;
    return textOf(entry).contains(fold(entry.lang, query));
}

QList<HistoryFind::TrailVerse> HistoryFind::trailVerses(const HistoryEntry& entry)
{
    LangDb* db = m_lookups.databases.lang(entry.lang);
    const QString key =
        QStringList{QString::number(entry.id), QString::number(entry.time.toMSecsSinceEpoch()), truth(db != nullptr)}
            .join(QLatin1Char('|'));
    if (auto found = m_trail.constFind(key); found != m_trail.constEnd())
        return *found;
    // Returned without being kept, unlike a failed read, so an entry with a closed edition or
    // without both ends takes no room in the map.
    if (!db || !entry.native || !entry.nativeTo)
        return {};
    if (m_trail.size() > kMaxSpans)
        m_trail.clear();
    QList<TrailVerse> verses;
    try {
        for (const auto& [place, text] : db->plainRange(*entry.native, *entry.nativeTo))
            verses.append(
                {fold(entry.lang, text), QString::number(place.chapter) + u':' + QString::number(place.verse), text});
    } catch (...) {
        // A failure leaves the span with no verses rather than some of them. The empty list is
        // then kept like a result, so the read is not repeated while its key stays in the map.
        verses.clear();
    }
    m_trail.insert(key, verses);
    return verses;
}

std::optional<QString> HistoryFind::snippet(const HistoryEntry& entry, const QString& query)
{
    if (query.isEmpty())
        return std::nullopt;
    const QString folded = fold(entry.lang, query);
    if (entry.kind == HistoryKind::Trail) {
        const QList<TrailVerse> verses = trailVerses(entry);
        for (qsizetype i = 0; i < verses.size(); ++i) {
            const TrailVerse& verse = verses.at(i);
            const int position = int(verse.folded.indexOf(folded));
            if (position < 0)
                continue;
            // Only the first verse of the span counts as in view; a match near the start of a
            // later verse still gets a snippet.
            if (i == 0 && position < kInView)
                return std::nullopt;
            // Positions are found in the folded text but cut from the raw one, which works only
            // while both have the same length. Otherwise the whole verse is shown. With equal
            // lengths, a match at 85 in verse 3:16 after a space at 84 gives "3:16 …" and the text
            // from 85 on.
            if (verse.folded.size() != verse.raw.size() || position < kInView)
                return verse.place + u' ' + verse.raw;
            return verse.place + u' ' + kEllipsis + u' ' + verse.raw.mid(historySnippetStart(verse.raw, position));
        }
        return std::nullopt;
    }
    const std::optional<WordsAsk> ask = askOf(entry);
    if (!ask)
        return std::nullopt;
    // Nothing is read here: an entry whose words are not kept gets no snippet. Where folding
    // changed the length there is none either, as the position could not be carried over to the
    // raw text.
    auto words = m_verseWords.constFind(ask->key());
    if (words == m_verseWords.constEnd() || !*words || (*words)->folded.size() != (*words)->raw.size())
        return std::nullopt;
    // A query that is not in the verse gives -1, which falls under the same limit as a match
    // already in view.
    const int position = int((*words)->folded.indexOf(folded));
    if (position < kInView)
        return std::nullopt;
    return kEllipsis + u' ' + (*words)->raw.mid(historySnippetStart((*words)->raw, position));
}

} // namespace qf
