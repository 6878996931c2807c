#pragma once
// Keeps a page's content at most 760 pixels wide, centred at the top of the space it is given.

#include <QWidget>

namespace qf {

class ReadingWidth : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `child`. A child that expands vertically gets the full height; any other
    // keeps its own height for its width.
    explicit ReadingWidth(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }

private:
    QWidget* m_child;
};

} // namespace qf
