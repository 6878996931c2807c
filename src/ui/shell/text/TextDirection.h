#pragma once
// The direction of a text that may be written in any language (notes, comments, lexicon fields):
// it follows the first strong character.

#include <QString>
#include <Qt>

namespace qf {

// Right to left when the first strong code point is Hebrew, Arabic or another right-to-left
// script; left to right for Latin, Greek, Cyrillic and the like, and when there is none.
Qt::LayoutDirection dirOf(const QString& text);

} // namespace qf
