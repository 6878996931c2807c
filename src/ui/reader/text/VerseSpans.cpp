/*
 * Turns the words of a verse and its setup into an ordered list of styled spans, and into the
 * label spoken for it. Words are parsed first and handed in; verseSpans then puts the
 * superscription in its own list and builds the body around wordSpans, with the number and marks
 * before the words and the absent line and edition marks after them. wordSpans and wordLights ask
 * the same helpers for runs and highlights, so lights worked out alone agree with those in the
 * spans. Nothing about a verse is kept between calls.
 */
#include "ui/reader/text/VerseSpans.h"

#include <algorithm>

#include "data/records/TaggedText.h"
#include "data/scripture/LangDb.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// A run for each word (first, last), or none when every word stands alone.
std::optional<QList<WordRange>> runsOf(const VerseSetup& setup, const QList<Word>& words, bool title)
{
    // An edition without a word joiner groups its words by their tags. With a joiner, runs exist
    // only when phrase spans are on, and a title's are built without the held indexes.
    if (setup.wordJoin.isEmpty())
        return tagRuns(words);
    if (setup.phraseSpans)
        return phraseRuns(words, title ? QSet<int>{} : setup.spanHold);
    return std::nullopt;
}

QString shownText(const VerseSetup& setup, const QString& text)
{
    return setup.forms ? setup.forms(text) : text;
}

// Red wins over muted: a supplied word in red letters becomes italic but keeps its red. Italics of
// the base, as in a title, stay, while muted is set anew and not inherited.
VerseTextSpan styled(const VerseTextSpan& base, bool supplied)
{
    VerseTextSpan span = base;
    span.italic = supplied || base.italic;
    span.muted = supplied && !base.red;
    return span;
}

// How word `i` is lit: picked, the chosen word (with its phrase), a word of the chosen numbers or
// of the chosen word's family.
WordHighlight highlightOf(const VerseSetup& setup, const QList<Word>& words,
                          const std::optional<QList<WordRange>>& runs, int i, int offset)
{
    // The tests run from the highest priority down and the first match returns. The range includes
    // both its ends and counts the verse's own words, so the superscription, with its offset, is
    // left out.
    if (offset == 0 && setup.pickRange && setup.pickRange->first <= i && i <= setup.pickRange->second)
        return WordHighlight::Picked;
    if (setup.chosenWord) {
        // chosenWord carries the offset: 100002 is word 2 of the superscription, but far past the
        // end of the verse text. The bounds test below must come before runs->at, since the chosen
        // word may belong to the other list.
        const int chosenAt = *setup.chosenWord - offset;
        const bool inChosen = !runs ? i == chosenAt
                                    : chosenAt >= 0 && chosenAt < words.size() && runs->at(chosenAt).first <= i &&
                                          i <= runs->at(chosenAt).second;
        if (inChosen)
            return WordHighlight::Chosen;
    }
    // The last word of a run is its head and carries the tags for all of it. all_of is true for an
    // empty set, so without the isEmpty test every word would be lit when no numbers are chosen.
    const Word& headWord = words.at(runs ? runs->at(i).second : i);
    if (!setup.chosenIds.isEmpty() && std::all_of(setup.chosenIds.begin(), setup.chosenIds.end(),
                                                  [&](const QString& id) { return headWord.tags.contains(id); }))
        return WordHighlight::Strongs;
    if (setup.chosenFold && setup.fold && sameWordFamily(setup.fold(words.at(i).text), *setup.chosenFold))
        return WordHighlight::Family;
    return WordHighlight::None;
}

} // namespace

QList<Word> verseWords(const VerseSetup& setup)
{
    // With red letters off an empty optional goes to the parser in place of the unit's red ranges.
    return parseTagged(setup.unit.text, setup.printedBrackets,
                       setup.redLetters ? setup.unit.red : std::optional<QString>{});
}

std::optional<QList<Word>> superscriptionWords(const VerseSetup& setup)
{
    // An empty superscription counts as none, so callers need to test only the optional.
    if (!setup.unit.sup || setup.unit.sup->isEmpty())
        return std::nullopt;
    return parseTagged(*setup.unit.sup);
}

