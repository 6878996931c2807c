#pragma once
// Opening the page of one topic over the current tab, from the topics list, search, the verse page,
// the word study and history: the page's parts taken out of the program's state, for the page
// builders.

#include <QString>

#include "ui/topics/TopicPageScreen.h"

class QWidget;

namespace qf {

class AppState;

// The topic page's parts over the state; it opens through the state's openers.
TopicPageSources topicPageSources(AppState& state);

// Pushes the page of the topic named `name` (as the core database stores it) showing the edition
// `lang` onto the page stack above `context`; `gated` holds it behind the core gate until the core
// is open. Nothing without a page stack.
void pushTopicPage(AppState& state, QWidget* context, const QString& name, const QString& lang, bool gated);

} // namespace qf
