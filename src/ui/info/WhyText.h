#pragma once
// One wrapped run of the essay's text, painted with QTextLayout: italic pieces in italic, lines
// set apart by a line-height factor, optionally underlined in one colour (the essay's addresses,
// which wrap anywhere since they hold no blanks). Height follows width.

#include <QColor>
#include <QList>
#include <QTextLayout>
#include <QWidget>

namespace qf {

struct WhyPiece;

class WhyText : public QWidget
{
    Q_OBJECT

public:
    WhyText(const QList<WhyPiece>& pieces, const QFont& font, double lineHeight, QWidget* parent = nullptr);

    // The joined text of the pieces as shown.
    const QString& text() const { return m_text; }
    // The italic ranges (start, length) of text().
    QList<QPair<int, int>> italicRanges() const;
    // Underlined in the colour, wrapping anywhere (addresses).
    void setLinkLook(const QColor& color);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Lays the text out at the width; gives the height.
    double layOut(QTextLayout& layout, double width) const;

    QString m_text;
    // The layout asks a height for the same width many times; one lay-out answers them.
    mutable int m_heightWidth = -1;
    mutable int m_height = 0;
    QList<QTextLayout::FormatRange> m_formats;
    double m_lineHeight;
    bool m_link = false;
    QColor m_linkColor;
};

} // namespace qf
