/*
 * Takes the language sheet's parts out of the application state and opens the sheet with them.
 */
#include "main/pages/pickers/LanguageSheetOpener.h"

#include "state/AppState.h"

namespace qf {

LanguageSheetSources languageSheetSources(AppState& state)
{
    return {.reading = state.reading(),
            .packs = state.packs(),
            .settings = state.settings(),
            .view = state.view(),
            .databases = state.databases(),
            .labels = state.labels(),
            .texts = state,
            .fields = state.fields()};
}

void showLanguageSheet(QWidget* context, AppState& state, std::function<void()> closed)
{
    // The second argument is now the sources and not the state, so this picks the other overload
    // and doesn't call itself.
    showLanguageSheet(context, languageSheetSources(state), std::move(closed));
}

} // namespace qf
