#pragma once
// The common part of the fitted layouts: a QLayout that owns a plain list of items, has no margins,
// keeps each height for a width until the next invalidation, and hands every geometry change to
// the subclass's place(). Subclasses only measure and place.

#include <utility>

#include <QLayout>
#include <QList>

namespace qf {

class ItemListLayout : public QLayout
{
public:
    // Installs itself on `parent`; `constraint` is the size constraint the parent widget gets.
    explicit ItemListLayout(QWidget* parent, SizeConstraint constraint = SetNoConstraint);
    ~ItemListLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    bool hasHeightForWidth() const override { return true; }
    // measureHeight(width), remembered for the last width asked until invalidate().
    int heightForWidth(int width) const override;
    void invalidate() override;
    void setGeometry(const QRect& rect) override;

protected:
    // The height the items take at that width.
    virtual int measureHeight(int width) const = 0;
    // Sets the items' geometries inside `rect`.
    virtual void place(const QRect& rect) = 0;

    const QList<QLayoutItem*>& items() const { return m_items; }
    // Whether the laid-out widget runs right to left (rows then start at the right edge).
    bool rightToLeft() const;

private:
    QList<QLayoutItem*> m_items;
    mutable std::pair<int, int> m_cachedHeight{-1, 0};
};

} // namespace qf
