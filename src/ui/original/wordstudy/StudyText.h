#pragma once
// A word-wrapped plain-text label of the word study that measures its text once per width. While
// a study is laid out its layouts ask every wrapped label its height again and again, at the same
// few widths, and a label answers each time by laying its whole text out anew; this one keeps the
// answers until its text, font or margins change. It looks and behaves as the label it is.

#include <array>

#include <QLabel>
#include <QString>

namespace qf {

class StudyText : public QLabel
{
public:
    explicit StudyText(const QString& text, QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    struct Measured
    {
        int width = -1;
        int height = 0;
    };
    mutable std::array<Measured, 3> m_heights;
    mutable int m_next = 0;
    mutable QString m_measured; // the text the heights are for
};

} // namespace qf
