#include "ui/reader/NeighbourScreens.h"

#include <QMessageBox>
#include <QWidget>

#include "ui/original/StrongsView.h"
#include "ui/topics/TopicPageOpener.h"

using namespace Qt::StringLiterals;

namespace qf {

void showNotBuiltYet(QWidget* context, const QString& what)
{
    auto* box = new QMessageBox(QMessageBox::Information, what, what + u": not built yet."_s, QMessageBox::Ok, context);
    box->setObjectName(u"not-built-yet"_s);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void showStrongsSheet(QWidget* context, const QStringList& numbers, const QString& lang, const QString& word,
                      const Ref& verse, bool record, bool closeClearsSelection)
{
    showWordStudySheet(context, numbers, lang, word, verse, closeClearsSelection, record);
}

void openTopicPage(QWidget* context, const QString& topic, const QString& lang)
{
    pushTopicPage(context, topic, lang, false);
}

} // namespace qf
