/*
 * Turns the King James verses behind a shown verse into a playable plan, and cuts that plan's
 * stretch out of a chapter timing. Old Testament verses go through heWhere into Hebrew numbering,
 * while other verses and King James units keep their own numbers. A plan stays within one recorded
 * chapter; verses that break this become a missing plan, which is not the same as an empty result:
 * that one means there is no plan to make at all. pickVerse expects the plan's parts in playing
 * order, with the timing of the chapter the plan names.
 */
#include "data/audio/playback/VersePlan.h"

#include <algorithm>

#include <QHash>

#include "data/audio/reading/RecordingBooks.h"
#include "data/records/BookCodes.h"
#include "data/records/Versification.h"

namespace qf {

namespace {

// The King James verses the recordings do not hold as verses of their own, by "code_chapter". Only
// the entries known for certain; the served recordings decide the rest.
const QHash<QString, QList<int>>& kjvMissingTable()
{
    static const QHash<QString, QList<int>> table = {
        {QStringLiteral("gen_4"), {6}},  {QStringLiteral("gen_11"), {2, 6, 14, 15}},
        {QStringLiteral("psa_7"), {1}},  {QStringLiteral("mat_26"), {24}},
        {QStringLiteral("rev_22"), {1}},
    };
    return table;
}

// The sort is stable, so words that share a number keep the order in which the timing lists them.
QList<TimedWord> byWordNumber(QList<TimedWord> words)
{
    std::stable_sort(words.begin(), words.end(),
                     [](const TimedWord& a, const TimedWord& b) { return a.word < b.word; });
    return words;
}

void addMissing(QStringList& into, const QStringList& items)
{
    for (const QString& item : items) {
        if (!into.contains(item))
            into.append(item);
    }
}

// King James verse 1 of the psalm is Hebrew verse 1 of the same psalm, so its title is no verse.
bool untitledPsalm(int chapter)
{
    // The title flag keeps its default of false here; with it set, the title verses would be added
    // as parts and the test for a single part would fail. A psalm whose verse 1 lies at Hebrew
    // verse 2, or in just some words of verse 1, gives false.
    const std::optional<HeWhere> where = heWhere(QStringLiteral("psa"), chapter, 1);
    return where && where->chapter == chapter && where->parts.size() == 1 && where->parts.first().whole() &&
           where->parts.first().verse == 1;
}

VersePlan missingPlan(const QString& set, const QString& code)
{
    return VersePlan{set, code, 0, {}, true};
}

} // namespace

QString HePart::text() const
{
    if (whole())
        return QString::number(verse);
    return QStringLiteral("%1:%2-%3").arg(verse).arg(firstWord).arg(lastWord);
}

QString HeWhere::text() const
{
    QStringList texts;
    for (const HePart& part : parts)
        texts.append(part.text());
    return QString::number(chapter) + u':' + texts.join(u',');
}

QString VersePlan::key() const
{
    QStringList texts;
    for (const HePart& part : parts)
        texts.append(part.text());
    return set + u'/' + bookCode + u'/' + QString::number(chapter) + u'/' + texts.join(u',');
}

std::optional<HeWhere> heWhere(const QString& bookCode, int chapter, int verse, bool titleShown)
{
    HeWhere where;
    // Word ranges win over a shifted place, and a shifted place over the same number. An empty
    // list of ranges is an answer in itself, no Hebrew verse, and must not fall through to the
    // later branches.
    if (const std::optional<QList<HeRange>> ranges = heWordRanges(bookCode, chapter, verse)) {
        if (ranges->isEmpty())
            return std::nullopt;
        where.chapter = ranges->first().chapter;
        for (const HeRange& range : *ranges) {
            // A HeWhere has room for one chapter, so ranges that run into a second one cannot be
            // expressed.
            if (range.chapter != where.chapter)
                return std::nullopt;
            where.parts.append(HePart{range.verse, range.firstWord, range.lastWord});
        }
    } else if (const std::optional<HePlace> shifted = heShifted(bookCode, chapter, verse)) {
        where = HeWhere{shifted->first, {HePart{shifted->second, 0, 0}}};
    } else {
        where = HeWhere{chapter, {HePart{verse, 0, 0}}};
    }
    // If verse 1 lies at Hebrew verse 3, the parts become 1, 2 and 3. A verse at Hebrew verse 1
    // has no title verses before it, and a verse made of several parts is left as it is.
    if (titleShown && bookCode == QStringLiteral("psa") && verse == 1 && where.parts.size() == 1 &&
        where.parts.first().verse > 1) {
        QList<HePart> withTitle;
        for (int v = 1; v < where.parts.first().verse; ++v)
            withTitle.append(HePart{v, 0, 0});
        withTitle.append(where.parts.first());
        where.parts = withTitle;
    }
    return where;
}

std::optional<VersePlan> versePlan(int book, bool inOldTestament, const QList<Ref>& kjv, bool titleShown)
{
    const std::optional<QString> code = verseAudioBookCode(book);
    if (!code || kjv.isEmpty())
        return std::nullopt;
    const QString set = inOldTestament ? QStringLiteral("he") : QStringLiteral("el");

    QList<Ref> refs = kjv;
    // A title entry (verse 0) is dropped only if verse 1 of the same psalm is also in the list, so
    // the list cannot end up empty. For such an untitled psalm, verses 0 and 1 become just verse
    // 1; a verse 0 that stays makes the whole plan missing below.
    if (inOldTestament && *code == QStringLiteral("psa") && refs.size() >= 2) {
        // The test looks in `kjv`, the unchanged input, because `refs` is being altered while it
        // runs.
        refs.removeIf([&kjv](const Ref& ref) {
            return ref.verse < 1 && kjv.contains(Ref{ref.book, ref.chapter, 1}) && untitledPsalm(ref.chapter);
        });
    }
    for (const Ref& ref : std::as_const(refs)) {
        if (ref.verse < 1 || ref.book != book)
            return missingPlan(set, *code);
    }

    if (inOldTestament) {
        VersePlan plan{set, *code, 0, {}, false};
        for (qsizetype i = 0; i < refs.size(); ++i) {
            // Title verses are asked for only at verse 1.
            const std::optional<HeWhere> where =
                heWhere(*code, refs[i].chapter, refs[i].verse, titleShown && refs[i].verse == 1);
            // The first verse sets the plan's chapter, which is still 0 at that point, so the
            // comparison starts with the second. One verse that cannot be placed makes the whole
            // plan missing rather than shorter.
            if (!where || (i > 0 && where->chapter != plan.chapter))
                return missingPlan(set, *code);
            plan.chapter = where->chapter;
            plan.parts.append(where->parts);
        }
        return plan;
    }

    // Verses outside the Old Testament need no mapping: their chapter and verse numbers are used
    // as they stand.
    VersePlan plan{set, *code, refs.first().chapter, {}, false};
    for (const Ref& ref : std::as_const(refs)) {
        if (ref.chapter != plan.chapter)
            return missingPlan(set, *code);
        plan.parts.append(HePart{ref.verse, 0, 0});
    }
    return plan;
}

std::optional<VersePlan> kjvVersePlan(const Unit& unit)
{
    const std::optional<QString> code = verseAudioBookCode(unit.ref.book);
    // The unit's list must be empty or hold exactly its own reference; a longer or different list
    // means that it covers other verses.
    if (!code || unit.ref.verse < 1 || unit.kjv.size() > 1 || (unit.kjv.size() == 1 && unit.kjv.first() != unit.ref))
        return std::nullopt;
    if (!readingSizesOrNull(QStringLiteral("kjv/") + *code))
        return std::nullopt;
    if (kjvVerseMissing(*code, unit.ref.chapter, unit.ref.verse))
        return missingPlan(QStringLiteral("kjv"), *code);
    return VersePlan{QStringLiteral("kjv"), *code, unit.ref.chapter, {HePart{unit.ref.verse, 0, 0}}, false};
}

bool kjvVerseMissing(const QString& bookCode, int chapter, int verse)
{
    // A chapter without an entry yields an empty list, so none of its verses counts as missing.
    return kjvMissingTable().value(bookCode + u'_' + QString::number(chapter)).contains(verse);
}

std::optional<TimedVerse> pickVerse(const ChapterTiming& timing, const QList<HePart>& parts)
{
    if (parts.isEmpty())
        return std::nullopt;
    if (parts.size() == 1 && parts.first().whole()) {
        std::optional<TimedVerse> verse = timing.verse(parts.first().verse);
        if (!verse)
            return std::nullopt;
        // A King James verse without timed words can still play from its own start and end if it
        // has a length. Other sets need words.
        if (verse->words.isEmpty() && !(timing.set == QStringLiteral("kjv") && verse->end > verse->start))
            return std::nullopt;
        verse->words = byWordNumber(verse->words);
        return verse;
    }

    TimedVerse picked;
    picked.verse = parts.first().verse;
    bool audible = false;
    for (const HePart& part : parts) {
        const std::optional<TimedVerse> verse = timing.verse(part.verse);
        if (!verse)
            return std::nullopt;
        QList<TimedWord> words = byWordNumber(verse->words);
        if (!part.whole()) {
            // Both ends are kept: for 6:1-6 the words 1 to 6 stay and word 7 goes.
            words.removeIf(
                [&part](const TimedWord& word) { return word.word < part.firstWord || word.word > part.lastWord; });
        }
        picked.words.append(words);
        addMissing(picked.flags, verse->flags);
        if (part.whole()) {
            addMissing(picked.notes, verse->notes);
        } else {
            // The notes of the verse may concern words outside the part, so only these two tags
            // are gathered, and only from the words that were kept.
            for (const TimedWord& word : std::as_const(words)) {
                for (const QString& tag : word.tags) {
                    if ((tag == QStringLiteral("name") || tag == QStringLiteral("qk")) && !picked.notes.contains(tag))
                        picked.notes.append(tag);
                }
            }
        }
        if (verse->fclass == QStringLiteral("audible"))
            audible = true;
    }
    // In this branch even King James verses need words, since the times below come from them.
    if (picked.words.isEmpty())
        return std::nullopt;
    // Start and end follow the order of the parts, not the smallest and largest times, and the
    // verses' own bounds are not used.
    picked.start = picked.words.first().start;
    picked.end = picked.words.last().end;
    // One audible verse among the parts is enough to mark the whole stretch.
    if (audible)
        picked.fclass = QStringLiteral("audible");
    return picked;
}

} // namespace qf
