#include "ui/reader/NeighbourScreens.h"

#include <QMessageBox>
#include <QWidget>

#include "ui/original/wordstudy/StrongsView.h"
#include "ui/shell/AppScope.h"
#include "ui/topics/TopicPageOpener.h"

using namespace Qt::StringLiterals;

namespace qf {

void showStrongsSheet(QWidget* context, const QStringList& numbers, const QString& lang, const QString& word,
                      const Ref& verse, bool record, bool closeClearsSelection)
{
    showWordStudySheet(context, AppScope::read(context), numbers, lang, word, verse, closeClearsSelection, record);
}

void openTopicPage(QWidget* context, const QString& topic, const QString& lang)
{
    pushTopicPage(AppScope::read(context), context, topic, lang, false);
}

} // namespace qf
