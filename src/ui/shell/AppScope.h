#pragma once
// The window's root: it holds the one child it shows (the start pages, then the home shell) and
// marks where sheets, pickers and windows of their own are put (OverlayHost). Screens are handed
// what they use when they are made; none looks anything up from here.

#include <QWidget>

namespace qf {

class AppScope : public QWidget
{
    Q_OBJECT

public:
    explicit AppScope(QWidget* parent = nullptr);

    // Puts the one child in (replacing the previous one, which is deleted).
    void setChild(QWidget* child);
    QWidget* child() const { return m_child; }

private:
    QWidget* m_child = nullptr;
};

} // namespace qf
