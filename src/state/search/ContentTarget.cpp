/*
 * Maps a content hit to what should open: a topic, a word study or a new search. Only old words
 * need the edition, which numbersOfOldWord asks for Strong's numbers in two stages before
 * contentTarget settles on one of the two outcomes.
 */
#include "state/search/ContentTarget.h"

#include <QRegularExpression>

#include "data/scripture/EditionLexicon.h"
#include "data/scripture/LangDb.h"
#include "data/search/LangSearch.h"
#include "data/search/WordFamilies.h"
#include "platform/ErrorReport.h"
#include "platform/Errors.h"

namespace qf {

using namespace Qt::StringLiterals;

namespace {

QStringList numbersOfOldWord(const QString& word, LangDb& edition)
{
    // Declared outside the try block, so numbers gathered before an error are still returned.
    QStringList ids;
    try {
        if (const std::optional<OldWord> entry = LangSearch::of(edition).archaic(word);
            entry && entry->kind != u"meaning"_s) {
            // A letter directly followed by digits counts, wherever it stands in the note; a note
            // naming H430 and G26 gives both, in that order.
            static const QRegularExpression number(u"[HG]\\d+"_s);
            for (const QRegularExpressionMatch& match : number.globalMatch(entry->note))
                ids.append(match.captured());
        }
        // The families are asked only when the note gave no number, so the two sources never mix.
        if (ids.isEmpty()) {
            const QList<WordFamily> families = wordFamilies(edition, word, 200);
            for (qsizetype i = 0; i < std::min<qsizetype>(3, families.size()); ++i)
                ids.append(families[i].id);
        }
    } catch (const SqlError& error) {
        reportError(ReportKind::Data, u"search failed: sqlite "_s + QString::number(error.extendedCode()),
                    u"old word"_s);
    } catch (const QfError& error) {
        reportException(error, u"old word"_s);
    }
    return ids;
}

} // namespace

ContentTarget contentTarget(const ContentHit& hit, LangDb& edition)
{
    ContentTarget target;
    switch (hit.kind) {
    case ContentKind::Topic:
    case ContentKind::Heading:
        target.topic = hit.ref;
        break;
    case ContentKind::Strongs:
        target.ids = {hit.ref};
        break;
    case ContentKind::Oldword:
        target.ids = numbersOfOldWord(hit.ref, edition);
        // Exactly one of text and word is set: without numbers a word study would have nothing to
        // show.
        if (target.ids.isEmpty())
            target.text = hit.ref;
        else
            target.word = hit.ref;
        break;
    }
    return target;
}

} // namespace qf
