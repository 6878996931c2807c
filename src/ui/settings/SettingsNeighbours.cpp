/*
 * Placeholder openers for settings pages: each hands its title to showNotBuiltYet() with the
 * calling widget as context. askAutoPublish() alone owes its caller an answer, and gives false.
 */
#include "ui/settings/SettingsNeighbours.h"

#include <QString>
#include <QTimer>

#include "ui/reader/NeighbourScreens.h"

using namespace Qt::StringLiterals;

namespace qf {

void openSignatureIds(QWidget* context)
{
    showNotBuiltYet(context, u"Personal signature IDs"_s);
}

void openPublishPage(QWidget* context)
{
    showNotBuiltYet(context, u"Publish notes"_s);
}

void openCommunicationPage(QWidget* context)
{
    showNotBuiltYet(context, u"What the app sends and receives"_s);
}

void openTagSetsPage(QWidget* context)
{
    showNotBuiltYet(context, u"Share some tags"_s);
}

void openAboutThisCopy(QWidget* context)
{
    showNotBuiltYet(context, u"About this copy"_s);
}

void openCreditsPage(QWidget* context)
{
    showNotBuiltYet(context, u"Credits"_s);
}

void openTesterReportsPage(QWidget* context)
{
    showNotBuiltYet(context, u"Problem reports"_s);
}

void openPageFeedback(QWidget* context, const QString&)
{
    showNotBuiltYet(context, u"Send feedback"_s);
}

void checkForNewerVersion(QWidget* context, AppState&)
{
    showNotBuiltYet(context, u"Check for a newer version"_s);
}

// The answer comes from the event loop after this call has returned, so the caller is not
// re-entered. With context as the receiver, it is dropped if that widget is destroyed first.
void askAutoPublish(QWidget* context, AppState&, std::function<void(bool)> answer)
{
    showNotBuiltYet(context, u"Publishing automatically"_s);
    // Nothing publishes by itself until it can be confirmed.
    QTimer::singleShot(0, context, [answer] { answer(false); });
}

} // namespace qf
