#pragma once
// A row of the original-language screens: one block's verse label and its word cells (or a verse's
// columns) wrapped
// onto as many lines as the width needs, right to left for Hebrew, on a box that is lit as a
// whole when the recording's words cannot be matched, or tinted when the whole block lies in a
// stretch.

#include <QList>
#include <QWidget>

namespace qf {

class OlBlockView : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        bool rtl = false;
        double across = 6; // space between items of a line
        double down = 8;   // space between lines
        bool wholeLit = false;
        bool wholeInStretch = false;
    };

    // Takes the items (the label first, then the cells) as children, in this order.
    OlBlockView(Look look, QList<QWidget*> items, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Places (when `place`) the items for the width; the height they take.
    int lay(int width, bool place) const;

    Look m_look;
    QList<QWidget*> m_items;
};

} // namespace qf
