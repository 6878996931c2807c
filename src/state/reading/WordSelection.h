#pragma once
// The selected word: the one word the reader tapped (or reopened from history), as the reading facet holds it.

#include <QString>
#include <QStringList>

#include "data/records/Records.h"

namespace qf {

struct WordSelection
{
    QString lang;    // the edition the word was tapped in
    Ref ref;         // the native verse holding the word
    int index = 0;   // position in the verse; a superscription's words count from 100000
    QStringList ids; // Strong's tags; may be empty
    QString shown;   // the word's own text
    QString surface; // the word as tapped in the verse

    friend bool operator==(const WordSelection&, const WordSelection&) = default;
};

} // namespace qf
