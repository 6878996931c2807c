/*
 * Groups the words that match a query by the ids they are tagged with. A search supplies sample
 * verses; their tagged words are compared with the typed ones, and each id gathers a verse count
 * and its matching forms. The ids are then filtered and cut to a few families.
 */
#include "data/search/WordFamilies.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "data/records/Folding.h"
#include "data/records/OrderedCounts.h"
#include "data/scripture/LangDb.h"
#include "data/search/LangSearch.h"
#include "data/search/QueryForms.h"

namespace qf {

namespace {

constexpr int kFamilies = 6;
constexpr int kFormsPerFamily = 5;

} // namespace

QList<WordFamily> wordFamilies(LangDb& edition, const QString& query, int sample, const SearchScope& scope)
{
    QStringList typed;
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QStringList pieces = query.toLower().split(space, Qt::SkipEmptyParts);
    for (const QString& piece : pieces) {
        if (piece.startsWith(QLatin1Char('-')))
            continue;
        QString folded = piece;
        folded.remove(QLatin1Char('"'));
        folded = foldAccentsLite(scriptFold(folded));
        if (!folded.isEmpty())
            typed.append(folded);
    }
    if (typed.isEmpty())
        return {};
    // Only the last typed word may also match as a beginning; earlier ones must match whole.
    const QString& last = typed.last();
    const QSet<QString> typedSet(typed.begin(), typed.end());

    OrderedCounts sampleCounts;
    QHash<QString, OrderedCounts> formCounts;
    QSet<QString> confirmed;
    bool lastExact = false;
    const QList<SearchHit> hits = LangSearch::of(edition).search(query, sample, scope, MatchMode::All, false);
    for (const SearchHit& hit : hits) {
        // Fresh for each hit, so an id counts once per verse, while its forms are counted at each
        // use.
        QSet<QString> counted;
        for (const Word& word : editionWords(edition, hit.unit)) {
            if (word.tags.isEmpty())
                continue;
            const QString folded = foldAccentsLite(foldWord(word.text, edition.lang()));
            const bool exact = typedSet.contains(folded);
            if (!exact && !folded.startsWith(last))
                continue;
            if (exact) {
                confirmed.unite(QSet<QString>(word.tags.begin(), word.tags.end()));
                if (folded == last)
                    lastExact = true;
            } else if (last.size() >= searchStem(folded).size()) {
                confirmed.unite(QSet<QString>(word.tags.begin(), word.tags.end()));
            }
            for (const QString& id : word.tags) {
                if (!counted.contains(id)) {
                    counted.insert(id);
                    sampleCounts.add(id);
                }
                formCounts[id].add(folded);
            }
        }
    }

    QList<WordFamily> families;
    for (const auto& [id, count] : sampleCounts.byCount()) {
        // Once the last word occurs whole, ids met only through longer words are dropped: "king"
        // leaves out those of "kingdom". Testing this before the limit keeps dropped ids from
        // using up places.
        if (lastExact && !confirmed.contains(id))
            continue;
        if (families.size() >= kFamilies)
            break;
        // The count covers the sample verses; the other number is asked of the lexicon and does
        // not depend on the sample.
        WordFamily family{id, count, edition.lexicon().occurrenceCount(id), {}};
        for (const auto& [form, uses] : formCounts.value(id).byCount()) {
            if (family.forms.size() >= kFormsPerFamily)
                break;
            family.forms.append(form);
        }
        families.append(std::move(family));
    }
    return families;
}

} // namespace qf
