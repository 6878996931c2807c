#pragma once
// The small question dialog of the notes flows: a text and two buttons, one answering no and one
// answering yes. It never blocks: the answer comes through a callback once the dialog closes.

#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace qf {

struct ChoiceSpec
{
    QString key;     // the dialog's element key
    QString title;   // none when empty
    QString content; // plain text
    QString noLabel;
    QString noKey;
    QString yesLabel;
    QString yesKey;
    // The filled button that has the focus: the yes button unless this is set.
    bool noIsFilled = false;
};

// Opens the dialog over `context`'s window. `done` gets true for yes, false for no, and nothing
// when the dialog was closed another way (Esc, the window's close button).
void askChoice(QWidget* context, const ChoiceSpec& spec, std::function<void(std::optional<bool>)> done);

} // namespace qf