QList<VerseTextSpan> litPieces(const VerseSetup& setup, const Word& word, int from, int to, const VerseTextSpan& style)
{
    struct Segment
    {
        int start;
        int end;
        bool supplied;
    };
    const int length = int(word.text.size());
    QList<Segment> segments;
    // Only the middle of a supplied word takes the supplied look, not the text attached before and
    // after it. With 6 characters, one before and one after, the segments are [0,1), [1,5) and
    // [5,6).
    if (word.supplied && (!word.before.isEmpty() || !word.after.isEmpty())) {
        const int before = int(word.before.size());
        const int after = int(word.after.size());
        if (before > 0)
            segments.append({0, before, false});
        segments.append({before, length - after, true});
        if (after > 0)
            segments.append({length - after, length, false});
    } else {
        segments.append({0, length, word.supplied});
    }
    QList<VerseTextSpan> pieces;
    for (const Segment& segment : segments) {
        QList<int> cuts{segment.start};
        // Only cuts strictly inside the segment count. Heard characters [2,4) cut the segment
        // [1,5) into [1,2), [2,4) and [4,5), of which only the second is lit.
        for (int cut : {from, to})
            if (segment.start < cut && cut < segment.end)
                cuts.append(cut);
        cuts.append(segment.end);
        std::sort(cuts.begin(), cuts.end());
        for (int i = 0; i + 1 < cuts.size(); ++i) {
            const int c = cuts.at(i);
            const int d = cuts.at(i + 1);
            if (c >= d)
                continue;
            VerseTextSpan piece = styled(style, segment.supplied);
            // from and to count characters of the word as parsed, so the script forms are applied
            // after cutting; applied earlier, they could shift the positions.
            piece.text = shownText(setup, word.text.mid(c, d - c));
            // The cuts already fall on from and to, so a piece lies wholly inside or wholly
            // outside the heard range and this containment test is enough.
            piece.lit = from <= c && d <= to;
            pieces.append(piece);
        }
    }
    return pieces;
}

QList<VerseTextSpan> wordSpans(const VerseSetup& setup, const QList<Word>& words, int offset, bool title)
{
    QList<VerseTextSpan> spans;
    spans.reserve(words.size() * 2 + 2);
    const std::optional<QList<WordRange>> runs = runsOf(setup, words, title);
    const int count = int(words.size());
    // The superscription is never read aloud.
    const KjvLight light = title ? KjvLight{} : setup.light;
    // Highlights are worked out one word ahead, because the joiner after a word depends on the
    // light of both its neighbours. Each word is still tested only once.
    WordHighlight next = count > 0 ? highlightOf(setup, words, runs, 0, offset) : WordHighlight::None;
    for (int i = 0; i < count; ++i) {
        const WordHighlight highlight = next;
        next = i + 1 < count ? highlightOf(setup, words, runs, i + 1, offset) : WordHighlight::None;
        const Word& word = words.at(i);
        // Breaks belong to the verse text alone and are not placed before its first word. A closed
        // paragraph becomes two em spaces on the same line; any other kind starts a new line.
        if (offset == 0 && i >= 1 && setup.paraMarks.contains(i)) {
            VerseTextSpan brk;
            brk.role = SpanRole::Break;
            brk.text = setup.paraMarks.value(i) == u"para_closed"_s ? u"\u2003\u2003"_s : u"\n"_s;
            spans.append(brk);
        }
        // Tags, underline and tap follow the head of the run: in a run of words 3 to 5, a tap on
        // word 3 hands on index 5. Without runs each word is its own head.
        const int head = runs ? runs->at(i).second : i;
        const Word& headWord = words.at(head);

        VerseTextSpan style;
        style.role = SpanRole::Word;
        style.italic = title;
        style.red = word.red;
        style.underline = setup.tagMarks && !headWord.tags.isEmpty();
        // Gold needs the underline, so switching the tag marks off hides the favourites too.
        style.favourite =
            style.underline && std::any_of(headWord.tags.begin(), headWord.tags.end(),
                                           [&](const QString& tag) { return setup.favorites.contains(tag); });
        style.highlight = highlight;

        // Outside selection a tagged word opens by its head and an untagged one by its own index,
        // if plain words are allowed. While selecting, words can be picked only in the verse text;
        // a title toggles the verse at most, which is why the pick index needs no offset.
        if (!setup.selecting) {
            if (!headWord.tags.isEmpty()) {
                style.tap = SpanTap::Word;
                style.index = offset + head;
            } else if (setup.canPlainWord) {
                style.tap = SpanTap::PlainWord;
                style.index = offset + i;
            }
        } else if (!setup.wordsMode || title || !setup.canPick) {
            style.tap = setup.canToggle ? SpanTap::Toggle : SpanTap::None;
        } else {
            style.tap = SpanTap::Pick;
            style.index = i;
        }

        // The anchor goes after any paragraph break and directly before the word being read, or
        // before the first word when the whole verse is lit.
        if (offset == 0 && !title && setup.lightKey && (light.token == i || (light.whole && i == 0))) {
            VerseTextSpan anchor;
            anchor.role = SpanRole::Anchor;
            spans.append(anchor);
        }
        if (!light.whole && light.token != i) {
            // This is the split litPieces makes, without cuts for the heard characters. Keep the
            // two alike, or a word's italics would change when the reading reaches it.
            if (word.supplied && (!word.before.isEmpty() || !word.after.isEmpty())) {
                const QString middle =
                    word.text.mid(word.before.size(), word.text.size() - word.before.size() - word.after.size());
                for (const auto& [text, supplied] :
                     {std::pair{word.before, false}, std::pair{middle, true}, std::pair{word.after, false}}) {
                    if (text.isEmpty())
                        continue;
                    VerseTextSpan part = styled(style, supplied);
                    part.text = shownText(setup, text);
                    spans.append(std::move(part));
                }
            } else {
                VerseTextSpan whole = styled(style, word.supplied);
                whole.text = shownText(setup, word.text);
                spans.append(std::move(whole));
            }
        } else {
            // A verse lit as a whole passes each word's full length, so all its pieces come out
            // lit.
            const int from = light.whole ? 0 : light.from;
            const int to = light.whole ? int(word.text.size()) : light.to;
            spans.append(litPieces(setup, word, from, to, style));
        }
        if (i < count - 1 && !setup.wordJoin.isEmpty()) {
            VerseTextSpan joiner;
            joiner.role = SpanRole::Joiner;
            joiner.text = setup.wordJoin;
            joiner.tap = setup.selecting && !setup.wordsMode && setup.canToggle ? SpanTap::Toggle : SpanTap::None;
            joiner.lit = light.whole;
            // The space between two words is lit only inside a picked range or a lit run of words:
            // a word's own light ends with its last letter.
            const bool picked = highlight == WordHighlight::Picked && next == WordHighlight::Picked;
            // Two neighbours lit alike but in different runs leave the space between them unlit.
            // If both are unlit, assigning the highlight changes nothing.
            const bool oneRun = runs && runs->at(i) == runs->at(i + 1) && highlight == next;
            if (picked || oneRun)
                joiner.highlight = highlight;
            spans.append(std::move(joiner));
        }
    }
    return spans;
}

