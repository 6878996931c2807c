/*
 * Opens the reference preview by packing the needed parts of AppState into RefPreviewSources and
 * passing them to the preview dialog's own function.
 */
#include "main/pages/verse/RefPreviewOpener.h"

#include "state/AppState.h"

namespace qf {

namespace {

RefPreviewSources refPreviewSources(AppState& state)
{
    return RefPreviewSources{.texts = state,
                             .fields = state.fields(),
                             .databases = state.databases(),
                             .reading = state.reading(),
                             .view = state.view()};
}

} // namespace

void showRefPreview(QWidget* context, AppState& state, const Ref& ref, const QString& lang,
                    const std::optional<Ref>& last)
{
    // The sources in second place select the other overload, so this call does not recurse.
    showRefPreview(context, refPreviewSources(state), ref, lang, last);
}

} // namespace qf
