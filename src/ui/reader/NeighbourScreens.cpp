#include "ui/reader/NeighbourScreens.h"

#include <QMessageBox>
#include <QWidget>

#include "ui/original/StrongsView.h"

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
    showNotBuiltYet(context, u"Topic %1 (%2)"_s.arg(topic, lang));
}

} // namespace qf
