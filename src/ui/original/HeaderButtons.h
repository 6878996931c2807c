#pragma once
// The small buttons at the end of a page or sheet header: help for a topic (while help icons are
// on) and feedback about the page (in feedback mode only). Each is null when it is not shown.

#include <QString>

class QToolButton;
class QWidget;

namespace qf {

class AppState;

// Key "help-" + topic; null while help icons are off.
QToolButton* helpIcon(QWidget* parent, const AppState& state, const QString& topic);
// Key "note-" + page label; null outside feedback mode.
QToolButton* noteIcon(QWidget* parent, const AppState& state, const QString& pageLabel);
// The width the feedback button needs beyond a plain 48-wide button: none for an icon button.
int noteIconExtra(const AppState& state);
// The search link for a word-study number: the web link of a search for it in `lang`.
QString searchLink(const QString& lang, const QString& query);

} // namespace qf
