#pragma once
// The dialog with the verses of a reference, or of a span that may cross chapters and books, with
// an open button that takes the reader there.

#include <optional>

#include <QDialog>
#include <QString>

#include "data/records/Records.h"

namespace qf {

class DatabaseKeeper;
class LangDb;
class Reading;
class StateServices;
class ViewState;
struct MirrorFields;

// What the dialog reads and where its open button goes.
struct RefPreviewSources
{
    const StateServices& texts;
    // The character forms the verses are shown in.
    const MirrorFields& fields;
    const DatabaseKeeper& databases;
    // Opened at the reference by the open button; its primary edition stands in for one not open.
    Reading& reading;
    // The open button shows the reader.
    ViewState& view;
};

// "label  (version)": the reference alone, or the span with "app.range_across" across books.
QString refPreviewTitle(const StateServices& texts, LangDb& db, const Ref& ref, const std::optional<Ref>& last);

// Opens the dialog (key "ref-preview") over the window of `context` and returns at once. The
// edition is `lang` when open, else the primary one; nothing while no edition is open. The facets
// of `sources` must outlive the dialog.
void showRefPreview(QWidget* context, const RefPreviewSources& sources, const Ref& ref, const QString& lang,
                    const std::optional<Ref>& last = {});

} // namespace qf
