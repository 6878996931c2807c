#pragma once
// The small buttons at the end of a page or sheet header: feedback about the page (in feedback
// mode only), null when it is not shown. Help buttons come from ui/info/HelpIcon.

#include <QString>

class QToolButton;
class QWidget;

namespace qf {

class AppState;

// Key "note-" + page label; null outside feedback mode.
QToolButton* noteIcon(QWidget* parent, const AppState& state, const QString& pageLabel);
// The width the feedback button needs beyond a plain 48-wide button: none for an icon button.
int noteIconExtra(const AppState& state);
// The search link for a word-study number: the web link of a search for it in `lang`.
QString searchLink(const QString& lang, const QString& query);

} // namespace qf
