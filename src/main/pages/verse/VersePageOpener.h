#pragma once
// The verse page's parts taken out of the program's state, and the opener that pushes the page,
// for the page builders.

#include <QString>

#include "data/records/Records.h"
#include "ui/verse/VersePageScreen.h"

class QWidget;

namespace qf {

class AppState;

// The page's parts over the state; the notes tab is made over the state's notes.
VersePageSources versePageSources(AppState& state);

// Pushes the page of `unit` of the edition `lang` on the page stack of `context`; returns at once.
// Nothing without a page stack.
void openVersePage(QWidget* context, AppState& state, const QString& lang, const Unit& unit);

} // namespace qf
