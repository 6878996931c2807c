/*
 * Assembles the word-study data for one number by joining the core database with an edition's
 * lexicon, with a fallback wherever the first source may have nothing. The renderings are read
 * early because both the heading word and the search for related numbers are drawn from them.
 * Example verses are ranked as references first and only then turned into units of the edition.
 * Nothing is cached here, so each call reads the databases again.
 */
#include "data/original/WordStudy.h"

#include <algorithm>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "data/scripture/LangDb.h"
#include "data/search/WordFamilies.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr int kFallbackOccurrences = 100000;
constexpr qsizetype kMostRelated = 6;
constexpr int kListedVerses = 5000;
constexpr int kListedUnits = 2000;

QString withoutEdges(const QString& text)
{
    static const QRegularExpression edges(u"^[^\\p{L}\\p{N}]+|[^\\p{L}\\p{N}]+$"_s,
                                          QRegularExpression::UseUnicodePropertiesOption);
    QString bare = text;
    return bare.remove(edges);
}

QString glossOf(const std::optional<StrongsEntry>& entry, LangDb& glossLang, const QString& number)
{
    QString gloss;
    if (glossLang.lang() != u"en"_s) {
        gloss = glossLang.lexicon().lex(number).second;
        if (gloss.isEmpty())
            gloss = glossLang.lexicon().gloss(number).value_or(QString());
    }
    if (gloss.isEmpty() && entry)
        gloss = entry->definition;
    return wholeGloss(gloss);
}

QList<Ref> exampleRefs(CoreDb& core, LangDb& lang, const QString& number, const VerseWeights& own)
{
    QList<PointedVerse> best = core.exampleVerses(number, own);
    // When the core ranks no verses, the first King James verse of each tagged unit becomes a
    // candidate, and units mapped to no such verse are passed over.
    if (best.isEmpty()) {
        QList<Ref> firsts;
        for (const Unit& unit : lang.lexicon().occurrences(number, kFallbackOccurrences)) {
            if (!unit.kjv.isEmpty())
                firsts.append(unit.kjv.first());
        }
        best = core.mostPointedTo(firsts, own);
    }
    QList<Ref> refs;
    for (const PointedVerse& verse : best)
        refs.append(verse.ref);
    return refs;
}

} // namespace

int WordStudy::verses() const
{
    int sum = 0;
    for (const int n : counts)
        sum += n;
    return sum;
}

QList<Unit> occurrenceUnits(CoreDb& core, LangDb& lang, const QString& number)
{
    const QList<Ref> verses = core.strongsVerses(number, kListedVerses);
    if (verses.isEmpty())
        return lang.lexicon().occurrences(number, kListedUnits);
    return lang.coveringEach(verses);
}

QString wholeGloss(const QString& text)
{
    return text.simplified();
}

WordStudy WordStudy::read(CoreDb& core, LangDb& lang, const QString& number, LangDb& glossLang, const VerseWeights& own,
                          const QString& word)
{
    WordStudy study;
    const std::optional<StrongsEntry> entry = core.strongs(number);
    study.renderings = lang.lexicon().renderings(number);

    study.word = withoutEdges(word);
    // The test for rows must come first, since an empty table has no row 0 to show.
    if (study.word.isEmpty() && !study.renderings.rows.isEmpty())
        study.word = study.renderings.shown(0);

    study.gloss = glossOf(entry, glossLang, number);

    // One unit can cover several verses, so two example verses may lead to the same unit. The
    // later one is dropped without a replacement, which leaves a shorter list.
    QSet<qint64> taken;
    for (const Ref& ref : exampleRefs(core, lang, number, own)) {
        const QList<Unit> units = lang.covering(ref);
        if (units.isEmpty() || taken.contains(units.first().seq))
            continue;
        taken.insert(units.first().seq);
        study.examples.append(units.first());
    }

    study.counts = lang.lexicon().occurrenceCounts(number);
    std::optional<QList<WordFamily>> related = lang.lexicon().storedRelated(number);
    // A stored list counts even when it is empty; the search through word families runs only when
    // storedRelated gives no list at all.
    study.related = related ? *std::move(related) : relatedNumbers(lang, number, study.renderings);
    study.topics = core.topicsTouching(number);
    return study;
}

QList<WordFamily> relatedNumbers(LangDb& lang, const QString& number, const RenderingTable& renderings,
                                 const FamiliesOf& familiesOf)
{
    QSet<QString> top;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, renderings.rows.size()); ++i)
        top.insert(renderings.rows[i].first);

    // Kept in the order each id was first met; a later family with more hits takes the place.
    QList<WordFamily> kept;
    QHash<QString, qsizetype> placeOf;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, renderings.rows.size()); ++i) {
        const QString& word = renderings.rows[i].first;
        const QList<WordFamily> families = familiesOf ? familiesOf(word) : wordFamilies(lang, word);
        for (const WordFamily& family : families) {
            if (family.id == number)
                continue;
            // An id met with 4 hits under the first word and 9 under the second keeps its first
            // place in the list but takes over the family with 9.
            const auto at = placeOf.constFind(family.id);
            if (at == placeOf.constEnd()) {
                placeOf.insert(family.id, kept.size());
                kept.append(family);
            } else if (family.sampleHits > kept[*at].sampleHits) {
                kept[*at] = family;
            }
        }
    }
    // Sorting before the cut lets the loop below stop at six without reading further renderings.
    // Families with equal hits stay in the order they were met.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const WordFamily& a, const WordFamily& b) { return a.sampleHits > b.sampleHits; });

    QList<WordFamily> chosen;
    for (const WordFamily& family : kept) {
        if (chosen.size() >= kMostRelated)
            break;
        const RenderingTable own = lang.lexicon().renderings(family.id, kRelatedRenderingCap);
        // With the top words "love", "charity" and "dear", a family most often rendered "dear" is
        // taken although only the first two words were searched, and one most often rendered
        // "friend" is not.
        if (!own.rows.isEmpty() && top.contains(own.rows.first().first))
            chosen.append(family);
    }
    return chosen;
}

} // namespace qf
