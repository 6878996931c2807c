#pragma once
// Where a content hit of a search leads: a topic page, the word study of Strong's numbers, or a
// new search for a word.

#include <optional>

#include <QString>
#include <QStringList>

#include "data/search/ContentSearch.h"

namespace qf {

class LangDb;

struct ContentTarget
{
    std::optional<QString> topic; // a topic to open
    QStringList ids;              // Strong's numbers for the word study
    QString word;                 // handed to the word study; empty when none
    QString text;                 // a text to search for instead; empty when none

    friend bool operator==(const ContentTarget&, const ContentTarget&) = default;
};

// Topics and headings open their topic; a lexicon entry its one number. An old word opens the
// numbers its archaic note names (unless the note is a plain meaning), else those of its first
// three word families, else becomes a search for itself. Database errors are reported and count
// as nothing found.
ContentTarget contentTarget(const ContentHit& hit, LangDb& edition);

} // namespace qf
