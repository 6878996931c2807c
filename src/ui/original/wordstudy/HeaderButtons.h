#pragma once
// What the word study's header buttons share: the search link of a number. Help buttons come from
// ui/info/HelpIcon, the feedback button from ui/notes/FeedbackButton.

#include <QString>

namespace qf {

// The search link for a word-study number: the web link of a search for it in `lang`.
QString searchLink(const QString& lang, const QString& query);

} // namespace qf
