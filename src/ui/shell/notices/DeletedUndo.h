#pragma once
// The message shown after something was deleted or moved, with one action that puts it back.

#include <functional>

#include <QString>

namespace qf {

class Messenger;

// How long the offer to undo stays.
inline constexpr int kDeletedUndoMs = 6000;

// Replaces the message showing with `text` and an action labelled `undoLabel` that runs `undo`,
// for six seconds, under the key "deleted-undo". Nothing without a messenger; a later message
// drops the offer.
void showDeletedUndo(Messenger* messenger, const QString& text, const QString& undoLabel, std::function<void()> undo);

} // namespace qf
