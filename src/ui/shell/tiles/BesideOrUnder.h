#pragma once
// The layout of a row's words and its action buttons: the actions stand beside the words while the
// words keep at least 180 pixels; in a narrower row they move under the words. The actions are
// measured first, then the words get the room that is left.

#include <QLayout>
#include <QSize>

namespace qf {

class BesideOrUnder : public QLayout
{
    Q_OBJECT

public:
    static constexpr int kMinRoom = 180;
    static constexpr int kGap = 12;     // between words and actions beside
    static constexpr int kUnderGap = 6; // between words and actions under

    struct Measure
    {
        QSize size;
        bool under = false;
        QSize words;
        QSize actions;
    };

    explicit BesideOrUnder(QWidget* parent = nullptr);
    ~BesideOrUnder() override;

    // Takes the two widgets (the first two added items are words, then actions).
    void setWords(QWidget* words);
    void setActions(QWidget* actions);
    // The sizes at a width.
    Measure measure(int width) const;
    // Whether the actions went under the words at the last layout.
    bool under() const { return m_under; }

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    void setGeometry(const QRect& rect) override;

private:
    QLayoutItem* m_words = nullptr;
    QLayoutItem* m_actions = nullptr;
    bool m_under = false;
};

} // namespace qf
