/*
 * Asks the open editions first, so the reading state is consulted only when that lookup gives
 * null.
 */
#include "ui/notes/NoteSources.h"

#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"

namespace qf {

LangDb* noteEdition(const NoteSources& sources, const QString& lang)
{
    if (LangDb* open = sources.databases.lang(lang))
        return open;
    return sources.reading.lang();
}

} // namespace qf