QList<WordHighlight> wordLights(const VerseSetup& setup, const QList<Word>& words, int offset, bool title)
{
    const std::optional<QList<WordRange>> runs = runsOf(setup, words, title);
    QList<WordHighlight> lights;
    lights.reserve(words.size());
    // One entry for each word, in order. Breaks, joiners and the parts of a split word get none,
    // so these positions do not match those in the list from wordSpans.
    for (int i = 0; i < words.size(); ++i)
        lights.append(highlightOf(setup, words, runs, i, offset));
    return lights;
}

VerseSpanList verseSpans(const VerseSetup& setup, const QList<Word>& words, const std::optional<QList<Word>>& supWords)
{
    VerseSpanList result;
    // The offset keeps the tap indexes of the superscription apart from those of the verse: its
    // third word is 100002, not 2.
    if (supWords)
        result.superscription = wordSpans(setup, *supWords, kSuperscriptionOffset, true);
    const SpanTap numberTap = setup.selecting ? SpanTap::Toggle : SpanTap::Number;
    if (setup.leading) {
        VerseTextSpan leading;
        leading.role = SpanRole::Leading;
        leading.text = *setup.leading + u' ';
        leading.size = 0.62;
        result.body.append(leading);
    }
    QString number = setup.numberLabel.value_or(QString::number(setup.unit.ref.verse));
    if (setup.unit.renumbered())
        number += u'°';
    VerseTextSpan numberSpan;
    numberSpan.role = SpanRole::Number;
    // The thin spaces and the closing space are part of the number's span, so they share its
    // background and tap.
    numberSpan.text = u"\u2009"_s + number + u"\u2009 "_s;
    numberSpan.size = 0.72;
    numberSpan.bold = true;
    numberSpan.tap = numberTap;
    if (setup.shade) {
        numberSpan.background = setup.shade->first;
        numberSpan.color = setup.shade->second;
    }
    result.body.append(numberSpan);
    for (int i = 0; i < setup.markColors.size(); ++i) {
        VerseTextSpan mark;
        mark.role = SpanRole::Mark;
        mark.color = setup.markColors.at(i);
        // markStars may be shorter than markColors; a mark without an entry is drawn as a dot.
        const bool star = i < setup.markStars.size() && setup.markStars.at(i);
        mark.text = star ? u"★ "_s : u"● "_s;
        mark.size = star ? 1.02 : 0.6;
        result.body.append(mark);
    }
    if (setup.commentCount > 0) {
        VerseTextSpan comments;
        comments.role = SpanRole::Comments;
        comments.text = u"💬"_s + QString::number(setup.commentCount) + u' ';
        comments.size = 0.6;
        comments.tap = numberTap;
        result.body.append(comments);
    }
    result.body.append(wordSpans(setup, words, 0, false));
    if (setup.unit.absent() && setup.absentLine) {
        VerseTextSpan absent;
        absent.role = SpanRole::Absent;
        absent.text = *setup.absentLine;
        absent.italic = true;
        absent.muted = true;
        absent.size = 0.85;
        result.body.append(absent);
    }
    // A mark may have an empty symbol. A verse with only such marks gets no span, but beside a
    // visible symbol their labels still get a line in the tip.
    const bool anySymbol = std::any_of(setup.editionMarks.begin(), setup.editionMarks.end(),
                                       [](const auto& item) { return !item.first.isEmpty(); });
    if (anySymbol) {
        VerseTextSpan marks;
        marks.role = SpanRole::EditionMarks;
        marks.size = 0.7;
        QStringList lines;
        for (const auto& [symbol, label] : setup.editionMarks) {
            marks.text += symbol;
            lines.append(symbol.isEmpty() ? label : symbol + u' ' + label);
        }
        marks.tip = lines.join(u'\n');
        const Ref& ref = setup.unit.ref;
        // Book 43, chapter 5, verse 4 gives the key edmark.43.5.4.
        marks.key = u"edmark.%1.%2.%3"_s.arg(ref.book).arg(ref.chapter).arg(ref.verse);
        result.body.append(marks);
    }
    return result;
}

