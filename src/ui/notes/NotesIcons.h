#pragma once
// The icons of the notes screens: the state of a note, the feedback and send buttons and the rows
// of the removal sheet, drawn as thin line icons.

#include <QColor>
#include <QIcon>

#include "ui/notes/NoteState.h"

namespace qf {

enum class NotesIcon
{
    Review,        // the feedback button: a speech bubble with a star
    Send,          // a paper plane
    Close,         // the remove flag
    VisibilityOff, // remove here
    PersonOff,     // remove a person here
    OutgoingMail,  // ask the site to remove
    Share,         // three joined dots
    Delete,        // a bin
    Refresh,       // a circling arrow
    Discussion,    // two speech bubbles
};

QIcon notesIcon(NotesIcon icon, const QColor& color, int size = 24);
// The icon of a note's state (noteStateIcon).
QIcon noteGlyphIcon(NoteGlyph glyph, const QColor& color, int size = 20);

} // namespace qf
