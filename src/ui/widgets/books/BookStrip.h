#pragma once
// A strip of one bar per book whose height shows a count per book, the book's name and count in
// a tooltip; a tap anywhere on a book's slot picks that book. Slots carry "book-strip-" + book.

#include <functional>

#include <QHash>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

namespace qf {

class BookStrip : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QHash<int, int> counts; // a missing book counts 0
        QList<int> books;       // the bars, in this order
        std::function<QString(int book)> nameOf;
        std::function<bool(int book)> inScope; // empty: every book is in scope
        std::function<void(int book)> onTap;
        QMargins insets;
    };

    explicit BookStrip(Options options, QWidget* parent = nullptr);

    // Largest count; 0 makes the strip an empty box of no size.
    int maxCount() const { return m_max; }
    // Height of a book's bar (4 to 34), or 0 without a strip.
    double barHeight(int book) const;
    // The colour role of a book's bar: primary for a count, surface for none, outline when out of scope.
    QColor barColor(int book) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    Options m_options;
    int m_max = 0;
    QList<QWidget*> m_slots;
};

} // namespace qf
