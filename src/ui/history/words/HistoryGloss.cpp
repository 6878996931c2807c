/*
 * Resolves a Strong's number to one line of text, from the shared cache when it can. On a miss the
 * edition of the primary language is tried before the core database, and the answer is flattened
 * to single spaces before it is stored, so a hit needs no further work.
 */
#include "ui/history/words/HistoryGloss.h"

#include <QRegularExpression>

#include "data/scripture/CoreDb.h"
#include "data/scripture/EditionLexicon.h"
#include "data/scripture/LangDb.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/history/HistoryLookups.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr std::size_t kCached = 300;

CoreDb* openCore(DatabaseKeeper& databases)
{
    CoreData* core = databases.core();
    return core ? core->reader() : nullptr;
}

QString rawGloss(DatabaseKeeper& databases, LangDb* lang, const QString& id)
{
    QString text;
    try {
        if (lang && lang->lang() != u"en"_s) {
            text = lang->lexicon().lex(id).second;
            if (text.isEmpty())
                text = lang->lexicon().gloss(id).value_or(QString());
        }
        // Still empty here for English, for no open edition, and for an edition that has neither a
        // lexicon text nor a gloss for the number.
        if (text.isEmpty())
            if (CoreDb* core = openCore(databases))
                if (std::optional<StrongsEntry> entry = core->strongs(id))
                    text = entry->definition;
    } catch (...) {
        return {};
    }
    return text;
}

} // namespace

QString historyGloss(const HistoryLookups& lookups, const QString& strongsId)
{
    LangDb* lang = lookups.reading.lang();
    // The language is part of the key, so a change of primary language cannot bring back a gloss
    // of the former one. Without an edition the key starts with the bar, as in "|G26".
    const QString key = (lang ? lang->lang() : QString()) + u'|' + strongsId;
    HistoryGlosses& glosses = lookups.glosses;
    if (const QString* known = glosses.cache.use(key))
        return *known;
    static const QRegularExpression space(u"\\s+"_s);
    const QString gloss = rawGloss(lookups.databases, lang, strongsId).replace(space, u" "_s).trimmed();
    if (!gloss.isEmpty() || openCore(lookups.databases)) {
        glosses.cache.put(key, gloss);
        glosses.cache.trim(kCached);
    }
    return gloss;
}

} // namespace qf
