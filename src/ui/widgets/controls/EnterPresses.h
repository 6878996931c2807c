#pragma once
// Qt's push and tool buttons take Space but not Enter, except a dialog's default buttons. A reader
// who works from the keyboard presses Enter on the focused button and expects it to act.

class QObject;

namespace qf {

// From now on Enter or Return on a focused, enabled push or tool button clicks it, everywhere in
// the application. Buttons that already answer Enter (a dialog's default ones) keep doing so.
// `owner` holds the watcher; the watching ends with it.
void enterPressesFocusedButtons(QObject* owner);

} // namespace qf
