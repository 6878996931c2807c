#pragma once
// The word study's sheets and the verses of a Strong's number, their parts taken out of the
// application state, for the page builders.

#include <optional>

#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "ui/original/wordstudy/WordStudySources.h"

class QWidget;

namespace qf {

class AppState;

// What the word study uses of the state: its facets, packs, texts and audio stores, and the start.
WordStudySources wordStudySources(AppState& state);

// Clears the selected word when the sheet content goes while that word is still selected.
void clearSelectionWhenGone(QWidget* sheetContent, AppState& state);

// Opens the study of `numbers` in a tall lower sheet, writing one "strongs" history line when
// `record`; with `follow` the sheet closes when the selected word changes and clears it on close.
// `verseLabel` names the verse when several of the edition's verses hold the word.
void showWordStudySheet(QWidget* context, AppState& state, const QStringList& numbers, const QString& lang,
                        const QString& word, const std::optional<Ref>& verse, bool follow = false, bool record = true,
                        const std::optional<QString>& verseLabel = std::nullopt);

// Pushes the list of the verses of the edition `lang` holding `number` above `context` (else above
// the lower sheet's host), opened at `anchorBook` if given.
void openWordOccurrences(QWidget* context, AppState& state, const QString& number, const QString& lang,
                         std::optional<int> anchorBook);

// Opens the panel of a word without a Strong's number in a lower sheet that closes when the selected word changes;
// closing it clears the selected word.
void showNoStrongsSheet(QWidget* context, AppState& state, const QString& lang, const Unit& unit, const QString& word);

} // namespace qf
