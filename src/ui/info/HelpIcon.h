#pragma once
// The way every screen reaches help: a small help button for one topic, and the opener behind it.

#include <QString>

class QToolButton;
class QWidget;

namespace qf {

class AppState;
class Openers;
class Settings;
class StateServices;
struct MirrorFields;

// An icon button (key "help-" + topic, tooltip "app.help") that opens help on the topic. It is
// hidden, taking no room, while help icons are switched off, and follows the switch at once.
// Owned by `parent`; what it is given must outlive it.
QToolButton* helpIcon(QWidget* parent, const StateServices& texts, const MirrorFields& fields, const Settings& settings,
                      Openers& openers, const QString& topic);
// For callers not yet given the parts.
QToolButton* helpIcon(QWidget* parent, const AppState& state, const QString& topic);

// Help on the topic where `context` stands: "search" opens the search help page; any other topic
// a new help page with that topic first. `texts` must outlive the page.
void openHelp(QWidget* context, const AppState& state, const QString& topic);

} // namespace qf
