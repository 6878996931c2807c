#pragma once
// The screens a tap in the reader leads to that other parts of the program build: the word study
// of a word with Strong's numbers (a word without them opens NoStrongsView's sheet).

#include <QString>
#include <QStringList>

#include "data/records/Records.h"
#include "data/user/UserRecords.h"
#include "ui/original/wordstudy/NoStrongsView.h"

class QWidget;

namespace qf {

class AppState;

// The word study of `numbers` met in `verse` of the edition `lang`, the tapped text being `word`.
// `record` writes the "strongs" history line as it opens (the reader's word selection writes its
// own); `closeClearsSelection` ties the sheet to the reader's selected word.
void showStrongsSheet(QWidget* context, AppState& state, const QStringList& numbers, const QString& lang,
                      const QString& word, const Ref& verse, bool record = true, bool closeClearsSelection = false);

} // namespace qf
