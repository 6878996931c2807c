#pragma once
// The main window's size and place, kept across runs in a small state file of the host (not in
// the user's data): read at start, written when the window closes. A missing or damaged file reads
// as nothing, and a place saved on a screen that is gone is brought back onto one that exists.

#include <optional>

#include <QList>
#include <QRect>
#include <QString>

namespace qf::host {

struct WindowPlace
{
    QRect geometry; // the window's inside, without the frame, in screen coordinates
    bool maximized = false;

    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// The state file's name in the data root.
inline constexpr const char* kWindowStateFile = "window-state.ini";

// The kept place; nothing when the file is missing, unreadable or holds no usable size.
std::optional<WindowPlace> readWindowPlace(const QString& path);
// Writes the whole file anew (a crash leaves the old one); false when it could not be written.
bool writeWindowPlace(const QString& path, const WindowPlace& place);

// Where a kept geometry goes on the screens there are now (their free areas, the primary first):
// on the screen it overlaps most, or the primary when it overlaps none, made no larger than that
// screen and moved so that it lies wholly on it. No screens: the geometry as it was.
QRect placeOnScreens(const QRect& kept, const QList<QRect>& screens);

} // namespace qf::host
