/*
 * Answers whether a verse is in a fixed ranked table, and at which rank. The table is turned into
 * a hash on the first lookup, and later lookups share it unchanged.
 */
#include "data/records/FamousVerses.h"

#include <iterator>

#include <QHash>

namespace qf {

namespace {

// In place order.
constexpr int kFamous[][3] = {
    {43, 3, 16}, {19, 23, 1},  {1, 1, 1},    {45, 8, 28},  {50, 4, 13},    {20, 3, 5},   {23, 53, 5},  {40, 28, 19},
    {45, 3, 23}, {45, 6, 23},  {49, 2, 8},   {43, 14, 6},  {19, 119, 105}, {24, 29, 11}, {40, 11, 28}, {43, 1, 1},
    {45, 5, 8},  {45, 10, 9},  {45, 12, 2},  {46, 13, 4},  {46, 13, 13},   {47, 5, 17},  {48, 2, 20},  {48, 5, 22},
    {50, 4, 6},  {55, 3, 16},  {58, 11, 1},  {58, 4, 12},  {59, 1, 5},     {60, 5, 7},   {62, 1, 9},   {62, 4, 8},
    {66, 3, 20}, {40, 6, 33},  {40, 5, 16},  {40, 22, 37}, {43, 11, 25},   {43, 8, 32},  {44, 1, 8},   {44, 4, 12},
    {19, 46, 1}, {23, 40, 31}, {23, 41, 10}, {5, 6, 5},    {6, 1, 9},      {1, 1, 27},
};

static_assert(std::size(kFamous) == 46);

const QHash<Ref, int>& places()
{
    static const QHash<Ref, int> map = [] {
        QHash<Ref, int> built;
        int place = 0;
        // The rank is the row's position: John 3:16 in the first row gets 0, the last row 45.
        // Reordering rows changes ranks, and a repeated verse would keep its later rank because
        // insert overwrites.
        for (const auto& verse : kFamous)
            built.insert(Ref{verse[0], verse[1], verse[2]}, place++);
        return built;
    }();
    return map;
}

} // namespace

std::optional<int> famousPlace(const Ref& ref)
{
    const auto found = places().constFind(ref);
    if (found == places().constEnd())
        return std::nullopt;
    return *found;
}

} // namespace qf
