/*
 * Formats a search for the query in the given language as a location code and returns its link.
 */
#include "ui/original/wordstudy/HeaderButtons.h"

#include "state/reading/LocationCode.h"

using namespace Qt::StringLiterals;

namespace qf {

QString searchLink(const QString& lang, const QString& query)
{
    SearchCode code;
    code.lang = lang;
    code.query = query;
    return LocationCode::link(LocationCode::format(code));
}

} // namespace qf
