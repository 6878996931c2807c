#pragma once
// Reads the character map of a TrueType or OpenType font: the code points it maps to a real glyph.
// Every read is bounds-checked; bytes that are not a font it can read give the empty set.

#include <QByteArray>

#include "platform/diagnostics/CodePointSet.h"

namespace qf {

// The code points the font maps to a glyph other than 0, read from its Unicode cmap subtable
// (format 12 when there is one, else format 4); surrogates and values above U+10FFFF are never
// included. Empty for random, truncated or map-less bytes; never throws.
CodePointSet fontCodePoints(const QByteArray& font);

} // namespace qf
