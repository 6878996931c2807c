/*
 * Collects code point ranges and answers lookups by binary search. add() merges at once while
 * ranges arrive in order and otherwise marks the table dirty; contains(), count() and ranges()
 * call normalise() first, which sorts and merges. As that changes mutable fields inside const
 * methods, concurrent readers need outside locking.
 */
#include "platform/diagnostics/CodePointSet.h"

#include <algorithm>

namespace qf {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

} // namespace

CodePointSet::CodePointSet(std::vector<Range> ranges)
{
    for (const Range& r : ranges)
        add(r.first, r.second);
}

void CodePointSet::add(char32_t first, char32_t last)
{
    if (first > kLastCodePoint || first > last)
        return;
    last = std::min(last, kLastCodePoint);
    // Appending in order (the common case while reading a font) keeps the table merged as it grows.
    if (!m_dirty && !m_ranges.empty() && first >= m_ranges.back().first) {
        Range& back = m_ranges.back();
        // Touching ranges join as well: 0x41..0x5A followed by 0x5B..0x60 becomes 0x41..0x60. The
        // + 1 cannot overflow, since last was clamped above.
        if (first <= back.second + 1) {
            back.second = std::max(back.second, last);
            return;
        }
        m_ranges.emplace_back(first, last);
        return;
    }
    if (m_ranges.empty()) {
        m_ranges.emplace_back(first, last);
        return;
    }
    m_ranges.emplace_back(first, last);
    m_dirty = true;
}

void CodePointSet::normalise() const
{
    if (!m_dirty)
        return;
    std::sort(m_ranges.begin(), m_ranges.end());
    std::vector<Range> merged;
    merged.reserve(m_ranges.size());
    for (const Range& r : m_ranges) {
        // Sorting put the lowest start first, so comparing with the last merged range is enough.
        if (!merged.empty() && r.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    m_ranges = std::move(merged);
    m_dirty = false;
}

bool CodePointSet::contains(char32_t codePoint) const
{
    normalise();
    // Finds the first range starting after the code point; the one before it is the only
    // candidate.
    auto it = std::upper_bound(m_ranges.begin(), m_ranges.end(), codePoint,
                               [](char32_t c, const Range& r) { return c < r.first; });
    if (it == m_ranges.begin())
        return false;
    --it;
    return codePoint <= it->second;
}

std::size_t CodePointSet::count() const
{
    normalise();
    std::size_t total = 0;
    for (const Range& r : m_ranges)
        total += std::size_t(r.second - r.first) + 1;
    return total;
}

const std::vector<CodePointSet::Range>& CodePointSet::ranges() const
{
    normalise();
    return m_ranges;
}

} // namespace qf
