/*
 * Sets or clears a tag on a verse unit through the tags object and, when ranges went, offers a
 * notice whose undo hands the deleted entries back.
 */
#include "ui/verse/VerseSheetMarks.h"

#include <exception>

#include "data/scripture/LangDb.h"
#include "platform/ErrorReport.h"
#include "state/StateServices.h"
#include "state/bookmarks/Tags.h"
#include "ui/shell/Messenger.h"
#include "ui/shell/notices/DeletedUndo.h"

using namespace Qt::StringLiterals;

namespace qf {

void toggleVerseMark(QWidget* context, Tags& tags, const StateServices& texts, LangDb& db, const Unit& unit,
                     qint64 tagId, bool on)
{
    const VerseMarkChange change = tags.setVerseMark(db, unit, tagId, on);
    if (change.removed.isEmpty())
        return;
    // The undo may be pressed long after this call returns, so it keeps its own copy of the
    // entries but only a pointer to the tags, which must outlive the notice.
    Tags* owner = &tags;
    showDeletedUndo(Messenger::of(context),
                    texts.t(u"app.range_removed"_s, TextParams{{u"range"_s, change.removed.join(u", "_s)}}),
                    texts.t(u"app.undo"_s), [owner, deleted = change.deleted] {
                        try {
                            owner->restoreEntries(deleted);
                        } catch (const std::exception& error) {
                            reportException(error, u"verse tags undo"_s);
                        }
                    });
}

} // namespace qf
