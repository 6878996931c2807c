#pragma once
// The verse label of a block on the original-language reading screen: its verse number (or range)
// and, under it, the edition's own chapter and verse when they differ. A click plays from the
// block or keeps it for Listen; a right click (the long press) marks the whole block.

#include <functional>

#include <QWidget>

class QLabel;

namespace qf {

class OlVerseLabel : public QWidget
{
    Q_OBJECT

public:
    // `own` empty: no second line; `ownKey` its key.
    OlVerseLabel(const QString& label, const QString& own, const QString& ownKey, bool ownRtl, double d,
                 QWidget* parent = nullptr);

    std::function<void()> onTap;
    std::function<void()> onLongPress;

protected:
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QLabel* m_number = nullptr;
    QLabel* m_own = nullptr;
};

} // namespace qf
