/*
 * Wraps the caller's text and undo step in a keyed, timed note and posts it; without a messenger
 * the undo is dropped uncalled.
 */
#include "ui/shell/notices/DeletedUndo.h"

#include "ui/shell/Messenger.h"

using namespace Qt::StringLiterals;

namespace qf {

void showDeletedUndo(Messenger* messenger, const QString& text, const QString& undoLabel, std::function<void()> undo)
{
    if (!messenger)
        return;
    MessengerNote note;
    note.text = text;
    note.ms = kDeletedUndoMs;
    note.key = u"deleted-undo"_s;
    note.actionLabel = undoLabel;
    note.action = std::move(undo);
    messenger->post(std::move(note));
}

} // namespace qf
