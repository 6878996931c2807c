#include "ui/reader/bookmarks/SaveSpot.h"

#include <exception>

#include <QPointer>

#include "data/scripture/LangDb.h"
#include "data/scripture/RefLabels.h"
#include "platform/ErrorReport.h"
#include "state/AppState.h"
#include "state/bookmarks/Bookmarks.h"
#include "state/packs/DatabaseKeeper.h"
#include "state/reading/Reading.h"
#include "ui/reader/bookmarks/BookmarkLabelDialog.h"
#include "ui/shell/Messenger.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

QString defaultLabel(AppState& state)
{
    const Reading& reading = state.reading();
    LangDb* primary = state.databases().lang(state.primary());
    if (!primary)
        return QString();
    if (reading.verse())
        if (const std::optional<Unit> unit = primary->unitAt(Ref{reading.book(), reading.chapter(), *reading.verse()}))
            return primary->labels().refLabel(unit->ref);
    return primary->names().value(reading.book(), QString::number(reading.book())) + u' ' +
           QString::number(reading.chapter());
}

} // namespace

void saveSpot(QWidget* context, AppState& state)
{
    const QString fallback = defaultLabel(state);
    QPointer<QWidget> where(context);
    auto saved = [&state, fallback, where](const QString& answer) {
        try {
            const QString label = answer.isEmpty() ? fallback : answer;
            if (state.bookmarks().saveBookmark(state.reading().locationCode(), label) == 0)
                return;
        } catch (const std::exception& error) {
            reportException(error, u"save spot"_s);
            return;
        }
        if (where)
            if (Messenger* messenger = Messenger::of(where))
                messenger->say(state.t(u"app.spot_saved"_s), 3000);
    };
    askBookmarkLabel(context, state, {state.t(u"app.save_spot"_s), fallback, u"save-spot"_s, u"save-spot-label"_s},
                     std::move(saved));
}

} // namespace qf
