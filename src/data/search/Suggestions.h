#pragma once
// Did-you-mean for the typed words an edition does not know: words of the edition's full-text
// vocabulary within one or two edits, in the form printed in the text. The vocabulary is read once
// per open edition and bucketed by length; the last query's answer is kept.

#include <optional>

#include <QHash>
#include <QList>
#include <QString>

namespace qf {

class SqlDatabase;

class LangDb;

struct Suggestion
{
    QString typed; // the word as split from the query, double quotes included
    QString word;  // the suggested word as printed

    friend bool operator==(const Suggestion&, const Suggestion&) = default;
};

struct VocabWord
{
    QString term;   // as the index holds it
    QString folded; // term with the light accent folding
    int doc = 0;    // number of verse rows holding the term

    friend bool operator==(const VocabWord&, const VocabWord&) = default;
};

struct Vocabulary
{
    QHash<QString, QList<VocabWord>> buckets; // bucket key -> terms in the order read
    int size = 0;                             // number of terms read
};

// Optimal string alignment distance over code points (a swap of neighbours costs 1); bound + 1
// when the distance is above `bound`.
int editDistance(const QString& a, const QString& b, int bound);

class Suggestions
{
public:
    explicit Suggestions(LangDb& edition);

    // At most three suggestions per typed word, words in typed order; the last answer again when
    // the query is the last one. Nothing in character mode, for words under 4 code points, for
    // words that begin some indexed word, or when the vocabulary has fewer than 3000 terms.
    // Database errors are reported ("did you mean " + language) and give fewer suggestions.
    QList<Suggestion> didYouMean(const QString& query);
    // The same without the last-answer memory.
    QList<Suggestion> compute(const QString& query);

    // Read at first need; a read that fails is reported and what was read stays, never re-read.
    const Vocabulary& vocabulary();
    // The vocabulary's words as a connection to the pack holds them, on any thread. Throws SqlError.
    static QList<VocabWord> readVocabulary(SqlDatabase& db);
    // Takes words read elsewhere (by readVocabulary), unless the vocabulary is read already.
    void adoptVocabulary(QList<VocabWord> words);
    // The bucket key of a folded word: its length in code points, preceded by its first code
    // point in vocabularies of more than 60000 terms.
    QString vocabKey(const QString& folded) const;
    // Whether some verse holds a word that begins with the word's stem; true on a database error.
    bool beginsSomeWord(const QString& word);
    // The word as a verse prints it (lower-cased), or the term when no verse shows it.
    QString printedForm(const VocabWord& word);

private:
    void fillVocabulary(QList<VocabWord> words);

    void reportFailure(const QString& message, int code) const;

    LangDb& m_edition;
    std::optional<Vocabulary> m_vocabulary;
    std::optional<QString> m_lastQuery;
    QList<Suggestion> m_lastAnswer;
};

} // namespace qf
