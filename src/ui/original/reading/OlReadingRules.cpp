/*
 * Turns King James references and original words into what an edition shows beside them.
 * References go through the edition's units, whose own numbering may differ, to give tap labels,
 * the line of own verses and the verse whose rendering is looked up. For a block's cells, the
 * words are first counted per verse and number; then each word's rendering, count and gloss are
 * weighed into one meaning line. Units found for single verses are remembered in OlNatives, which
 * the caller keeps between blocks.
 */
#include "ui/original/reading/OlReadingRules.h"

#include <algorithm>

#include <QRegularExpression>

#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "state/packs/DatabaseKeeper.h"
#include "ui/verse/OriginalRows.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QString chapterVerse(const Ref& ref)
{
    return QString::number(ref.chapter) + u':' + QString::number(ref.verse);
}

} // namespace

LangDb* olShownEdition(const DatabaseKeeper& keeper, const QString& lang, const QString& primary)
{
    if (LangDb* shown = keeper.lang(lang))
        return shown;
    if (LangDb* first = keeper.lang(primary))
        return first;
    const QStringList& open = keeper.openLangs();
    return open.isEmpty() ? nullptr : keeper.lang(open.first());
}

OlMeaning olMeaningLine(const QString& gloss, bool isLord, int count, const QString& rendering, bool english0)
{
    QString g = gloss.trimmed();
    if (g == u"*"_s)
        g.clear();
    if (english0)
        return {g, false};
    QString r = rendering.trimmed();
    if (r.isEmpty() || r == u"*"_s)
        return {g, !g.isEmpty()};
    // Comes before the count check, so a rendering of several words still stands here, with the
    // gloss after the dot.
    if (isLord)
        return {g.isEmpty() ? r : r + u" · "_s + g, false};
    // With several words sharing the number, the rendering may list one piece for each, and
    // nothing tells which belongs here. "went; went" shrinks to "went" and is used; "went; came"
    // leaves two pieces, so the gloss stands in. Spaces split too, so "went out" also falls back.
    if (count > 1) {
        static const QRegularExpression separators(u"[;\\s]+"_s);
        QStringList pieces = r.split(separators, Qt::SkipEmptyParts);
        pieces.removeDuplicates();
        if (pieces.size() > 1)
            return {g, !g.isEmpty()};
        if (pieces.size() == 1)
            r = pieces.first();
    }
    return {r, false};
}

OlTapVerse olTapVerse(LangDb& db, const Ref& kjv)
{
    const QList<Unit> units = db.covering(kjv);
    OlTapVerse tap;
    if (units.isEmpty())
        return tap;
    const Ref& first = units.first().ref;
    const Ref& last = units.last().ref;
    tap.verse = first;
    if (units.size() > 1 && first != last) {
        // The chapter is repeated only when the range leaves it: 3:16-17, but 3:36-4:1.
        const bool apart = first.book != last.book || first.chapter != last.chapter;
        tap.label = db.labels().refLabel(first) + u'-' + (apart ? chapterVerse(last) : QString::number(last.verse));
    }
    return tap;
}

std::optional<Ref> OlNatives::of(LangDb& db, const Ref& kjv)
{
    // A stored empty answer counts as found, so a missing verse is not searched again. The key is
    // the King James verse alone, so the cache must be cleared before another edition is passed
    // in.
    if (const auto found = m_cache.constFind(kjv); found != m_cache.constEnd())
        return *found;
    std::optional<Ref> own;
    if (const std::optional<Unit> holder = db.holder(kjv)) {
        own = holder->ref;
    } else if (kjv.verse == 0) {
        if (const std::optional<Unit> first = db.holder(Ref{kjv.book, kjv.chapter, 1}))
            own = first->ref;
    }
    m_cache.insert(kjv, own);
    return own;
}

QString olOwnRefLine(LangDb& db, const OlChapter& chapter, const OlBlock& block, const QString& superscription)
{
    QList<qsizetype> counted;
    for (qsizetype i = 0; i < block.kjv.size(); ++i)
        if (block.kjv[i].verse > 0)
            counted.append(i);
    // Titles (verse 0) are left out beside numbered verses, but a block made only of titles still
    // needs them to have a line at all.
    if (counted.isEmpty())
        for (qsizetype i = 0; i < block.kjv.size(); ++i)
            counted.append(i);

    QStringList pieces;
    for (qsizetype i : std::as_const(counted)) {
        const Ref& kjv = block.kjv[i];
        const QList<Unit> units = db.covering(kjv);
        QString piece;
        if (kjv.verse > 0) {
            // Without a unit the King James numbers stand in. The part letter follows the same
            // index as the verse, and the list of parts may be shorter.
            piece = chapterVerse(units.isEmpty() ? kjv : units.first().ref);
            if (i < block.parts.size())
                piece += block.parts[i];
        } else {
            piece = units.isEmpty() ? superscription : chapterVerse(units.first().ref);
        }
        // Two King James verses held by one unit would otherwise name it twice.
        if (!pieces.contains(piece))
            pieces.append(piece);
    }
    if (pieces.isEmpty())
        return {};
    // Compared as text, so a part letter keeps the line: "3:2a" differs from "3:2".
    if (pieces.size() == 1 && block.verses.size() == 1 &&
        pieces.first() == QString::number(chapter.chapter) + u':' + QString::number(block.verses.first()))
        return {};
    return db.versionOf(chapter.book) + u' ' + pieces.join(u", "_s);
}

QStringList olWordIds(const OrigWord& word)
{
    QStringList ids = originalRowIds(word);
    ids.removeDuplicates();
    return ids;
}

QList<OlCell> olBlockCells(LangDb& db, OlNatives& natives, const OlBlock& block, bool gloss)
{
    // How many words of the block carry each number under each King James verse.
    QHash<QString, int> counts;
    auto pair = [](const Ref& ref, const QString& id) { return QString::number(ref.packed()) + u'|' + id; };
    // Uses the ids without repeats, so a word whose written and read forms share a number counts
    // once, not as two words.
    for (const OrigWord& word : block.words)
        for (const QString& id : olWordIds(word))
            ++counts[pair(word.ref, id)];

    const bool english = db.lang() == u"en"_s;
    QList<OlCell> cells;
    cells.reserve(block.words.size());
    for (const OrigWord& word : block.words) {
        OlCell cell;
        cell.ids = originalRowIds(word);
        if (gloss) {
            const QString shownGloss = olShown(word.gloss).trimmed();
            if (english) {
                cell.meaning = olMeaningLine(shownGloss, false, 1, {}, true);
            } else {
                int count = 1;
                // The most repeated of the word's numbers decides: counts of 1 and 3 give 3, which
                // makes olMeaningLine wary of a rendering with several pieces.
                for (const QString& id : std::as_const(cell.ids))
                    count = std::max(count, counts.value(pair(word.ref, id)));
                const std::optional<Ref> own = natives.of(db, word.ref);
                const QString rendering = own ? originalRowRendering(db, *own, word).trimmed() : QString();
                const bool lord = cell.ids.contains(u"H3068"_s) || cell.ids.contains(u"H3069"_s);
                cell.meaning = olMeaningLine(shownGloss, lord, count, rendering);
            }
        }
        cells.append(std::move(cell));
    }
    return cells;
}

} // namespace qf
