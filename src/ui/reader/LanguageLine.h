#pragma once
// The line above side-by-side columns naming each column's edition, primary first, each label
// cut with an ellipsis to its equal share of the width.

#include <QStringList>
#include <QWidget>

namespace qf {

class LanguageLine : public QWidget
{
    Q_OBJECT

public:
    explicit LanguageLine(QWidget* parent = nullptr);

    void setLabels(const QStringList& labels);
    const QStringList& labels() const { return m_labels; }
    // The labels are placed over these many pixels of the line, centred (0: the whole width).
    void setSpan(int width);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_labels;
    int m_span = 0;
};

} // namespace qf
