#pragma once
// What one edition says about Strong's numbers: the units tagged with an id and their counts, the
// edition's gloss, translated lexicon texts and senses, and how its text renders an id. Owned by
// its LangDb; nothing is cached. Database errors reach the caller. A pack may carry the rendering
// tables and the related families worked out when it was built (tables "rendering" and
// "related"); they are read instead of being counted again. The families behind typed words are
// found by a search (data/search/WordFamilies).

#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "data/scripture/SearchScope.h"

namespace qf {

class LangDb;

struct WordFamily
{
    QString id;
    int sampleHits = 0; // sample units in which a matching word carries the id
    int total = 0;      // all tag rows of the id in the edition
    QStringList forms;  // up to five folded forms carrying the id, commonest first

    friend bool operator==(const WordFamily&, const WordFamily&) = default;
};

// How an edition renders one Strong's id.
struct RenderingTable
{
    QList<std::pair<QString, int>> rows; // folded word -> counted units rendering the id with it; most first
    bool capped = false;                 // more tag rows than the cap: the counts cover the first units only
    QStringList forms;                   // per row, the commonest printed form of its folded word

    // The display form of row i: its printed form when not empty, else its folded word.
    QString shown(qsizetype i) const;

    friend bool operator==(const RenderingTable&, const RenderingTable&) = default;
};

// Two texts of a lexicon row (derivation and definition, or name meaning and notes); empty when absent.
struct LexTexts
{
    QString first;
    QString second;

    friend bool operator==(const LexTexts&, const LexTexts&) = default;
};

// The rendering caps a pack stores its tables for: a word study's own, and its related numbers'.
inline constexpr int kRenderingCap = 1500;
inline constexpr int kRelatedRenderingCap = 200;

class EditionLexicon
{
public:
    explicit EditionLexicon(LangDb& edition);

    // Units tagged with the id, in text order, at most `limit`, with their King James places.
    QList<Unit> occurrences(const QString& id, int limit, const SearchScope& scope = {});
    // Book -> tagged units; the scope's book set is left out.
    BookCounts occurrenceCounts(const QString& id, const SearchScope& scope = {});
    // All tag rows of the id.
    int occurrenceCount(const QString& id);
    // At most 40 ids whose gloss contains the text ("%" and "_" removed), shortest gloss first.
    QStringList searchGloss(const QString& text);

    // The edition's short meaning of the id, or nothing. Throws QfError(Type) for a NULL text.
    std::optional<QString> gloss(const QString& id);
    // (derivation, definition); empty without table lex or a row.
    LexTexts lex(const QString& id);
    // (name meaning, notes); empty unless lex has the column name_meaning.
    LexTexts lexExtras(const QString& id);
    // (derivation, definition) of a related entry; empty without table lex or a row.
    LexTexts xcell(const QString& id);
    // The sense outline in stored order; empty without table lex.
    QList<SenseLine> senses(const QString& id);
    // The words of the native verse that render the id; empty without a row, a column "words" or a
    // value. Throws QfError(Type) for a value that is not text.
    QString renderingWords(const Ref& place, const QString& id);
    // How the first `cap` tagged units render the id: the stored table for a stored cap, else counted.
    RenderingTable renderings(const QString& id, int cap = kRenderingCap);
    // The same, always counted from the units (what a pack stores).
    RenderingTable countRenderings(const QString& id, int cap);
    // The related families stored for the id (maybe none); nothing when the pack stores none.
    std::optional<QList<WordFamily>> storedRelated(const QString& id);
    bool storesRenderings();
    bool storesRelated();

private:
    // The pack never changes while open: the last few occurrence lists are kept as read.
    struct KeptOccurrences
    {
        QString id;
        int limit = 0;
        SearchScope scope;
        QList<Unit> units;
    };
    static constexpr int kKeptOccurrences = 4;

    QList<Unit> readOccurrences(const QString& id, int limit, const SearchScope& scope);

    std::optional<RenderingTable> storedRenderings(const QString& id, int cap);

    LangDb& m_edition;
    QList<KeptOccurrences> m_keptOccurrences; // newest first
    std::optional<bool> m_storesRenderings;
    std::optional<bool> m_storesRelated;
};

// The words of a unit as the edition counts them: its tagged words, made into runs in an edition
// written in characters.
QList<Word> editionWords(LangDb& edition, const Unit& unit);

// One word of an edition as printed: edge punctuation and Hebrew accents gone (points stay); for
// "fr" also an elided article and up to two clitics, in any case. Letter case stays.
QString printedForm(const QString& word, const QString& lang);

} // namespace qf
