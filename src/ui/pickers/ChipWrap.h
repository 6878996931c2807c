#pragma once
// A layout that sets its widgets in a row and wraps them onto further rows, with fixed gaps
// between them and between the rows; its height follows its width.

#include <QLayout>
#include <QList>

namespace qf {

class ChipWrap : public QLayout
{
public:
    ChipWrap(int gap, QWidget* parent = nullptr);
    ~ChipWrap() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in `rect` (placing them when `apply`); the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_gap;
};

} // namespace qf
