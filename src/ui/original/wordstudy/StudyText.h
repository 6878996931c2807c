#pragma once
// A word-wrapped plain-text label of the word study that lays its text out itself and keeps what
// it measured. It is measured and drawn exactly as the label it stands for (the same sizes and the
// same pixels), but a label lays its whole text out again for every size a layout asks of it, a
// dozen times for each text while a study is built, and a selectable one keeps a text document
// for it besides. This one breaks its lines once per width, answers widths its text fits in
// without breaking, and makes the selectable label's document only when the pointer first comes
// over it. Texts it could not match exactly (line breaks, fonts with leading, margins) are left
// to the label.

#include <QLabel>
#include <QString>
#include <QTextLayout>
#include <QVarLengthArray>

namespace qf {

class StudyText : public QLabel
{
public:
    explicit StudyText(const QString& text, QWidget* parent = nullptr);

    // Selectable by mouse, as a label with Qt::TextSelectableByMouse (from the pointer's first visit).
    void setSelectable(bool selectable);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Broken
    {
        qreal width = 0;  // the width the lines were broken for; negative: unbounded
        qreal height = 0; // of all lines
        qreal widest = 0; // the widest line's natural width
    };

    // Whether the sizes and the drawing are this label's own, not QLabel's.
    bool ownsText() const;
    // Whether the label keeps a text document: selectable text has one.
    bool hasDocument() const;
    void forget() const;
    // The text broken into lines at `width` (negative: unbounded).
    Broken broken(qreal width) const;
    Broken breakLines(qreal width) const;
    // The size a text document of the text takes at `width` (negative: its own shape).
    QSizeF documentSize(qreal width) const;
    QSize sizeForWidth(int width) const;

    bool m_selectable = false;
    mutable QTextLayout m_layout;
    mutable bool m_prepared = false;
    mutable qreal m_laidFor = -2; // the width m_layout's lines are broken for
    mutable QVarLengthArray<Broken, 8> m_broken;
    mutable QSize m_hint;
    mutable QSize m_minimumHint;
};

} // namespace qf
