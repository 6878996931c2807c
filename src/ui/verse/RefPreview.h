#pragma once
// The dialog with the verses of a reference, or of a span that may cross chapters and books, with
// an open button that takes the reader there.

#include <optional>

#include <QDialog>
#include <QString>

#include "data/records/Records.h"

namespace qf {

class AppState;
class LangDb;
class StateServices;

// "label  (version)": the reference alone, or the span with "app.range_across" across books.
QString refPreviewTitle(const StateServices& texts, LangDb& db, const Ref& ref, const std::optional<Ref>& last);

// Opens the dialog (key "ref-preview") over the window of `context` and returns at once. The
// edition is `lang` when open, else the primary one.
void showRefPreview(QWidget* context, AppState& state, const Ref& ref, const QString& lang,
                    const std::optional<Ref>& last = {});

} // namespace qf
