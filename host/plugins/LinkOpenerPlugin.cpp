/*
 * Passes a web or mail address from a channel request to the desktop's own program for it. The
 * method name is checked first and the address second, and each way through ends in one reply.
 */
#include "plugins/LinkOpenerPlugin.h"

#include <QDesktopServices>
#include <QUrl>

#include "engine/Engine.h"

namespace qf::host {

void LinkOpenerPlugin::registerWith(const engine::PluginRegistrar& registrar)
{
    registrar.channels().setHandler(
        QStringLiteral("quillfold/link"),
        [](const QString& method, const QVariant& arguments, const engine::ChannelReply& reply) {
            if (method != QLatin1String("open")) {
                reply(engine::ChannelResult::failure(QStringLiteral("unknown method ") + method));
                return;
            }
            // Strict parsing makes a malformed address invalid instead of repairing it, which the
            // isValid() test below relies on.
            const QUrl url(arguments.toMap().value(QStringLiteral("url")).toString(), QUrl::StrictMode);
            const QString scheme = url.scheme().toLower();
            // Addresses come from data and the site: never hand a file or program link to the system.
            if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http") &&
                                   scheme != QLatin1String("mailto"))) {
                reply(engine::ChannelResult::failure(QStringLiteral("refused address")));
                return;
            }
            // When the system does not take the address, this is still a success result, with the
            // value false; callers have to look at both.
            reply(engine::ChannelResult::success(QDesktopServices::openUrl(url)));
        });
}

} // namespace qf::host
