#pragma once
// The pages and dialogs the settings rows lead to that other parts of the program build, and the
// settings page's parts, taken out of the application state for the page builders. Each is one
// function, so a row stays as it is when its page changes.

#include <functional>

class QString;
class QWidget;

namespace qf {

class AppState;
class FilePicker;
struct CreditsScreenSources;
struct SettingsScreenSources;
class VerseAudio;

// The settings page's sources in the state, with the host's `picker`.
SettingsScreenSources settingsScreenSources(AppState& state, FilePicker& picker);

void openSignatureIds(QWidget* context, AppState& state);
// The tag sets page, reaching files through the host's picker.
void openTagSetsPage(QWidget* context, AppState& state, FilePicker& picker);
// The credits page's parts, its King James message playing through `audio`.
CreditsScreenSources creditsScreenSources(AppState& state, VerseAudio& audio);
// The credits page with the licences the program was given at start.
void openCreditsPage(QWidget* context, AppState& state);
// The what's-new page with this program's releases.
void openWhatsNew(QWidget* context, const AppState& state);
// Asks to confirm that notes publish by themselves; `answer` gets true only when confirmed.
void askAutoPublish(QWidget* context, AppState& state, std::function<void(bool)> answer);

} // namespace qf
