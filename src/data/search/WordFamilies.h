#pragma once
// The families of Strong's numbers behind typed words, found through a sample search of the
// edition. The sample search reports its own database errors and then finds nothing; other
// database errors reach the caller.

#include <QList>
#include <QString>

#include "data/scripture/EditionLexicon.h"
#include "data/scripture/SearchScope.h"

namespace qf {

class LangDb;

// At most six ids behind the typed words, most sample units first: a sample of `sample` units of
// the query in mode all; once the last word matched a whole word, only ids of matching words, or
// of longer words whose stem it covers, stay. No typed word gives nothing.
QList<WordFamily> wordFamilies(LangDb& edition, const QString& query, int sample = 400, const SearchScope& scope = {});

} // namespace qf
