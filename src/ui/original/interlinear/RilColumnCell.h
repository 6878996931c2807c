#pragma once
// One column of the reverse interlinear: a run of the reader's words and, when the run is tagged, a
// rounded tappable box under it with the original word, its Strong's numbers and a short gloss.
// A heading column (of a psalm title) is smaller, italic and dim. Painted; Tab and Enter reach it.

#include <functional>

#include <QFont>
#include <QString>
#include <QWidget>

#include "data/original/ReverseInterlinear.h"

namespace qf {

class RilColumnCell : public QWidget
{
    Q_OBJECT

public:
    // `fontSize` the Bible text size in pixels; `maxWidth` the column's widest.
    RilColumnCell(RilWord word, bool heading, double fontSize, int maxWidth, QWidget* parent = nullptr);

    const RilWord& word() const { return m_word; }
    std::function<void()> onTap;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Line
    {
        QString text;
        QFont font;
        bool rtl = false;
        int role = 0; // 0 text, 1 dim, 2 primary
        double height = 0;
    };

    RilWord m_word;
    QList<Line> m_lines;
};

} // namespace qf
