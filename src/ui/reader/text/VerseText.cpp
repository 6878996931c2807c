/*
 * Parses each verse set-up into words and spans and appends them to one SpanLayout, each piece
 * carrying its verse's position in the list. The lookups rest on that: m_verses, m_words and
 * m_supWords run in step, and a piece's verse number indexes all three. Parsing and laying down
 * spans happen in build(), called from the constructors; a change of lights goes through relit(),
 * which reuses the parsed words.
 */
#include "ui/reader/text/VerseText.h"

#include "ui/reader/ReaderLook.h"

using namespace Qt::StringLiterals;

namespace qf {

VerseText::VerseText(const ReaderLook& look, VerseSetup setup)
    : m_verses{std::move(setup)}, m_layout(look, m_verses.first().rtl)
{
    m_key = m_verses.first().lang + u'.' + m_verses.first().unit.ref.toString();
    build(look, {});
}

VerseText::VerseText(const ReaderLook& look, QList<VerseSetup> verses, const QSet<Ref>& lines, bool rtl)
    : m_verses(std::move(verses)), m_layout(look, rtl)
{
    // A paragraph without verses keeps an empty key, as there is no first verse to name it.
    if (!m_verses.isEmpty())
        m_key = u"p."_s + m_verses.first().lang + u'.' + m_verses.first().unit.ref.toString();
    build(look, lines);
}

// `lines` is read from the second verse on, to choose between a line break and the verse's own
// joiner, so a single verse can pass an empty set.
void VerseText::build(const ReaderLook& look, const QSet<Ref>& lines)
{
    for (int j = 0; j < m_verses.size(); ++j) {
        const VerseSetup& setup = m_verses.at(j);
        m_words.append(verseWords(setup));
        m_supWords.append(superscriptionWords(setup));
        // The spans are made from the parsed words, so both word lists must be appended first.
        VerseSpanList spans = verseSpans(setup, m_words.last(), m_supWords.last());
        // A separator belongs to the verse before it.
        if (j > 0)
            m_layout.appendText(lines.contains(setup.unit.ref) ? u"\n"_s : setup.wordJoin, j - 1);
        if (!spans.superscription.isEmpty()) {
            if (j > 0)
                m_layout.appendText(u"\n"_s, j);
            m_layout.append(std::move(spans.superscription), j);
            m_layout.appendText(u"\n"_s, j);
        }
        // Measured after the superscription, so the background covers the body alone. A verse both
        // chosen and current gets the chosen fill.
        const int start = m_layout.length();
        m_layout.append(std::move(spans.body), j);
        if (setup.chosen)
            m_layout.fill(start, m_layout.length(), look.chosenFill);
        else if (setup.current)
            m_layout.fill(start, m_layout.length(), look.currentFill);
    }
}

// Works on a copy, so this text stays as it was when one of the verses fails and null comes back.
// The copy is a plain VerseText even when made from a paragraph.
std::unique_ptr<VerseText> VerseText::relit(const QList<VerseSetup>& verses, const QList<int>& changed) const
{
    std::unique_ptr<VerseText> copy(new VerseText(*this));
    for (int index : changed) {
        VerseSpanList spans = verseSpans(verses.at(index), m_words.at(index), m_supWords.at(index));
        // Superscription first, then body: the order in which build() appended them.
        spans.superscription.append(std::move(spans.body));
        if (!copy->m_layout.relight(index, spans.superscription))
            return nullptr;
        copy->m_verses[index] = verses.at(index);
    }
    return copy;
}

bool VerseText::sameLights(int index, const VerseSetup& other) const
{
    const VerseSetup& drawn = m_verses.at(index);
    const QList<Word>& words = m_words.at(index);
    if (wordLights(drawn, words, 0, false) != wordLights(other, words, 0, false))
        return false;
    const std::optional<QList<Word>>& sup = m_supWords.at(index);
    return !sup ||
           wordLights(drawn, *sup, kSuperscriptionOffset, true) == wordLights(other, *sup, kSuperscriptionOffset, true);
}

const Word* VerseText::word(int verse, int index) const
{
    if (verse < 0 || verse >= m_words.size())
        return nullptr;
    // Superscription words are numbered from kSuperscriptionOffset: offset + 2 is the third one. A
    // verse without a superscription, or an index past its end, gives null.
    if (index >= kSuperscriptionOffset) {
        const auto& sup = m_supWords.at(verse);
        const int at = index - kSuperscriptionOffset;
        return sup && at < sup->size() ? &sup->at(at) : nullptr;
    }
    const QList<Word>& words = m_words.at(verse);
    return index >= 0 && index < words.size() ? &words.at(index) : nullptr;
}

QRectF VerseText::wordRect(int index) const
{
    const QList<Word>& words = m_words.value(0);
    if (index < 0 || index >= words.size())
        return {};
    // The index-th word span of the body.
    int seen = -1;
    // The number opens the body, so Word spans before it belong to the superscription and are not
    // counted.
    bool inBody = false;
    // For index 1 in number, word, joiner, word, the first word sets `seen` to 0 and the second to
    // 1, whose box is returned. Looking back with [-1] needs the pieces to lie side by side in
    // memory.
    for (const SpanLayout::Piece& piece : m_layout.pieces()) {
        if (piece.verse != 0)
            break;
        if (piece.span.role == SpanRole::Number)
            inBody = true;
        if (!inBody || piece.span.role != SpanRole::Word)
            continue;
        // Parts of one supplied word follow each other without a joiner between them.
        if (&piece == &m_layout.pieces().first() || (&piece)[-1].span.role != SpanRole::Word)
            ++seen;
        if (seen == index)
            return m_layout.rectOf(piece);
    }
    return {};
}

QString VerseText::spokenLabel() const
{
    QStringList labels;
    for (int j = 0; j < m_verses.size(); ++j)
        labels.append(spokenVerseLabel(m_verses.at(j), m_words.at(j), m_supWords.at(j)));
    return labels.join(u' ');
}

ParagraphText::ParagraphText(const ReaderLook& look, QList<VerseSetup> verses, const QSet<Ref>& lines, bool rtl)
    : VerseText(look, std::move(verses), lines, rtl)
{
}

} // namespace qf
