#pragma once
// The notes' pages and sheets opened over the application state, for the page builders: each
// takes the notes' parts out of the state and opens the screen over them.

#include <functional>

#include <QString>

#include "ui/notes/publish/SignatureIdsScreen.h"

class QWidget;

namespace qf {

class AppState;
struct Comment;
struct OutboxNote;

// The feedback sheet about the page; `closed` runs once when it closes (sent, cancelled or
// dismissed).
void openFeedback(QWidget* context, AppState& state, const QString& pageKey, std::function<void()> closed = {});

// Pushes the place notes of the reader's chapter in the primary language over `context`'s page.
void openPlaceNotes(QWidget* context, AppState& state);

// Pushes the publish page onto the page stack above `context`.
void openPublishScreen(QWidget* context, AppState& state);

// Pushes the signature IDs page over the page stack of `context`; nothing outside a stack.
void pushSignatureIdsPage(QWidget* context, AppState& state, SignatureIdsOptions options = {});

// The sheet of the ways to remove another reader's comment; `done` gets true when something was
// done, false when it was dismissed.
void removeCommentSheet(QWidget* context, AppState& state, const Comment& comment, const QString& poolKey,
                        const QString& lang, std::function<void(bool)> done);

} // namespace qf