QString spokenVerseLabel(const VerseSetup& setup, const QList<Word>& words, const std::optional<QList<Word>>& supWords)
{
    // The joiner only decides whether there are spaces; whatever it is, an ordinary space is
    // spoken.
    const QString join = setup.wordJoin.isEmpty() ? QString() : u" "_s;
    auto shown = [&setup](const QString& text) { return setup.forms ? setup.forms(text) : text; };
    QStringList before;
    if (supWords)
        for (const Word& word : *supWords)
            before.append(shown(word.text));
    if (setup.leading)
        before.append(*setup.leading);
    QString number = setup.numberLabel.value_or(QString::number(setup.unit.ref.verse));
    if (setup.unit.renumbered())
        number += u'°';
    before.append(number);
    QStringList after;
    for (const Word& word : words)
        after.append(shown(word.text));
    if (setup.unit.absent() && setup.absentLine)
        after.append(*setup.absentLine);
    QString label = before.join(join);
    // This space is added even without a joiner, so verse 3 with the words A and B reads "3 AB",
    // or "3 A B" with one.
    if (!after.isEmpty())
        label += u' ' + after.join(join);
    return label;
}

QList<std::pair<QString, QString>> editionMarkItems(const Unit& unit, const std::function<QString(const QString&)>& t)
{
    // "division" is listed with an empty symbol on purpose: left out of the table, it would fall
    // back to "*" like an unknown mark.
    static const QMap<QString, QString> symbols = {
        {u"absent"_s, u"∅"_s},   {u"incomplete"_s, u"◌"_s},  {u"other_copy"_s, u"†"_s},
        {u"checking"_s, u"◇"_s}, {u"division"_s, QString()}, {u"print"_s, u"※"_s},
    };
    QList<std::pair<QString, QString>> items;
    for (const QString& mark : unit.marks) {
        const QString key = mark.trimmed();
        if (key.isEmpty())
            continue;
        // Without a translation function the trimmed key itself serves as the label.
        items.append({symbols.value(key, u"*"_s), t ? t(u"edlabel."_s + key) : key});
    }
    return items;
}

bool sameWordFamily(const QString& a, const QString& b)
{
    // Tested before equality, so two empty words are not a family.
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    const qsizetype shorter = std::min(a.size(), b.size());
    if (shorter < 4 || std::abs(a.size() - b.size()) >= 4)
        return false;
    qsizetype common = 0;
    while (common < shorter && a.at(common) == b.at(common))
        ++common;
    // "heart" and "hearken" share 4 characters and the shorter has 5, so 4 >= 4 holds and they
    // match. "love" and "loving" share only 3 and do not.
    return common >= 4 && common >= shorter - 1;
}

QString absentRef(LangDb& edition, const Unit& unit)
{
    // The first King James reference is used, or the unit's own when it has none. A book the
    // edition has no name for appears as its number.
    const Ref at = unit.kjv.isEmpty() ? unit.ref : unit.kjv.first();
    const QString book = edition.names().value(at.book, QString::number(at.book));
    return book + u' ' + QString::number(at.chapter) + u':' + QString::number(at.verse);
}

QString tappedWordText(LangDb& edition, const Unit& unit, int index, const Word& word)
{
    if (!edition.wordJoin().isEmpty())
        return word.text;
    const QList<Word> words = parseTagged(unit.text, edition.meta().value(u"brackets"_s) == u"printed"_s);
    // The unit is parsed again here, so the index is trusted only if the same text stands at that
    // place. Otherwise, as with an index carrying the superscription offset, the word is returned
    // alone.
    if (index < 0 || index >= words.size() || words.at(index).text != word.text)
        return word.text;
    const WordRange run = tagRuns(words).at(index);
    QString text;
    for (int i = run.first; i <= run.second; ++i)
        text += words.at(i).text;
    return text;
}

} // namespace qf
