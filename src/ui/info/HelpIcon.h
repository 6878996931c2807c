#pragma once
// The way every screen reaches help: a small help button for one topic, which opens help through
// the screen's openers.

#include <QString>

class QToolButton;
class QWidget;

namespace qf {

class Openers;
class Settings;
class StateServices;
struct MirrorFields;

// An icon button (key "help-" + topic, tooltip "app.help") that opens help on the topic. It is
// hidden, taking no room, while help icons are switched off, and follows the switch at once.
// Owned by `parent`; what it is given must outlive it.
QToolButton* helpIcon(QWidget* parent, const StateServices& texts, const MirrorFields& fields, const Settings& settings,
                      Openers& openers, const QString& topic);

} // namespace qf
