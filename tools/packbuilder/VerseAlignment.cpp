#include "VerseAlignment.h"

#include <algorithm>
#include <limits>
#include <map>

#include <QHash>

namespace qf {

namespace {

// How far the alignment may wander from the diagonal, in verses.
constexpr int kBand = 40;
// The most King James verses one edition verse may run together, and the reverse.
constexpr int kMaxJoined = 12;
constexpr int kMaxSplit = 3;
// Scores: an unmatched verse costs as much as running one more verse into another, so only a
// verse whose tags are there is run in; the verse of the same number is preferred wherever the
// tags leave it open.
constexpr double kSkip = -0.1;
constexpr double kJoin = 0.1;
constexpr double kSamePlace = 0.15;

using IdSet = std::vector<int>; // sorted

IdSet unite(const IdSet& a, const IdSet& b)
{
    IdSet out;
    out.reserve(a.size() + b.size());
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

size_t shared(const IdSet& a, const IdSet& b)
{
    size_t n = 0;
    auto i = a.begin();
    auto j = b.begin();
    while (i != a.end() && j != b.end()) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            ++n;
            ++i;
            ++j;
        }
    }
    return n;
}

double dice(const IdSet& a, const IdSet& b)
{
    if (a.empty() || b.empty())
        return 0.0;
    return 2.0 * static_cast<double>(shared(a, b)) / static_cast<double>(a.size() + b.size());
}

struct Ids
{
    QHash<QString, int> numbers;

    IdSet of(const QStringList& tags)
    {
        IdSet set;
        for (const QString& tag : tags) {
            auto it = numbers.constFind(tag);
            if (it == numbers.constEnd())
                it = numbers.insert(tag, static_cast<int>(numbers.size()));
            set.push_back(it.value());
        }
        std::sort(set.begin(), set.end());
        set.erase(std::unique(set.begin(), set.end()), set.end());
        return set;
    }
};

bool agree(const IdSet& a, const IdSet& b)
{
    if (a.empty() || b.empty())
        return false;
    return 2 * shared(a, b) >= std::min(a.size(), b.size());
}

// Monotone alignment of the whole book by dynamic programming over (edition verses consumed,
// King James verses consumed), kept within a band around the diagonal.
std::vector<QList<VersePlace>> alignByTags(const std::vector<TaggedVerse>& edition, const std::vector<IdSet>& es,
                                           const std::vector<TaggedVerse>& kjv, const std::vector<IdSet>& ks)
{
    const int n = static_cast<int>(es.size());
    const int m = static_cast<int>(ks.size());
    const int width = 2 * (kBand + kMaxJoined) + 1;
    const int offset = kBand + kMaxJoined;
    auto inBand = [&](int i, int j) { return j - i >= -offset && j - i <= offset; };
    auto cell = [&](int i, int j) { return static_cast<size_t>(i) * static_cast<size_t>(width) + (j - i + offset); };
    constexpr double kNone = -std::numeric_limits<double>::infinity();
    struct Step
    {
        int i = -1;
        int j = -1;
        int joined = 0; // King James verses taken, 0 for a skipped edition verse
        int split = 0;  // edition verses taken
    };
    // The King James verses j, j+1, ... run together, for every start.
    std::vector<std::vector<IdSet>> runs(static_cast<size_t>(m));
    for (int j = 0; j < m; ++j) {
        IdSet run;
        for (int k = 1; k <= kMaxJoined && j + k <= m; ++k) {
            run = unite(run, ks[j + k - 1]);
            runs[j].push_back(run);
        }
    }
    std::vector<double> best(static_cast<size_t>(n + 1) * static_cast<size_t>(width), kNone);
    std::vector<Step> back(best.size());
    best[cell(0, 0)] = 0.0;
    auto push = [&](int i, int j, int ni, int nj, double score, Step step) {
        if (ni > n || nj > m || !inBand(ni, nj))
            return;
        const double value = best[cell(i, j)] + score;
        if (value > best[cell(ni, nj)]) {
            best[cell(ni, nj)] = value;
            step.i = i;
            step.j = j;
            back[cell(ni, nj)] = step;
        }
    };
    for (int i = 0; i <= n; ++i) {
        for (int j = std::max(0, i - offset); j <= std::min(m, i + offset); ++j) {
            if (best[cell(i, j)] == kNone)
                continue;
            if (i < n) {
                const double same = j < m && edition[i].place == kjv[j].place ? kSamePlace : 0.0;
                for (int k = 1; j < m && k <= static_cast<int>(runs[j].size()); ++k)
                    push(i, j, i + 1, j + k, dice(es[i], runs[j][k - 1]) - kJoin * (k - 1) + same, Step{-1, -1, k, 1});
                IdSet split = es[i];
                for (int s = 2; s <= kMaxSplit && i + s <= n && j < m; ++s) {
                    split = unite(split, es[i + s - 1]);
                    push(i, j, i + s, j + 1, dice(split, ks[j]) - kJoin * (s - 1) + same, Step{-1, -1, 1, s});
                }
                push(i, j, i + 1, j, kSkip, Step{-1, -1, 0, 1});
            }
            if (j < m)
                push(i, j, i, j + 1, kSkip, Step{-1, -1, 0, 0});
        }
    }
    std::vector<QList<VersePlace>> covers(static_cast<size_t>(n));
    if (!inBand(n, m) || best[cell(n, m)] == kNone)
        return covers; // the two books differ too much in length to align
    int i = n;
    int j = m;
    while (i > 0 || j > 0) {
        const Step step = back[cell(i, j)];
        if (step.split > 0 && step.joined > 0) {
            QList<VersePlace> places;
            for (int k = 0; k < step.joined; ++k)
                places << kjv[step.j + k].place;
            for (int s = 0; s < step.split; ++s)
                covers[static_cast<size_t>(step.i + s)] = places;
        }
        i = step.i;
        j = step.j;
    }
    return covers;
}

} // namespace

bool tagsAgree(const QStringList& edition, const QStringList& kjv)
{
    Ids ids;
    return agree(ids.of(edition), ids.of(kjv));
}

std::vector<QList<VersePlace>> alignBook(const std::vector<TaggedVerse>& edition, const std::vector<TaggedVerse>& kjv)
{
    Ids ids;
    std::vector<IdSet> es;
    std::vector<IdSet> ks;
    std::map<VersePlace, size_t> kjvAt;
    for (const TaggedVerse& v : edition)
        es.push_back(ids.of(v.tags));
    for (size_t k = 0; k < kjv.size(); ++k) {
        ks.push_back(ids.of(kjv[k].tags));
        kjvAt.emplace(kjv[k].place, k);
    }

    const std::vector<QList<VersePlace>> aligned = alignByTags(edition, es, kjv, ks);
    std::vector<QList<VersePlace>> covers(edition.size());
    for (size_t e = 0; e < edition.size(); ++e) {
        if (!aligned[e].isEmpty())
            covers[e] = aligned[e];
        else if (kjvAt.count(edition[e].place))
            covers[e] = {edition[e].place};
    }
    return covers;
}

} // namespace qf
