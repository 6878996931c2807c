/*
 * Carries out the state changes behind choosing verses and picking words. Chosen verses are kept
 * twice, as a list for the order of choosing and as a set for lookup, and both must change
 * together. A word pick drops the verses and a long press drops the picks. The caller redraws
 * after a change.
 */
#include "ui/reader/selection/ReadSelection.h"

#include <algorithm>
#include <cstdlib>

namespace qf {

bool WordPick::before(const WordPick& other) const
{
    return seq != other.seq ? seq < other.seq : word < other.word;
}

qint64 WordPick::distance(const WordPick& other) const
{
    // One unit weighs as much as 10000 words, so the unit gap decides while word indexes differ by
    // less. From 10.5 to 12.3 is 20002.
    return std::llabs(seq - other.seq) * 10000 + std::abs(word - other.word);
}

QString WordPick::toString() const
{
    return lang + u':' + QString::number(seq) + u'.' + QString::number(word);
}

size_t qHash(const WordPick& pick, size_t seed)
{
    return qHashMulti(seed, pick.lang, pick.seq, pick.word);
}

void ReadSelection::leave()
{
    m_active = false;
    m_words = false;
    clear();
}

void ReadSelection::clear()
{
    m_chosen.clear();
    m_chosenSet.clear();
    m_anchor.reset();
    m_extendTo.reset();
    m_start.reset();
    m_end.reset();
}

void ReadSelection::choose(const Ref& ref)
{
    if (m_chosenSet.contains(ref))
        return;
    m_chosenSet.insert(ref);
    m_chosen.append(ref);
}

void ReadSelection::chooseAll(const QList<Ref>& refs)
{
    m_active = true;
    m_words = false;
    clear();
    for (const Ref& ref : refs)
        choose(ref);
}

void ReadSelection::pressVerse(const QList<Ref>& refs)
{
    m_active = true;
    m_words = false;
    m_start.reset();
    m_end.reset();
    for (const Ref& ref : refs)
        choose(ref);
    m_anchor = refs.isEmpty() ? std::nullopt : std::optional<Ref>(refs.first());
}

void ReadSelection::tapVerse(const QList<Ref>& shown, const QList<Ref>& refs)
{
    if (refs.isEmpty())
        return;
    // A missing anchor and one that is no longer shown both give -1, and the tap then toggles.
    const qsizetype a = m_anchor ? shown.indexOf(*m_anchor) : -1;
    m_anchor.reset();
    if (a < 0) {
        const bool all =
            std::all_of(refs.begin(), refs.end(), [this](const Ref& ref) { return m_chosenSet.contains(ref); });
        // A unit holding verses 16 and 17 with just 16 chosen is completed by the first tap and
        // removed by the next.
        if (all) {
            for (const Ref& ref : refs)
                m_chosenSet.remove(ref);
            m_chosen.removeIf([this](const Ref& ref) { return !m_chosenSet.contains(ref); });
        } else {
            for (const Ref& ref : refs)
                choose(ref);
        }
        return;
    }
    // The tap may lie before or after the anchor: anchor at 6 and tap at 2 add places 2 to 6.
    const qsizetype b = shown.indexOf(refs.first());
    if (b >= 0)
        for (qsizetype i = std::min(a, b); i <= std::max(a, b); ++i)
            choose(shown.at(i));
    // The range stops at the unit's first verse when tapping forwards; this adds the rest of the
    // unit.
    for (const Ref& ref : refs)
        choose(ref);
}

bool ReadSelection::chosen(const Unit& unit) const
{
    return std::any_of(unit.kjv.begin(), unit.kjv.end(), [this](const Ref& ref) { return m_chosenSet.contains(ref); });
}

void ReadSelection::pickWord(const WordPick& pick)
{
    m_chosen.clear();
    m_chosenSet.clear();
    m_anchor.reset();
    if (!m_start || !m_end || pick.lang != m_start->lang) {
        m_start = pick;
        m_end = pick;
    } else if (pick.before(*m_start)) {
        m_start = pick;
    } else if (m_end->before(pick)) {
        m_end = pick;
    } else if (pick.distance(*m_start) <= pick.distance(*m_end)) {
        m_start = pick;
    } else {
        m_end = pick;
    }
}

std::optional<std::pair<int, int>> ReadSelection::pickRange(const QString& lang, qint64 seq) const
{
    if (!m_start || !m_end || lang != m_start->lang || seq < m_start->seq || seq > m_end->seq)
        return std::nullopt;
    // Picks 5.3 to 7.2 give 3 to the end in unit 5, all of unit 6, and 0 to 2 in unit 7.
    return std::pair{seq == m_start->seq ? m_start->word : 0, seq == m_end->seq ? m_end->word : kToUnitEnd};
}

void ReadSelection::setWords(bool on)
{
    m_words = on;
    m_anchor.reset();
    if (!on) {
        m_start.reset();
        m_end.reset();
    }
}

bool ReadSelection::isEmpty() const
{
    return m_chosen.isEmpty() && !(m_start && m_end);
}

} // namespace qf
