#pragma once
// The one confirmation of a removal: "Remove {name} from this device?" with Cancel (no) and a
// filled Remove (yes). Opened without blocking; the answer comes once, when it closes.

#include <functional>

#include <QString>

class QDialog;
class QWidget;

namespace qf {

class StateServices;

// `yesKey` is the Remove button's element key. Closing the dialog any other way answers no.
// Returns the open dialog (deleted once closed).
QDialog* confirmRemove(QWidget* parent, const StateServices& texts, const QString& name, const QString& yesKey,
                       std::function<void(bool yes)> answer);

} // namespace qf
