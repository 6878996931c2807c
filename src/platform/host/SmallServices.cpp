/*
 * Formats sizes, judges start times and gives this desktop's fixed answers for updates and dropped
 * packs.
 */
#include "platform/host/SmallServices.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QTimer>

namespace qf {

QString storageMb(qint64 bytes)
{
    const qint64 count = bytes < 0 ? 0 : bytes;
    const double mb = double(count) / 1e6;
    return QString::number(mb, 'f', count < 10'000'000 ? 1 : 0) + QStringLiteral(" MB");
}

bool isReturnStart(const std::optional<QDateTime>& lastAlive, const QDateTime& now,
                   const std::optional<QDateTime>& lastFreshStart)
{
    if (!now.isValid())
        return false;
    // A stamp later than now gives a negative age and is rejected, so a clock set back does not
    // count as a return.
    auto within = [&](const std::optional<QDateTime>& stamp, qint64 limitMs) {
        if (!stamp || !stamp->isValid())
            return false;
        const qint64 age = stamp->msecsTo(now);
        return age >= 0 && age < limitMs;
    };
    // Either stamp is enough: a fresh start 23 hours ago counts even when the last alive stamp is
    // 5 hours old.
    return within(lastFreshStart, 24LL * 3600 * 1000) || within(lastAlive, 30LL * 60 * 1000);
}

Status selfUpdate()
{
    return Status::failure(ErrorKind::Other, QStringLiteral("this kind of computer does not update in place"));
}

void quitForUpdate()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        std::exit(0);
    // The delay needs a running event loop.
    QTimer::singleShot(400, app, [] { QCoreApplication::exit(0); });
}

const QSet<QString>& droppedByBrowser()
{
    static const QSet<QString> none;
    return none;
}

} // namespace qf
