#pragma once
// Matches two printings of one verse word by word: the longest common run of equal keys in
// order (keys such as folded letters), the rest left unpaired in between.
#include <utility>

#include <QList>
#include <QStringList>

namespace qf {

// Pairs (index in `a`, index in `b`) in reading order; an index of -1 marks a word of the other
// side that has no partner. Every word of both sides appears exactly once. Equal lists pair one
// for one; an unmatched stretch pairs its words in order before leaving the surplus unpaired.
QList<std::pair<int, int>> alignWords(const QStringList& a, const QStringList& b);

} // namespace qf
