#include "platform/host/LinkOpener.h"

#include <memory>

#include <QCoreApplication>
#include <QTimer>
#include <QUrl>

namespace qf {

namespace {

std::unique_ptr<LinkOpener>& processOpener()
{
    static auto* opener = new std::unique_ptr<LinkOpener>(); // never destroyed, like the session log
    return *opener;
}

// Answers on the next turn of the event loop, so callers see the same order either way.
void answerLater(const LinkAnswer& done, bool opened)
{
    if (!done)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, [done, opened] { done(opened); });
    else
        done(opened);
}

} // namespace

LinkOpener& LinkOpener::instance()
{
    std::unique_ptr<LinkOpener>& opener = processOpener();
    if (!opener)
        opener = std::make_unique<LinkOpener>();
    return *opener;
}

void LinkOpener::resetInstance()
{
    processOpener() = std::make_unique<LinkOpener>();
}

bool openableLink(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !parsed.path().isEmpty();
    return (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !parsed.host().isEmpty();
}

void openLink(const QString& url, LinkAnswer done)
{
    const LinkChannel& channel = LinkOpener::instance().channel();
    if (!channel || !openableLink(url)) {
        answerLater(done, false);
        return;
    }
    try {
        channel(url, [done](bool opened) {
            if (done)
                done(opened);
        });
    } catch (...) {
        // A host that cannot open links leaves the program as it was.
        answerLater(done, false);
    }
}

} // namespace qf
