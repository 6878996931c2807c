#pragma once
// Copying a text with a short confirmation: every copy that says "Copied" goes through
// copyAndSay, and links to the current place through copyLink.

#include <functional>

#include <QString>

class QToolButton;
class QWidget;

namespace qf {

class Reading;
class StateServices;

using Copier = std::function<bool(const QString& text)>;

// Puts the text on the clipboard as plain text, then shows `message` in the nearest messenger, or
// "app.copy_failed" when the copy did not go through. Nothing is shown when the context has no
// messenger. `copier` stands in for the clipboard in tests.
void copyAndSay(QWidget* context, const StateServices& texts, const QString& text, const QString& message,
                const Copier& copier = {});
// copyAndSay of the link with "app.location_copied".
void copyLink(QWidget* context, const StateServices& texts, const QString& link, const Copier& copier = {});
// copyLink of the current place and parallel set-up (Reading::locationLink).
void copyLocation(QWidget* context, const Reading& reading, const StateServices& texts);
// A small link-sign button (tooltip "app.copy_location") that copies the link `makeLink` gives.
QToolButton* linkIcon(QWidget* parent, const StateServices& texts, std::function<QString()> makeLink);

} // namespace qf
