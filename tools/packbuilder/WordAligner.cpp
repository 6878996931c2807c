/*
 * Pairs the words of two lists by their longest common subsequence: a table of suffix lengths is
 * filled from the end, then walked from the start to find the matches, and the words between
 * matches are paired by position.
 */
#include "WordAligner.h"

#include <vector>

namespace qf {

QList<std::pair<int, int>> alignWords(const QStringList& a, const QStringList& b)
{
    const auto n = static_cast<int>(a.size());
    const auto m = static_cast<int>(b.size());
    QList<std::pair<int, int>> pairs;
    if (a == b) {
        for (int i = 0; i < n; ++i)
            pairs.append({i, i});
        return pairs;
    }
    // lcs[i][j]: the longest common subsequence of a[i..] and b[j..].
    std::vector<std::vector<int>> lcs(static_cast<size_t>(n + 1), std::vector<int>(static_cast<size_t>(m + 1), 0));
    // Filled backwards because each cell needs the cells below and to the right; the extra row and
    // column stay 0 for an exhausted side.
    for (int i = n - 1; i >= 0; --i) {
        for (int j = m - 1; j >= 0; --j) {
            auto& cell = lcs[static_cast<size_t>(i)][static_cast<size_t>(j)];
            cell = a[i] == b[j] ? lcs[static_cast<size_t>(i + 1)][static_cast<size_t>(j + 1)] + 1
                                : std::max(lcs[static_cast<size_t>(i + 1)][static_cast<size_t>(j)],
                                           lcs[static_cast<size_t>(i)][static_cast<size_t>(j + 1)]);
        }
    }
    // Words between two matches are paired in order: a variant spelling keeps its partner.
    int i = 0;
    int j = 0;
    auto flushGap = [&](int toI, int toJ) {
        while (i < toI && j < toJ)
            pairs.append({i++, j++});
        while (i < toI)
            pairs.append({i++, -1});
        while (j < toJ)
            pairs.append({-1, j++});
    };
    // `si` and `sj` search ahead while `i` and `j` stay at the first unpaired words. For x y z
    // against x q z, reaching z flushes y with q as (1, 1) before adding (2, 2).
    int si = 0;
    int sj = 0;
    while (si < n && sj < m) {
        if (a[si] == b[sj]) {
            flushGap(si, sj);
            pairs.append({i++, j++});
            ++si;
            ++sj;
        } else if (lcs[static_cast<size_t>(si + 1)][static_cast<size_t>(sj)] >=
                   lcs[static_cast<size_t>(si)][static_cast<size_t>(sj + 1)]) {
            ++si;
        } else {
            ++sj;
        }
    }
    flushGap(n, m);
    return pairs;
}

} // namespace qf
