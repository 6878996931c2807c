/*
 * Hands a tapped word's study over to showWordStudySheet.
 */
#include "ui/reader/NeighbourScreens.h"

#include <QWidget>

#include "main/pages/original/WordStudyOpeners.h"

namespace qf {

void showStrongsSheet(QWidget* context, AppState& state, const QStringList& numbers, const QString& lang,
                      const QString& word, const Ref& verse, bool record, bool closeClearsSelection)
{
    // closeClearsSelection goes before record here, the reverse of this signature; both are bool,
    // so the compiler would not catch a mix-up.
    showWordStudySheet(context, state, numbers, lang, word, verse, closeClearsSelection, record);
}

} // namespace qf
