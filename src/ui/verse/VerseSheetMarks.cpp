#include "ui/verse/VerseSheetMarks.h"

#include <exception>

#include "data/scripture/LangDb.h"
#include "platform/ErrorReport.h"
#include "state/AppState.h"
#include "state/bookmarks/Tags.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/notices/DeletedUndo.h"

using namespace Qt::StringLiterals;

namespace qf {

void toggleVerseMark(QWidget* context, AppState& state, LangDb& db, const Unit& unit, qint64 tagId, bool on)
{
    const VerseMarkChange change = state.tags().setVerseMark(db, unit, tagId, on);
    if (change.removed.isEmpty())
        return;
    AppState* app = &state;
    showDeletedUndo(Messenger::of(context),
                    state.t(u"app.range_removed"_s, TextParams{{u"range"_s, change.removed.join(u", "_s)}}),
                    state.t(u"app.undo"_s), [app, deleted = change.deleted] {
                        try {
                            app->tags().restoreEntries(deleted);
                        } catch (const std::exception& error) {
                            reportException(error, u"verse tags undo"_s);
                        }
                    });
}

} // namespace qf
