#pragma once
// The forms in which a Strong's number stands in one verse of the original text, how such a form is
// shown, and the keys by which two spellings of one form compare equal (also used to match word
// clips to forms). Pure functions; any text is accepted.

#include <QList>
#include <QString>

#include "data/records/Records.h"

namespace qf {

// One original word of the verse under study that carries the number.
struct VerseForm
{
    OrigWord word;
    bool hebrew = false; // the studied number begins with "H": Hebrew key and direction

    friend bool operator==(const VerseForm&, const VerseForm&) = default;
};

// The words (in verse order) that carry the number in their written or read-form ids, one per
// distinct form key at its first place; words of kind "l" and words shown as nothing are left out.
QList<VerseForm> verseFormsOf(const QList<OrigWord>& words, const QString& number);
// The word as shown: "/ " becomes a space, other "/" go, and edges that are neither letters nor
// marks are cut.
QString formShown(const QString& text);
// The comparison key of a form: heKey without "/" for Hebrew, else greekFormKey.
QString formKey(const QString& text, bool hebrew);
// Letters and marks only, varia turned into oxia (capitals and plain vowels into their tonos
// characters), lower case: spellings that differ in grave or acute, case or punctuation key alike.
QString greekFormKey(const QString& text);
// Whether the verse form is the dictionary form itself: keys equal after Greek oxia characters are
// read as tonos. False for an empty lemma or a form without letters.
bool sameAsRoot(const VerseForm& form, const QString& lemma);

} // namespace qf
