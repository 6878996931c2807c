#pragma once
// The two questions before notes go public: agreeing once to the rule for published notes, and
// confirming that notes should be published automatically. Both answer through a callback.

#include <functional>

class QWidget;

namespace qf {

class Notes;
class StateServices;

// `done` gets true at once when the terms were agreed before; otherwise asks (dialog
// "posting-terms") and records the agreement on "Agree". Cancel, Esc or closing give false and
// record nothing.
void ensurePostingTerms(QWidget* context, Notes& notes, const StateServices& texts, std::function<void(bool)> done);

// Asks before automatic publishing is turned on (dialog "auto-publish-confirm", Cancel focused).
// `done` gets true only for "Yes, publish them". Stores nothing: the caller turns the switch on.
void confirmAutoPublish(QWidget* context, const StateServices& texts, std::function<void(bool)> done);

} // namespace qf
