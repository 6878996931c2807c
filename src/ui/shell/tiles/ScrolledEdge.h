#pragma once
// Wraps a scroll view and, once it is scrolled away from its top, lays a short fade and a hairline
// over its top edge, so the reader sees that there is more above. Only the wrapped view counts:
// lists nested inside it do not switch the edge on.

#include <QColor>
#include <QWidget>

class QAbstractScrollArea;

namespace qf {

class ScrolledEdge : public QWidget
{
    Q_OBJECT

public:
    // Takes ownership of `view`. The fade starts from `fadeColor` at the top edge.
    ScrolledEdge(QAbstractScrollArea* view, QColor fadeColor, int fadeHeight = 28, QWidget* parent = nullptr);

    bool scrolled() const { return m_scrolled; }
    // The view's offset from its top, in pixels: above 0.5 counts as scrolled.
    void scrolledTo(double offset);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QAbstractScrollArea* m_view;
    QWidget* m_fade;
    QWidget* m_line;
    int m_fadeHeight;
    bool m_scrolled = false;
};

} // namespace qf
