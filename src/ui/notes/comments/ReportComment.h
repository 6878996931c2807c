#pragma once
// The user's side of dealing with another reader's comment: the small remove flag beside it, the
// sheet of three ways (remove it here, remove everything by its person here, ask the site to
// remove it for everyone), the reason dialog, and the messages that follow. The hiding and the
// queue of notices belong to the community engine; the comment is hidden on this device before
// anything is sent. Each answer comes through a callback.

#include <functional>

#include <QString>

#include "ui/shell/sheets/LowerSheet.h"

class QToolButton;
class QWidget;

namespace qf {

class Openers;
class StateServices;
struct Comment;
struct NoteSources;

// The flag (key "remove-" + entry hash); `onDone` runs after the user removed or reported it.
// The flag opens the sheet through `openers`.
QToolButton* reportFlag(QWidget* parent, const StateServices& texts, Openers& openers, const Comment& comment,
                        const QString& poolKey, const QString& lang, std::function<void()> onDone);

// The content of the sheet opened over `context`: its three ways, each acted on once the sheet is
// gone. `done` gets true when something was done, false when it was dismissed.
SheetContent removeCommentChoices(QWidget* context, const NoteSources& sources, const Comment& comment,
                                  const QString& poolKey, const QString& lang, std::function<void(bool)> done);

// Hides everything by the comment's person here and tells the site; false (nothing done) for a
// comment with neither person mark nor signer fingerprint.
void removePersonHere(QWidget* context, const NoteSources& sources, const Comment& comment, const QString& poolKey,
                      const QString& lang, std::function<void(bool)> done);

// Asks for the reason (dialog with field "remove-ask-reason", at most 500 characters), then hides
// the comment and queues the report; false when cancelled or dismissed.
void reportCommentDialog(QWidget* context, const NoteSources& sources, const Comment& comment, const QString& poolKey,
                         const QString& lang, std::function<void(bool)> done);

// The comment's person mark: its "who", else its signer fingerprint; empty when it has neither.
QString personTagOf(const Comment& comment);

} // namespace qf
