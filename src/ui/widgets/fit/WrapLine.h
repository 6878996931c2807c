#pragma once
// Lines of widgets that wrap when narrow, aligned to the start side (AlignLeft), the end side
// (AlignRight) or centred; hidden widgets drop out of the lines.

#include <QList>

#include "ui/widgets/fit/ItemListLayout.h"

namespace qf {

class WrapLine : public ItemListLayout
{
public:
    WrapLine(QWidget* parent, int spacing, int lineSpacing, Qt::Alignment lineAlign);

    Qt::Orientations expandingDirections() const override { return {}; }
    // Measured each time, without the cache, since hidden items change the lines.
    int heightForWidth(int width) const override { return measureHeight(width); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;

protected:
    int measureHeight(int width) const override { return run(QRect(0, 0, width, 0), false); }
    void place(const QRect& rect) override { run(rect, true); }

private:
    int run(const QRect& rect, bool placing) const;

    int m_spacing;
    int m_lineSpacing;
    Qt::Alignment m_align;
};

} // namespace qf
