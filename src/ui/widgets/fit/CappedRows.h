#pragma once
// A run of chips held to two rows: when they need more, the second row is cut short and ends with
// a more chip, built by the caller with the number of chips left out. The count is told after the
// layout pass that found it (queued), and the more chip is rebuilt with it then.

#include <functional>

#include <QList>
#include <QWidget>

#include "ui/widgets/fit/NextTurn.h"

namespace qf {

class CappedRows : public QWidget
{
    Q_OBJECT
public:
    // Builds the closing more chip for a hidden count; the chip is parented to the given widget.
    using MoreBuilder = std::function<QWidget*(int hidden, QWidget* parent)>;

    // Takes ownership of the chips.
    CappedRows(const QList<QWidget*>& chips, MoreBuilder more, QWidget* parent = nullptr);

    // Chips the last rebuild counted as hidden (0 at first).
    int hidden() const { return m_hidden; }
    // The more chip as built for `hidden()`; never null.
    QWidget* moreChip() const { return m_more; }
    const QList<QWidget*>& chips() const { return m_chips; }
    // Whether the last layout pass placed the chip (or the more chip) in a row.
    bool isShown(const QWidget* child) const;

private:
    void told(int count);
    void rebuildMore();
    void syncVisibility();

    QList<QWidget*> m_chips;
    MoreBuilder m_build;
    QWidget* m_more = nullptr;
    int m_hidden = 0;
    NextTurn m_sync{this, [this] { syncVisibility(); }};
};

} // namespace qf
