/*
 * Reads, writes and repositions a window rectangle kept in an INI file. The reader gives a place
 * when all four numbers parse and lie in range, and the writer stores the same five keys that the
 * reader looks up. The fitting step works on plain rectangles and touches neither file nor screen,
 * so it can run between reading and showing.
 */
#include "WindowPlace.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace qf::host {

namespace {

// The value is parsed from its text, so a missing key, which reads as an empty string, fails just
// as "12px" does and is not mistaken for a real 0.
std::optional<int> number(const QSettings& file, const char* key)
{
    bool ok = false;
    const int value = file.value(QLatin1String(key)).toString().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Past any screen there is: such a number is damage, not a place.
constexpr int kFar = 1 << 20;

} // namespace

std::optional<WindowPlace> readWindowPlace(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return std::nullopt;
    const auto x = number(file, "window/x");
    const auto y = number(file, "window/y");
    const auto width = number(file, "window/width");
    const auto height = number(file, "window/height");
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0 || *width > kFar || *height > kFar ||
        std::abs(*x) > kFar || std::abs(*y) > kFar)
        return std::nullopt;
    WindowPlace place;
    place.geometry = QRect(*x, *y, *width, *height);
    place.maximized = file.value(QStringLiteral("window/maximized")).toString() == QLatin1String("true");
    return place;
}

bool writeWindowPlace(const QString& path, const WindowPlace& place)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSettings file(path, QSettings::IniFormat);
    file.clear();
    file.setValue(QStringLiteral("window/x"), place.geometry.x());
    file.setValue(QStringLiteral("window/y"), place.geometry.y());
    file.setValue(QStringLiteral("window/width"), place.geometry.width());
    file.setValue(QStringLiteral("window/height"), place.geometry.height());
    file.setValue(QStringLiteral("window/maximized"),
                  place.maximized ? QStringLiteral("true") : QStringLiteral("false"));
    // Writes to disk now; left to the destructor, the write would come after the status had been
    // returned.
    file.sync();
    return file.status() == QSettings::NoError;
}

QRect placeOnScreens(const QRect& kept, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return kept;
    QRect screen = screens.first();
    // Starting at 0 with a strict comparison keeps the first screen when nothing overlaps, and the
    // earlier one on a tie.
    qint64 best = 0;
    for (const QRect& candidate : screens) {
        const QRect common = candidate.intersected(kept);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > best) {
            best = area;
            screen = candidate;
        }
    }
    const QSize size = kept.size().boundedTo(screen.size());
    // The size is bounded first because std::clamp needs its upper limit not to be below the
    // lower. On a screen from 0 with width 1920, a window 800 wide at x 1800 moves to 1920 - 800 =
    // 1120.
    const int x = std::clamp(kept.x(), screen.left(), screen.left() + screen.width() - size.width());
    const int y = std::clamp(kept.y(), screen.top(), screen.top() + screen.height() - size.height());
    return QRect(QPoint(x, y), size);
}

} // namespace qf::host
