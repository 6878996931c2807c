#pragma once
// Keeps a page's content at most 760 pixels wide, centred at the top of the space it is given.

#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

namespace qf {

class ReadingWidth : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `child`. A child that expands vertically gets the full height; any other
    // keeps its own height for its width.
    explicit ReadingWidth(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }

    // For a foot under `area`, as wide as it: while the area's scroll bar takes a side, this leaves
    // the same side free, so the child stands on the column of the scrolled content.
    void followViewportOf(QAbstractScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void matchViewport();

    QWidget* m_child;
    // The area's viewport, watched as a plain widget: it also hears events while the area is being
    // taken apart, when the area is no longer one.
    QPointer<QWidget> m_viewport;
};

} // namespace qf
