#pragma once
// The place picker's parts taken out of the application state, and the picker opened over them,
// for the page builders.

#include "ui/pickers/BookPicker.h"

class QWidget;

namespace qf {

class AppState;

// The reading, the visits, the marks, the editions and the texts the picker shows.
BookPickerSources bookPickerSources(AppState& state);

// Opens the picker over the window of `context` at `level`; returns at once.
void showBookPicker(QWidget* context, AppState& state, PickerLevel level = PickerLevel::Book,
                    BookPickerOptions options = {});

} // namespace qf
