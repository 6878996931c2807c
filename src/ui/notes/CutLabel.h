#pragma once
// Plain text held to a number of lines at the label's width, the last line cut with an ellipsis;
// laid out again whenever the width changes. The whole text stays available for reading aloud.

#include <QLabel>

namespace qf {

class CutLabel : public QLabel
{
public:
    CutLabel(const QString& text, int maxLines, QWidget* parent);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void cut(int width);

    QString m_full;
    int m_maxLines;
};

} // namespace qf
