#pragma once
// The span tag sheet opened over the application state, for the page builders.

#include <QList>
#include <QString>

#include "data/user/UserRecords.h"

class QWidget;

namespace qf {

class AppState;

// Opens the sheet titled "Tag {label}" over the state's tags.
void showSpanTagSheet(QWidget* context, AppState& state, const QList<Span>& spans, const QString& label);

} // namespace qf
