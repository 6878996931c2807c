#pragma once
// Simple, consistent Latin transliterations of original-language words, and the folded letters
// by which two printings of one Greek word are matched.
#include <QString>

namespace qf {

// A pointed Hebrew word in Latin letters: one letter or digraph per consonant (ʾ ʿ ḥ ṭ ts sh),
// the vowel points as a ā e ē i o ō u ĕ ă ŏ, the full vowels î ê û ô, a vocal sheva as e;
// accents, dagesh and meteg are left out. An unpointed word gives its consonants.
QString hebrewTranslit(const QString& word);

// A Greek word in Latin letters (η ē, ω ō, θ th, φ ph, χ ch, ψ ps, υ y but u in diphthongs,
// γ before γ κ ξ χ as n, rough breathing as h), without accents; an initial capital stays.
QString greekTranslit(const QString& word);

// The letters of a Greek word without marks, in lower case, final sigma as σ; empty when it
// has no letter.
QString foldGreek(const QString& word);

} // namespace qf
