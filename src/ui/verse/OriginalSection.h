#pragma once
// The original-language words behind a unit: its running original text with a copy button, then
// one row per original word with the edition's rendering, its parsing and its Strong's numbers.

#include <functional>

#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>

#include "data/records/Records.h"

class QWidget;

namespace qf {

class DatabaseKeeper;
class LangDb;
class StateServices;
class VerseAudio;

// The lit colour of what is being read aloud.
QColor verseLitColor(const QWidget* widget);

// Empty (no size) when the unit has no original rows. `onWords` opens the word study of a row's
// numbers (key "orig-list" for the list, "orig-running" for the running line). With `audio` the row
// being heard is lit ("orig-row-lit") while the verse's recording plays.
QWidget* originalSection(QWidget* parent, const StateServices& texts, const DatabaseKeeper& databases, LangDb& db,
                         const Unit& unit, const QSet<QString>& favorites,
                         std::function<void(const QStringList& ids, const OrigWord& row)> onWords,
                         VerseAudio* audio = nullptr);

} // namespace qf
