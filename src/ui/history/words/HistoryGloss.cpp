#include "ui/history/words/HistoryGloss.h"

#include <QRegularExpression>

#include "data/scripture/CoreDb.h"
#include "data/scripture/EditionLexicon.h"
#include "data/scripture/LangDb.h"
#include "state/AppState.h"
#include "state/StateAttachments.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

constexpr std::size_t kCached = 300;

CoreDb* openCore(const AppState& state)
{
    CoreData* core = state.databases().core();
    return core ? core->reader() : nullptr;
}

QString rawGloss(AppState& state, LangDb* lang, const QString& id)
{
    QString text;
    try {
        if (lang && lang->lang() != u"en"_s) {
            text = lang->lexicon().lex(id).second;
            if (text.isEmpty())
                text = lang->lexicon().gloss(id).value_or(QString());
        }
        if (text.isEmpty())
            if (CoreDb* core = openCore(state))
                if (std::optional<StrongsEntry> entry = core->strongs(id))
                    text = entry->definition;
    } catch (...) {
        return {};
    }
    return text;
}

} // namespace

HistoryGlosses& HistoryGlosses::of(AppState& state)
{
    return state.attachments().get<HistoryGlosses>([] { return std::make_unique<HistoryGlosses>(); });
}

QString historyGloss(AppState& state, const QString& strongsId)
{
    LangDb* lang = state.reading().lang();
    const QString key = (lang ? lang->lang() : QString()) + u'|' + strongsId;
    HistoryGlosses& glosses = HistoryGlosses::of(state);
    if (const QString* known = glosses.cache.use(key))
        return *known;
    static const QRegularExpression space(u"\\s+"_s);
    const QString gloss = rawGloss(state, lang, strongsId).replace(space, u" "_s).trimmed();
    if (!gloss.isEmpty() || openCore(state)) {
        glosses.cache.put(key, gloss);
        glosses.cache.trim(kCached);
    }
    return gloss;
}

} // namespace qf
