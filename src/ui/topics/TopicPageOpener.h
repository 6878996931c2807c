#pragma once
// Opening the page of one topic over the current tab, from the topics list, search, the verse page,
// the word study and history.

#include <QString>

class QWidget;

namespace qf {

class AppState;

// Pushes the page of the topic named `name` (as the core database stores it) showing the edition
// `lang` onto the page stack above `context`; `gated` holds it behind the core gate until the core
// is open. Nothing without a page stack.
void pushTopicPage(AppState& state, QWidget* context, const QString& name, const QString& lang, bool gated);

} // namespace qf
