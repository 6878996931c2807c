#pragma once
// Lighting the spoken word of a King James verse: the spoken words of its tagged tokens (a token
// written together with a parenthesis holds two), and the piece of which token the i-th timed word
// lights. When the counts differ the whole verse lights instead.

#include <QList>
#include <QString>

#include "data/records/Records.h"

namespace qf {

struct KjvSpoken
{
    int token = 0; // index of the verse's Word
    int from = 0;  // characters of the token's text, `to` excluded
    int to = 0;
    bool whole = false;

    // "3" or "3[0:4]"
    QString text() const;

    friend bool operator==(const KjvSpoken&, const KjvSpoken&) = default;
};

struct KjvLight
{
    int token = -1; // -1: nothing lit
    int from = 0;
    int to = 0;
    bool whole = false; // light the whole verse

    // "whole", "none" or "3[0:4]"
    QString text() const;

    friend bool operator==(const KjvLight&, const KjvLight&) = default;
};

// The spoken words of a verse's words, in order; a token of punctuation alone has none.
QList<KjvSpoken> kjvSpokenWords(const QList<Word>& words);
// The same for a tagged verse text.
QList<KjvSpoken> kjvSpokenOf(const QString& taggedText);
// What the lit timed word of `wordCount` lights.
KjvLight kjvLight(const QList<KjvSpoken>& spoken, int litWord, int wordCount);

} // namespace qf
