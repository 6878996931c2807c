#pragma once
// The reference preview over the program's state, for the openers: the dialog's parts taken out
// of the state.

#include <optional>

#include <QString>

#include "data/records/Records.h"
#include "ui/verse/RefPreview.h"

class QWidget;

namespace qf {

class AppState;

// The preview dialog of `ref` (to `last` when given) over the state's editions (see RefPreview).
void showRefPreview(QWidget* context, AppState& state, const Ref& ref, const QString& lang,
                    const std::optional<Ref>& last = {});

} // namespace qf
