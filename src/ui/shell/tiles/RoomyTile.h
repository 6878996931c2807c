#pragma once
// A list row with a leading element, a title, a muted subtitle and action buttons that stand
// beside the text while it keeps 180 pixels, and under it in a narrower row.

#include <QList>
#include <QWidget>

namespace qf {

class BesideOrUnder;

class RoomyTile : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of every element; `leading` may be null, `actions` empty. With `dense`
    // the subtitle is 12 pixels.
    RoomyTile(QWidget* leading, QWidget* title, QWidget* subtitle, QList<QWidget*> actions, bool dense = false,
              QWidget* parent = nullptr);

    // The beside-or-under layout; null when there are no actions.
    BesideOrUnder* arrangement() const { return m_arrangement; }

private:
    BesideOrUnder* m_arrangement = nullptr;
};

} // namespace qf
