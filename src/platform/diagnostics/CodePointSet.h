#pragma once
// A set of Unicode code points kept as sorted, merged inclusive ranges, so that a font covering a
// whole plane costs a few ranges rather than a million entries.

#include <cstddef>
#include <utility>
#include <vector>

namespace qf {

class CodePointSet
{
public:
    using Range = std::pair<char32_t, char32_t>; // inclusive

    CodePointSet() = default;
    // Ranges in any order, overlapping or not; first > last is skipped.
    explicit CodePointSet(std::vector<Range> ranges);

    // Adds first..last (inclusive); code points above U+10FFFF are dropped.
    void add(char32_t first, char32_t last);
    void add(char32_t codePoint) { add(codePoint, codePoint); }

    bool contains(char32_t codePoint) const;
    bool isEmpty() const { return m_ranges.empty(); }
    // Number of code points.
    std::size_t count() const;
    // Sorted, merged, non-adjacent ranges.
    const std::vector<Range>& ranges() const;

    bool operator==(const CodePointSet& other) const { return ranges() == other.ranges(); }

private:
    void normalise() const;

    mutable std::vector<Range> m_ranges;
    mutable bool m_dirty = false;
};

} // namespace qf
