#pragma once
// The King James recording's credits sheet, its parts taken out of the application state, for the
// page builders.

class QWidget;

namespace qf {

class AppState;
class VerseAudio;

// The King James recording's credits in a sheet over the page.
void showKjvInfo(QWidget* context, AppState& state, VerseAudio& audio);

} // namespace qf
