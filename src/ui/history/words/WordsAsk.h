#pragma once
// A request for the words of one verse of an edition, and its answer: the records that the first
// words of history lines and the history search share.

#include <QString>

#include "data/records/Records.h"

namespace qf {

struct WordsAsk
{
    QString lang;
    Ref ref;                   // in the edition's own numbering
    bool chapterStart = false; // the chapter's first verse above 0; ref's verse is then ignored

    // "en|n|43.3.16"; the verse written as 0 for a chapter start. Equal keys are the same request.
    QString key() const;

    friend bool operator==(const WordsAsk&, const WordsAsk&) = default;
};

struct VerseWords
{
    QString text; // plain text, possibly cut
    bool rtl = false;

    friend bool operator==(const VerseWords&, const VerseWords&) = default;
};

} // namespace qf
